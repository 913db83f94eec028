/*
 * Creates, lists, reads and changes the reader's own issues, each a compressed file of a 127-byte
 * header, one byte of page count and an XML body. Open unpacks and checks a whole issue into
 * Opened. Append and Replace then alter its XML tree and give the new body to Rewrite, which
 * brings the progress files and the issue list's status into line. Operations that can refuse put
 * the reason in why, and the issue on disk is replaced only at the end, in Rewrite's commit.
 */
#include "library/PersonalIssue.h"
#include "base/Cp1251.h"
#include "base/RussianText.h"
#include "base/AtomicFile.h"
#include "base/FolderNames.h"
#include "base/RawDeflate.h"
#include "base/XmlReader.h"
#include "library/IssueLibrary.h"
#include "base/FileSet.h"
#include "model/IssueWriter.h"
#include "model/NGNumber.h"
#include "model/NGPage.h"
#include "model/ProgressFile.h"
#include "model/SolvedStatus.h"
#include "model/SolutionCheck.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <wx/datetime.h>
#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxBody = size_t(64) << 20; // as the issue reader takes

// A header this program reads and a name of the reader's own section.
bool PersonalHeader(const std::string& inflated, IssueHeader& header, int& pageCount)
{
    // ReadHeader has to come first, since it fills the version and name tested after it.
    return NGNumber::ReadHeader(inflated, header, pageCount) && header.version >= NGNumber::kXmlVersion &&
           header.version <= NGNumber::kNewestVersion && tcNumberInfo::PersonalName(header.name);
}

// The pages of a body as the issue reader takes them: every element child of the root.
std::vector<pugi::xml_node> PageNodes(const pugi::xml_document& doc)
{
    std::vector<pugi::xml_node> nodes;
    // Text and comments between pages are passed over. ReadPages walks this same list, so node i
    // always belongs to page i; Replace, ReadPage and Titles depend on that.
    for (pugi::xml_node child : doc.document_element().children())
        if (child.type() == pugi::node_element) nodes.push_back(child);
    return nodes;
}

bool ReadPages(const pugi::xml_document& doc, std::vector<NGPage>& pages)
{
    pages.clear();
    for (const pugi::xml_node& node : PageNodes(doc)) {
        NGPage page;
        // Pages are numbered from 1. One that does not read fails the whole issue, because leaving
        // it out would shift the positions of those after it.
        if (!page.ReadElement(node, int(pages.size()) + 1)) return false;
        page.PrepareBoard();
        pages.push_back(std::move(page));
    }
    return true;
}

std::string Body(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // The declaration is left out here because the next line writes it by hand.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str() + "\n";
}

// One file to replace, with what it held, to put back when a later one fails.
struct Change {
    wxString path;
    std::string bytes;
};

// A crossword's page element, and the page it reads as.
bool Element(const NonPuzzle& puzzle, pugi::xml_document& element, NGPage& page)
{
    // The element is parsed and read back as a page before it is used, so a crossword that could
    // not be read again is refused with the files untouched.
    if (!XmlReader::Parse(puzzle.PageElement(true), element) || !page.ReadElement(element.document_element(), 1))
        return false;
    page.PrepareBoard();
    return true;
}

} // namespace

struct PersonalIssue::Opened {
    std::string packed; // the file as it was, to put back when a later write fails
    std::string header; // the first 127 bytes, kept as they are
    // The header's n3, under which SolvedStatus keeps this issue's line.
    int32_t identifier = 0;
    pugi::xml_document doc;
    std::vector<NGPage> pages; // as read, with empty boards for the progress records
};

wxString PersonalIssue::IssueName(const wxString& title)
{
    // The header holds 64 bytes of the name.
    return wxString::FromUTF8(tcNumberInfo::kPersonalPrefix) + title.Left(46);
}

