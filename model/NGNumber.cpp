/*
 * Inflates an issue file, checks its header, builds the pages from XML or from the older binary
 * records, and ties them to a progress file. LoadFrom with pages has to succeed before
 * OpenForPlay, which prepares the boards, restores the progress and sets loaded; from then on the
 * destructor saves. A header-only load leaves pages as they were and skips the body. The contest
 * methods then read the user's cells straight from the page boards.
 */
#include "model/NGNumber.h"
#include "base/FolderNames.h"
#include "base/Cp1251.h"
#include "base/MessageSink.h"
#include "model/ProgressFile.h"
#include "model/SolutionCheck.h"
#include "base/RawDeflate.h"
#include "base/TextNumber.h"
#include "base/SiteHost.h"

#include "base/XmlReader.h"

#include <wx/filename.h>

namespace {

constexpr size_t kMaxBody = size_t(64) << 20; // far above any real issue
const char* kErrorCaption = "Ошибка!";

// The caller must make sure that four bytes exist from `at`. The uint8_t casts keep bytes above
// 127 from being sign-extended into the higher bytes.
uint32_t Le32(const std::string& s, size_t at)
{
    return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

} // namespace

NGNumber::NGNumber(MessageSink& sink, const wxString& userDir) : m_sink(sink), m_userDir(userDir) {}

NGNumber::~NGNumber()
{
    // An issue that was loaded but not opened for play has no restored progress, so saving it
    // could replace the user's file with empty boards.
    if (loaded) SaveProgress();
}

bool NGNumber::Damaged(const tcNumberInfo& info)
{
    // Records the reason and returns false, so that a failing read can end with this call. The
    // file itself is not touched here.
    lastFailure = Failure::Damaged;
    m_sink.Show(wxString::FromUTF8("Не могу открыть файл!\n") + info.FileName() +
                    wxString::FromUTF8("\nФайл будет удален"),
                wxString::FromUTF8(kErrorCaption));
    return false;
}

bool NGNumber::Load(tcNumberInfo& info, bool withPages)
{
    return LoadFrom(info.FilePath(m_userDir), info, withPages);
}

bool NGNumber::LoadFrom(const wxString& path, tcNumberInfo& info, bool withPages)
{
    filePath = path;
    // Both numbers come from info as the caller passed it, before FromHeader below fills it from
    // the file.
    number = int(TextNumber::LeadingUnsigned(info.n1));
    identifier = int(TextNumber::LeadingUnsigned(info.n3));
    lastFailure = Failure::None;
    if (!wxFileName::FileExists(filePath)) {
        lastFailure = Failure::Missing;
        m_sink.Show(wxString::FromUTF8("Сначала загрузите файл с сайта!"), wxString::FromUTF8(kErrorCaption));
        return false;
    }
    std::string data;
    // Only as much of the file is read as the header or the body needs.
    const RawDeflate::Result inflated = RawDeflate::InflateFile(filePath, data, withPages ? kMaxBody : kHeaderSize);
    // A header-only read stops at kHeaderSize, so an unfinished inflation is accepted there. The
    // size check also protects the fixed offsets read below.
    if (inflated == RawDeflate::Result::Damaged || data.size() < kHeaderSize) return Damaged(info);
    // The body must have been inflated to its end: a stream that is cut off or doesn't fit in
    // kMaxBody is refused.
    if (withPages && inflated != RawDeflate::Result::Complete) return Damaged(info);

    version = Le32(data, 0);
    // Tested before the rest of the header is interpreted, so a file of version 133121 is reported
    // as newer and not as damaged.
    if (version > kNewestVersion) {
        lastFailure = Failure::Newer;
        m_sink.Show(wxString::FromUTF8("Необходимо обновить программу!\nСкачайте более новую версию с сайта ") +
                        wxString::FromUTF8(SiteHost()),
                    wxString::FromUTF8(kErrorCaption));
        return false;
    }
    IssueHeader header;
    int pageCount = 0;
    if (!ReadHeader(data, header, pageCount)) return Damaged(info);
    info.FromHeader(header.name, header.date, header.n1, header.n2, header.n3);
    name = info.name;
    date = info.date;
    personal = tcNumberInfo::PersonalName(name);
    if (!withPages) return true;
    if (!ReadBody(data, pageCount)) {
        // A body can fail after some pages were read; none of them may stay behind as a
        // half-loaded issue.
        pages.clear();
        return Damaged(info);
    }
    return true;
}

bool NGNumber::HeaderNumbers(const wxString& path, uint32_t numbers[3])
{
    std::string data;
    if (RawDeflate::InflateFile(path, data, kHeaderSize) == RawDeflate::Result::Damaged) return false;
    uint32_t version = 0;
    // HeaderOf refuses data that is too short, so an incomplete inflation needs no test of its own
    // above.
    return HeaderOf(data, version, numbers) && version <= kNewestVersion;
}

bool NGNumber::HeaderOfPacked(const std::string& packed, uint32_t& version, uint32_t numbers[3])
{
    std::string data;
    if (RawDeflate::Inflate(packed, data, kHeaderSize) == RawDeflate::Result::Damaged) return false;
    return HeaderOf(data, version, numbers);
}

bool NGNumber::ReadHeader(const std::string& data, IssueHeader& header, int& pageCount)
{
    // Version 0 counts as no issue, so a block of zero bytes is not taken for a header.
    if (data.size() < kHeaderSize || Le32(data, 0) == 0) return false;
    header.version = Le32(data, 0);
    header.n1 = Le32(data, 4);
    header.n2 = Le32(data, 8);
    header.n3 = Le32(data, 12);
    // Fixed layout: version in bytes 0-3, three numbers in 4-15, name in 16-79, date in 80-110 and
    // the page count in the last byte, 127.
    header.name = Cp1251::Decode(data.data() + 16, 64);
    header.date = Cp1251::Decode(data.data() + 80, 31);
    pageCount = uint8_t(data[kHeaderSize - 1]);
    return true;
}

bool NGNumber::HeaderOf(const std::string& data, uint32_t& version, uint32_t numbers[3])
{
    IssueHeader header;
    int pageCount = 0;
    if (!ReadHeader(data, header, pageCount)) return false;
    version = header.version;
    numbers[0] = header.n1;
    numbers[1] = header.n2;
    numbers[2] = header.n3;
    return true;
}

bool NGNumber::ReadBody(const std::string& data, int pageCount)
{
    pages.clear();
    if (version >= kXmlVersion) {
        pugi::xml_document doc;
        if (XmlReader::Read(std::string_view(data).substr(kHeaderSize), doc, kMaxBodyMarkup) != XmlReader::Outcome::Ok ||
            !doc.document_element())
            return false;
        // The mark can only add to what LoadFrom concluded from the name: a body without it
        // doesn't reset personal.
        if (doc.document_element().attribute(kPersonalMark).as_bool()) personal = true;
        // A page is copied, not moved (its commands are bound to its board):
        // room for all of them spares the copies of a growing vector.
        size_t count = 0;
        for (pugi::xml_node child : doc.document_element().children()) count += child.type() == pugi::node_element;
        pages.reserve(count);
        for (pugi::xml_node child : doc.document_element().children()) {
            if (child.type() != pugi::node_element) continue;
            NGPage page;
            // Page numbers start at 1 and count accepted elements, so a comment between two pages
            // leaves no gap.
            if (!page.ReadElement(child, int(pages.size()) + 1)) return false;
            pages.push_back(std::move(page));
        }
    } else {
        if (pageCount >= 128) return false;
        pages.reserve(size_t(pageCount));
        const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data()) + kHeaderSize;
        const uint8_t* end = reinterpret_cast<const uint8_t*>(data.data()) + data.size();
        for (int i = 0; i < pageCount; ++i) {
            NGPage page;
            // ReadRecord moves p past the record it has read, which is where the next one begins.
            if (!page.ReadRecord(p, end, i + 1)) return false;
            pages.push_back(std::move(page));
        }
    }
    // An issue without pages counts as a failed read.
    return !pages.empty();
}

