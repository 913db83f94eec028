#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "model/IssueWriter.h"
#include "model/NGPage.h"
#include "model/PlayKit.h"
#include "model/tcNumberBase.h"
#include "model/tcNumberInfo.h"

class MessageSink;

// An open issue: reads the issue file, owns its pages while the issue is
// open and saves the user's progress when it is closed.
class NGNumber : public tcNumberBase {
public:
    static constexpr uint32_t kNewestVersion = 133120;
    static constexpr uint32_t kXmlVersion = 132608;
    static constexpr size_t kHeaderSize = 128;
    // Elements and attributes an issue body may hold: 255 pages of the
    // largest size with every line special and thousands of link numbers
    // stay far below; a body of millions of empty elements is refused
    // before it is parsed, so no file costs more than a few hundred MB.
    static constexpr size_t kMaxBodyMarkup = 4'000'000;

    // `userDir`: the folder of the library the issues named by Load are in.
    NGNumber(MessageSink& sink, const wxString& userDir);
    ~NGNumber() override;
    NGNumber(const NGNumber&) = delete;
    NGNumber& operator=(const NGNumber&) = delete;

    // Reads the issue file of the user data folder that info names.
    bool Load(tcNumberInfo& info, bool withPages) override;
    // The same for a file anywhere (the issue tool reads files by path).
    bool LoadFrom(const wxString& path, tcNumberInfo& info, bool withPages);
    // The three numbers a file's header gives (0 where it gives none); false
    // when the file is no readable issue. Says nothing to the user.
    static bool HeaderNumbers(const wxString& path, uint32_t numbers[3]);
    // The version and numbers of a packed issue file's header (of any
    // version): false when the bytes are no issue file.
    static bool HeaderOfPacked(const std::string& packed, uint32_t& version, uint32_t numbers[3]);
    // The header of an inflated issue file (of any version): false when the
    // bytes are too short or name no version. `pageCount` is the old
    // format's count byte (XML bodies count their elements).
    static bool ReadHeader(const std::string& inflated, IssueHeader& header, int& pageCount);
    // The mark that issue bodies made from the reader's puzzle files carry on their root.
    static constexpr const char* kPersonalMark = "personal";
    wxString Extension() const override { return ".ngrm"; }

    // Prepares every page for play with what the kit gives, restores the
    // progress of its mode.
    bool OpenForPlay(const PlayKit& kit);
    // The reader's wish for wide crosswords, for every page (the settings changed).
    void SetRotation(bool rotate);
    // False leaves the file that failed and the reason in lastSaveFailure.
    bool SaveProgress();
    struct SaveFailure {
        wxString file, why;
    } lastSaveFailure;
    bool AnyRealTime() const;
    bool AnyModified() const;

    void ContestAnswers(std::vector<wxString>& keywords, std::vector<wxString>& labels) const;
    wxString ContestAnswer() const;

    wxString name;
    wxString date;
    bool loaded = false;
    // Made by the reader from puzzle files, not by the newspaper: it takes
    // part in no contest, and nothing of it goes to the site.
    bool personal = false;
    // Opened for play in the digital mode (and so its crosswords are shown
    // in it), whatever the mode option says later.
    bool digital = false;
    int number = 0;
    int identifier = 0;
    uint32_t version = 0;
    wxString filePath;
    wxString progressPath;
    std::vector<NGPage> pages;
    NGPage* currentPage = nullptr;
    // Why the last Load failed, for callers that treat the reasons apart.
    enum class Failure { None, Missing, Newer, Damaged };
    Failure lastFailure = Failure::None;

private:
    static bool HeaderOf(const std::string& inflated, uint32_t& version, uint32_t numbers[3]);
    bool Damaged(const tcNumberInfo& info);
    bool ReadBody(const std::string& data, int pageCount);

    MessageSink& m_sink;
    wxString m_userDir;
};