uint32_t PersonalIssue::FreeNumber(const wxString& userDir)
{
    uint32_t next = kFirstNumber;
    std::error_code ec;
    // With an error code, a missing folder ends the loop instead of throwing, and the first number
    // is returned.
    for (fs::directory_iterator it(fs::path(userDir.utf8_string()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString name = wxString::FromUTF8(it->path().filename().string());
        if (!IssueLibrary::LibraryName(name)) continue;
        const long number = IssueLibrary::NumberFromLibraryName(name);
        // Gives one past the highest number found and does not fill gaps: files at kFirstNumber
        // and kFirstNumber + 4 lead to kFirstNumber + 5. The upper bound keeps the addition from
        // wrapping round to zero.
        if (number >= long(next) && number < 0xFFFFFFFEL) next = uint32_t(number) + 1;
    }
    return next;
}

std::string PersonalIssue::IssueBody(const std::vector<NonPuzzle>& pages, bool keepTitles)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue " + std::string(NGNumber::kPersonalMark) +
                       "=\"1\">\n";
    for (const NonPuzzle& p : pages) body += p.PageElement(keepTitles);
    return body + "</issue>\n";
}

bool PersonalIssue::IsPersonal(const wxString& path)
{
    std::string data;
    IssueHeader header;
    int pageCount = 0;
    // Just the header is unpacked, so a longer file need not come out as Complete, and Damaged
    // alone refuses here. A true result says nothing about the pages; Open checks those.
    return RawDeflate::InflateFile(path, data, NGNumber::kHeaderSize) != RawDeflate::Result::Damaged &&
           PersonalHeader(data, header, pageCount);
}

std::vector<PersonalIssue::Entry> PersonalIssue::List(const wxString& userDir)
{
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(userDir.utf8_string()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString path = wxString::FromUTF8(it->path().string());
        if (!it->is_regular_file(ec) || !IssueLibrary::LibraryName(path)) continue;
        std::string data;
        IssueHeader header;
        int pageCount = 0;
        // A file that fails here is left out and the listing goes on.
        if (RawDeflate::InflateFile(path, data, NGNumber::kHeaderSize) == RawDeflate::Result::Damaged ||
            !PersonalHeader(data, header, pageCount))
            continue;
        entries.push_back(Entry{path, header.name, pageCount});
    }
    // Names are compared without case, and the path decides between equal ones, so the order does
    // not depend on how the folder is read.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.name.CmpNoCase(b.name) != 0 ? a.name.CmpNoCase(b.name) < 0 : a.path < b.path;
    });
    return entries;
}

wxString PersonalIssue::Create(const std::vector<NonPuzzle>& pages, const wxString& title, const wxString& userDir,
                               wxString& why)
{
    // The file keeps the page count in one byte, and Open refuses an issue without pages.
    if (pages.empty() || pages.size() > size_t(kMaxPages)) {
        why = Ru("в номере может быть от 1 до 255 кроссвордов");
        return wxString();
    }
    IssueHeader header;
    header.n1 = 0;
    header.n2 = 1;
    header.n3 = FreeNumber(userDir);
    header.name = IssueName(title);
    header.date = wxDateTime::Now().Format("%d.%m.%y");
    const wxString target = userDir + "/" + IssueLibrary::NameFor(header.n1, header.n2, header.n3);
    if (!AtomicFile::Write(target, IssueWriter::Pack(header, IssueBody(pages, true), int(pages.size())),
                           why))
        return wxString();
    return target;
}

bool PersonalIssue::Open(const wxString& path, Opened& issue, wxString& why)
{
    std::string data;
    IssueHeader header;
    int pageCount = 0;
    // Unlike IsPersonal, this needs the complete file: Append and Replace write the body back, and
    // a part that was not read would be lost.
    if (!AtomicFile::ReadAll(path, issue.packed) ||
        RawDeflate::Inflate(issue.packed, data, kMaxBody) != RawDeflate::Result::Complete ||
        !PersonalHeader(data, header, pageCount)) {
        why = Ru("это не номер «Мои кроссворды» или его файл повреждён: ") + path;
        return false;
    }
    // Stops one byte short of kHeaderSize: the last byte is the page count, which Rewrite adds
    // anew.
    issue.header = data.substr(0, NGNumber::kHeaderSize - 1);
    issue.identifier = int32_t(header.n3);
    const std::string_view body = std::string_view(data).substr(NGNumber::kHeaderSize);
    if (XmlReader::Read(body, issue.doc, NGNumber::kMaxBodyMarkup) != XmlReader::Outcome::Ok ||
        !issue.doc.document_element() || !ReadPages(issue.doc, issue.pages) || issue.pages.empty()) {
        why = Ru("файл номера повреждён: ") + path;
        return false;
    }
    // Issues made before the mark existed are known by their name; written again, they carry it.
    pugi::xml_node root = issue.doc.document_element();
    if (!root.attribute(NGNumber::kPersonalMark)) root.append_attribute(NGNumber::kPersonalMark) = "1";
    return true;
}