bool NGNumber::OpenForPlay(const PlayKit& kit)
{
    const wxString ext = ".ngrm";
    // After a header-only load there may be no pages, and currentPage below needs a first one.
    if (!FolderNames::HasExtension(filePath, ext) || pages.empty()) return false;
    digital = kit.digital;
    // The progress file as it is there ("1-2-3.PJS" from the Windows version), else a new one.
    progressPath = FolderNames::Existing(filePath.Left(filePath.length() - ext.length()) + (digital ? ".xjs" : ".pjs"));
    // Must come before Restore: preparing creates an empty grid, which would wipe restored cells,
    // and a board reads no history until it is playable.
    for (NGPage& page : pages) page.PrepareForPlay();
    SetRotation(kit.rotate);
    ProgressFile::Restore(*this);
    // Points into the vector, so pages must not grow or be reassigned while currentPage is in use.
    currentPage = &pages.front();
    loaded = true;
    return true;
}

void NGNumber::SetRotation(bool rotate)
{
    // Only the ordinary board turns wide crosswords.
    for (NGPage& page : pages) page.rotate = rotate && !digital;
}

bool NGNumber::SaveProgress()
{
    // Cleared first, so that a successful save doesn't leave the reason of an earlier failure.
    lastSaveFailure = SaveFailure();
    int count = 0, total = 0;
    SolutionCheck::SolvedCount(*this, count, total);
    const wxString solved = wxString::Format(wxString::FromUTF8("решено: %d из %d"), count, total);
    return ProgressFile::Save(*this, solved, lastSaveFailure.file, lastSaveFailure.why);
}

bool NGNumber::AnyRealTime() const
{
    for (const NGPage& page : pages)
        if (page.realTime) return true;
    return false;
}

bool NGNumber::AnyModified() const
{
    for (const NGPage& page : pages)
        if (page.IsModified()) return true;
    return false;
}

void NGNumber::ContestAnswers(std::vector<wxString>& keywords, std::vector<wxString>& labels) const
{
    keywords.clear();
    labels.clear();
    for (const NGPage& page : pages) {
        // A title containing U+0402 yields an empty keyword, but the page still gets its entry, so
        // index i means the same page in both lists.
        keywords.push_back(page.title.Contains(wxUniChar(0x0402)) ? wxString() : page.title);
        wxString unfilled;
        for (int i = 0; i < page.UsedContestCells(); ++i)
            if (page.board.grid.Get(page.contestCells[i].first, page.contestCells[i].second) < 1)
                unfilled += page.ContestLabel(i);
        labels.push_back(unfilled);
    }
}

wxString NGNumber::ContestAnswer() const
{
    if (pages.empty()) return wxString();
    // The first page's kind decides the form of the answer for the whole issue.
    const int kind = pages.front().contestKind;
    if (kind != 1 && kind != 2) return wxString();
    long sum = 0;
    wxString letters;
    for (const NGPage& page : pages)
        for (int i = 0; i < page.UsedContestCells(); ++i)
            if (page.board.grid.Get(page.contestCells[i].first, page.contestCells[i].second) < 1) {
                // Adds the zero-based position: unfilled cells 1 and 3 on one page and 0 on
                // another give "4" for kind 1. For kind 2 the labels are joined in page order.
                sum += i;
                letters += page.ContestLabel(i);
            }
    return kind == 1 ? wxString::Format("%ld", sum) : letters;
}
