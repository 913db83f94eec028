#pragma once
#include "base/LongWork.h"
#include <utility>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <wx/string.h>

#include "settings/SecretBox.h"

class MessageSink;
namespace pugi { class xml_document; }
#include "settings/tcOptionsItem.h"

// Orders keys by their UTF-16 code units, as the file lists them.
struct Utf16Less {
    bool operator()(const wxString& a, const wxString& b) const;
};

// Where the store keeps its files and where it seeds them from.
struct OptionFolders {
    wxString userDir;      // created on first use
    wxString seedDir;      // the first "*.<ext>" found here seeds a new user folder
    bool useSecretService; // false: keep the password key in a file only
    static OptionFolders Default();
};

// The general option store: the file, the registered items and the
// options of the site and the issue library.
class tcOptions {
public:
    tcOptions(const wxString& iniName, const wxString& issueExt);
    tcOptions(const wxString& iniName, const wxString& issueExt, const OptionFolders& folders);
    virtual ~tcOptions();
    tcOptions(const tcOptions&) = delete;
    tcOptions& operator=(const tcOptions&) = delete;

    void Load();
    bool Save();
    // The same, a failure said to the reader with the file and the reason.
    bool Save(MessageSink& sink);
    // What Load() and Save() read and write, without the file.
    void LoadText(const std::string& bytes);
    std::string SaveText() const;

    const wxString& UserDir() const { return m_userDir; }
    const wxString& IniPath() const { return m_iniPath; }
    // A file of the user folder, found whatever the case of its name.
    wxString UserPath(const wxString& name) const;


    // A stored password that cannot be opened in this session (kept in the
    // file for the session that can).
    bool UnreadablePasswords() const;
    // Why the user folder cannot hold the reader's files (it could not be
    // made, or is not writable); empty when it can.
    const wxString& FolderProblem() const { return m_folderProblem; }
    // Whether such a password may still open here later (its key is in a
    // keyring that is locked or away), or was sealed on another machine
    // and must be typed again.
    bool UnreadablePasswordsMayComeBack() { return m_secrets.KeyMayComeBack(); }

    int32_t LastNumber = -1;
    wxString Login, Pass, LastCheckedNews;
    bool UseProxy = false;
    wxString Proxy, ProxyPort, ProxyLogin, ProxyPassword;
    bool HideDiskNumbers = false, YearFolding = true, MaximizeFileDialog = false;

protected:
    void Register(const wxString& key, tcOptionsItem* item);
    void RegisterBool(const wxString& key, bool* member);
    void RegisterLong(const wxString& key, int32_t* member);
    void RegisterString(const wxString& key, wxString* member);
    void RegisterPassword(const wxString& key, wxString* member);

public:
    // An ini's text: UTF-8, UTF-16 or UTF-32 by their mark, else windows-1251.
    static wxString DecodeText(const std::string& bytes);

private:
    void PrepareFolder(const OptionFolders& folders);

    std::map<wxString, std::unique_ptr<tcOptionsItem>, Utf16Less> m_items;
    std::map<wxString, wxString, Utf16Less> m_unknown; // lines of other versions, written back unchanged
    wxString m_userDir;
    wxString m_folderProblem;
    wxString m_iniPath;
    wxString m_issueExt;
    SecretBox m_secrets;
};