int PersonalIssue::Append(const wxString& path, const NonPuzzle& page, wxString& why)
{
    Opened issue;
    if (!Open(path, issue, why)) return -1;
    // The old count is also the index of the page to be added: an issue of 12 pages returns 12.
    const size_t count = issue.pages.size();
    if (count >= size_t(kMaxPages)) {
        why = Ru("в номере уже 255 кроссвордов, больше в него не помещается");
        return -1;
    }
    pugi::xml_document element;
    NGPage added;
    if (!Element(page, element, added)) {
        why = Ru("кроссворд не записывается в номер");
        return -1;
    }
    // A copy is needed because the element belongs to another document, which ends with this
    // method.
    issue.doc.document_element().append_copy(element.document_element());
    return Rewrite(path, issue, Body(issue.doc), added, -1, why) ? int(count) : -1;
}

bool PersonalIssue::Replace(const wxString& path, size_t index, const NonPuzzle& page, wxString& why)
{
    Opened issue;
    if (!Open(path, issue, why)) return false;
    pugi::xml_document element;
    NGPage put;
    if (!Element(page, element, put)) {
        why = Ru("кроссворд не записывается в номер");
        return false;
    }
    const std::vector<pugi::xml_node> nodes = PageNodes(issue.doc);
    if (index >= nodes.size()) {
        why = Ru("в номере нет такого кроссворда");
        return false;
    }
    pugi::xml_node root = issue.doc.document_element();
    // The new page goes in before the old one is removed, because the old node marks the place.
    root.insert_copy_before(element.document_element(), nodes[index]);
    root.remove_child(nodes[index]);
    return Rewrite(path, issue, Body(issue.doc), put, long(index), why);
}

bool PersonalIssue::ReadPage(const wxString& path, size_t index, NonPuzzle& puzzle, wxString& why)
{
    Opened issue;
    if (!Open(path, issue, why)) return false;
    if (index >= issue.pages.size()) {
        why = Ru("в номере нет такого кроссворда");
        return false;
    }
    const NGPage& page = issue.pages[index];
    std::vector<uint32_t> colours;
    // A crossword of one colour is black on the board, whatever its file says.
    for (int k = 1; k <= page.colourCount && page.colourCount > 1; ++k)
        colours.push_back(NonPuzzle::ShownFor(page.colours[size_t(k)]));
    // The list is empty here when the page has no more than one colour, and FromParts then gets
    // black alone.
    if (colours.empty()) colours.push_back(0);
    // Cells go row by row: in a picture 5 wide, column 2 of row 1 is cell 7.
    std::vector<uint8_t> cells;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) cells.push_back(uint8_t(page.solution.At(x, y)));
    // Built aside and moved out at the end, so a refusal leaves the caller's puzzle as it was.
    NonPuzzle p;
    p.width = page.width;
    p.height = page.height;
    if (!NonPuzzle::FromParts(p, colours, nullptr, &cells, why)) return false;
    // Pages written before the whole name was kept give the name as shown.
    const pugi::xml_attribute full = PageNodes(issue.doc)[index].attribute(NonPuzzle::kFullName);
    p.title = full ? Cp1251::Text(full.value()) : page.name;
    p.author = page.author;
    p.difficulty = page.difficulty;
    puzzle = std::move(p);
    return true;
}

std::vector<wxString> PersonalIssue::Titles(const wxString& path)
{
    Opened issue;
    wxString why;
    std::vector<wxString> titles;
    // An issue that does not open gives an empty list, and the reason is dropped.
    if (!Open(path, issue, why)) return titles;
    const auto nodes = PageNodes(issue.doc);
    for (size_t i = 0; i < issue.pages.size() && i < nodes.size(); ++i) {
        const pugi::xml_attribute full = nodes[i].attribute(NonPuzzle::kFullName);
        titles.push_back(full ? Cp1251::Text(full.value()) : issue.pages[i].name);
    }
    return titles;
}

// A negative replaced means that page is appended; otherwise it is the index of the page to
// exchange.
bool PersonalIssue::Rewrite(const wxString& path, const Opened& before, const std::string& body, const NGPage& page,
                            long replaced, wxString& why)
{
    std::vector<NGPage> newPages = before.pages;
    if (replaced >= 0)
        newPages[size_t(replaced)] = page;
    else
        newPages.push_back(page);
    // The same layout Open takes apart: 127 bytes kept as they were, the count, then the body.
    // Append's limit keeps the count within its byte.
    std::string inflated = before.header;
    inflated += char(newPages.size());
    inflated += body;
    std::vector<Change> changes{{path, RawDeflate::Deflate(inflated)}};
    // Each mode's progress: the replaced page's record written anew, every other record as it was.
    const wxString base = path.Left(path.length() - wxFileName(path).GetExt().length() - 1);
    wxString solved;
    for (const char* ext : {".pjs", ".xjs"}) {
        const wxString progress = FolderNames::Existing(base + ext);
        std::string bytes;
        // A mode without a progress file needs no change, and none is made for it.
        if (!AtomicFile::ReadAll(progress, bytes)) continue;
        // Decoded against the old pages, since the records were written for them and not for the
        // new list.
        std::vector<NGPage> pages = before.pages;
        ProgressFile::Decode(bytes, pages);
        std::vector<NGPage> after = newPages;
        // With three pages and page 1 replaced, 0 and 2 take their boards from the progress and 1
        // keeps the new page's empty one. When appending, replaced is -1, so the old pages are all
        // copied and the added one stays empty.
        for (size_t i = 0; i < pages.size(); ++i)
            if (long(i) != replaced) after[i] = pages[i];
        changes.push_back({progress, ProgressFile::Encode(after)});
        // The status comes from the first progress file that can be read, .pjs before .xjs.
        if (solved.empty()) {
            int count = 0;
            for (const NGPage& p : after) count += SolutionCheck::PageSolved(p);
            solved = wxString::Format(Ru("решено: %d из %zu"), count, after.size());
        }
        const wxString stepsPath = FolderNames::Existing(progress + ".tutor");
        std::string steps;
        // The step file is touched only when a page is replaced: that page starts again from zero,
        // and the others are written back as read.
        if (replaced >= 0 && AtomicFile::ReadAll(stepsPath, steps)) {
            ProgressFile::DecodeTutorSteps(steps, pages);
            pages[size_t(replaced)].tutorSteps = 0;
            changes.push_back({stepsPath, ProgressFile::EncodeTutorSteps(pages)});
        }
    }
    // The progress files are positional: an issue and its progress that disagree would put one
    // crossword's board on another. All of them change together or none does.
    FileSet set(path);
    for (const Change& change : changes) set.Add(change.path, change.bytes);
    // A failed commit returns before the status below changes, so the issue list does not run
    // ahead of the files.
    if (!set.Commit(why)) return false;
    // The issue list's line for this issue, when it has one.
    const wxString folder = wxFileName(path).GetPath();
    // An issue without a status line is not given one here.
    if (!SolvedStatus::Shared(folder).Get(before.identifier).empty()) {
        // Still empty when neither progress file was read, so no crossword counts as solved; the
        // total is that of the new list.
        if (solved.empty()) solved = wxString::Format(Ru("решено: 0 из %zu"), newPages.size());
        SolvedStatus::Store(folder, before.identifier, solved);
    }
    return true;
}
