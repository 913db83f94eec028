#include "library/IssueLibrary.h"
#include "base/Cp1251.h"
#include "base/FolderNames.h"
#include "base/OutsideFile.h"
#include "base/MessageSink.h"
#include "model/NGNumber.h"
#include "base/TextNumber.h"
#include "base/AtomicFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>
#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace fs = std::filesystem;

wxString IssueLibrary::CachePath() const
{
    return FolderNames::Existing(m_userDir, "numbers.lst");
}

int IssueLibrary::PresenceOf(uint32_t number) const
{
    auto found = m_presence.find(number);
    return found == m_presence.end() ? 0 : found->second;
}

void IssueLibrary::EnterPresence(uint32_t number, Presence presence)
{
    int& rank = m_presence[number];
    rank = std::max(rank, int(presence));
}

void IssueLibrary::Forget(uint32_t number)
{
    std::erase_if(m_issues, [&](const tcNumberInfo& i) { return i.IdentifierNumber() == number; });
}

std::vector<tcNumberInfo> IssueLibrary::ReadCache(const wxString& path)
{
    std::vector<tcNumberInfo> cache;
    std::string bytes;
    if (!AtomicFile::ReadAll(path, bytes)) return cache;
    // UTF-8 or UTF-16 by their mark, UTF-8 when valid, else the Windows version's windows-1251.
    wxString text = wxString::FromUTF8(Cp1251::TextToUtf8(bytes));
    text.Replace("\r\n", "\n");
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        if (line.empty()) break; // reading stops at the first empty line
        const wxArrayString fields = wxSplit(line, '|', '\0');
        tcNumberInfo info;
        // A line without its three fields, or whose file name has no three
        // numbers, cannot serve as a cache entry.
        if (fields.size() < 3 || !tcNumberInfo::FromFileName(fields[0], info)) continue;
        info.FromHeader(fields[1], fields[2], 0, 0, 0);
        cache.push_back(info);
    }
    return cache;
}

bool IssueLibrary::WriteCache(const wxString& path, const std::vector<tcNumberInfo>& issues)
{
    wxString text;
    for (const tcNumberInfo& i : issues) text << i.FileName() << "|" << i.name << "|" << i.date << "\r\n";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return AtomicFile::Write(path, std::string(utf8.data(), utf8.length()));
}

namespace {

// The newest progress file of an issue file (either mode); the earliest
// time when it has none.
fs::file_time_type ProgressTime(const fs::path& issueFile)
{
    const wxString path = wxString::FromUTF8(issueFile.string());
    const wxString base = path.Left(path.length() - 5);
    fs::file_time_type newest = fs::file_time_type::min();
    for (const char* ext : {".pjs", ".xjs"}) newest = std::max(newest, FolderNames::WriteTime(FolderNames::Existing(base + ext)));
    return newest;
}

// Of two files of one issue, whether `a` is the one to list: the one with
// the reader's progress, else the one written last.
bool Preferred(const fs::path& a, const fs::path& b)
{
    const auto pa = ProgressTime(a), pb = ProgressTime(b);
    if (pa != pb) return pa > pb;
    return FolderNames::WriteTime(wxString::FromUTF8(a.string())) > FolderNames::WriteTime(wxString::FromUTF8(b.string()));
}

} // namespace

wxString IssueLibrary::TakeByHeader(const fs::path& file) const
{
    std::string bytes;
    wxString why;
    uint32_t version = 0, header[3] = {0, 0, 0};
    if (!OutsideFile::Read(wxString::FromUTF8(file.string()), OutsideFile::kMaxIssueFile, bytes, why) ||
        !NGNumber::HeaderOfPacked(bytes, version, header) || header[2] == 0)
        return wxString();
    const wxString target = FolderNames::Existing(m_userDir, NameFor(header[0], header[1], header[2]));
    std::error_code ec;
    if (fs::exists(fs::path(target.utf8_string()), ec)) return wxString(); // the issue is there already
    fs::rename(file, fs::path(target.utf8_string()), ec);
    return ec ? wxString() : target;
}

std::vector<fs::path> IssueLibrary::IssueFiles()
{
    std::vector<fs::path> files, others;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(m_userDir.utf8_string()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString name = wxString::FromUTF8(it->path().filename().string());
        if (it->is_regular_file(ec) && FolderNames::HasExtension(name, ".ngrm"))
            (LibraryName(name) ? files : others).push_back(it->path());
    }
    // "my copy.ngrm" put in the folder by hand: named as the library names
    // it (in name order, so that of two copies the same one is taken).
    std::sort(others.begin(), others.end());
    for (const fs::path& other : others)
        if (const wxString taken = TakeByHeader(other); !taken.empty()) files.push_back(fs::path(taken.utf8_string()));
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    // One issue under two spellings of its name ("7-1-3100.ngrm" beside
    // the Windows version's "7-1-3100.NGRM"): one entry; the other file
    // stays on the disk untouched.
    std::map<wxString, size_t> seen;
    std::vector<fs::path> kept;
    for (const fs::path& file : files) {
        tcNumberInfo info;
        tcNumberInfo::FromFileName(wxString::FromUTF8(file.string()), info);
        const wxString key = wxString::Format("%lld-%lld-%u", (long long)TextNumber::LeadingUnsigned(info.n1),
                                              (long long)TextNumber::LeadingUnsigned(info.n2), info.IdentifierNumber());
        auto [at, fresh] = seen.emplace(key, kept.size());
        if (fresh) kept.push_back(file);
        else if (Preferred(file, kept[at->second])) kept[at->second] = file;
    }
    return kept;
}

bool IssueLibrary::Scan()
{
    const std::vector<tcNumberInfo> cache = ReadCache(CachePath());
    std::unordered_map<uint32_t, const tcNumberInfo*> cached; // the first line of each number serves
    for (const tcNumberInfo& c : cache) cached.emplace(c.IdentifierNumber(), &c);
    const std::vector<fs::path> files = IssueFiles();
    if (files.empty()) return false;
    m_issues.clear();
    std::error_code ec;
    for (const fs::path& file : files) {
        const wxString path = wxString::FromUTF8(file.string());
        tcNumberInfo info;
        if (!tcNumberInfo::FromFileName(path, info)) continue;
        const uint32_t number = info.IdentifierNumber();
        auto hit = cached.find(number);
        if (hit != cached.end()) {
            info.FromHeader(hit->second->name, hit->second->date, 0, 0, 0);
        } else {
            NGNumber reader(m_sink, m_userDir);
            ++m_headerReads;
            if (!reader.LoadFrom(path, info, false)) {
                // A damaged file was announced as deleted; one that needs a
                // newer program is kept for that program.
                if (reader.lastFailure == NGNumber::Failure::Damaged) {
                    ::chmod(file.c_str(), 0644);
                    fs::remove(file, ec);
                }
                continue;
            }
            // The entry names the file that is there, whatever numbers its header has.
            tcNumberInfo named;
            tcNumberInfo::FromFileName(path, named);
            info.n1 = named.n1, info.n2 = named.n2, info.n3 = named.n3, info.ext = named.ext;
        }
        m_issues.push_back(info);
        if (number > 0) EnterPresence(number, OnComputer);
    }
    WriteCache(CachePath(), m_issues);
    return true;
}

bool IssueLibrary::LibraryName(const wxString& fileName)
{
    const wxFileName fn(fileName);
    return FolderNames::SameName(fn.GetExt(), "ngrm") && wxSplit(fn.GetName(), '-', '\0').size() >= 3;
}

wxString IssueLibrary::Import(const wxString& chosen, const wxString& userDir, MessageSink& sink)
{
    std::string bytes;
    wxString why;
    if (!OutsideFile::Read(chosen, OutsideFile::kMaxIssueFile, bytes, why)) {
        sink.Show(OutsideFile::Message(chosen, why), wxString::FromUTF8("Ошибка"));
        return wxString();
    }
    return Import(chosen, bytes, userDir, sink);
}

wxString IssueLibrary::Import(const wxString& chosen, const std::string& bytes, const wxString& userDir,
                              MessageSink& sink)
{
    const wxFileName fn(chosen);
    const wxArrayString parts = wxSplit(fn.GetName(), '-', '\0');
    // The library lists an issue by its header, so the header's numbers name
    // the copy ("my copy 2-102-2700.ngrm" too); the file name fills in only
    // what the header leaves out.
    uint32_t header[3] = {0, 0, 0}, version = 0;
    NGNumber::HeaderOfPacked(bytes, version, header);
    if (parts.size() < 3) {
        sink.Show(wxString::FromUTF8("Имя файла номера должно состоять из трёх чисел через дефис,\nнапример 7-1-900.ngrm"),
                  wxString::FromUTF8("Ошибка"));
        return wxString();
    }
    long n[3];
    for (int i = 0; i < 3; ++i)
        n[i] = header[i] != 0 ? long(header[i])
                              : long(std::min<int64_t>(TextNumber::LeadingUnsigned(parts[size_t(i)]), UINT32_MAX));
    // A new copy has the library's own extension, whatever the chosen file
    // had; one already there under another case of its name is replaced.
    const wxString target = FolderNames::Existing(userDir, NameFor(uint32_t(n[0]), uint32_t(n[1]), uint32_t(n[2])));
    if (wxFileName::FileExists(target)) {
        if (!sink.Ask(wxString::FromUTF8("Вы уверены,\nчто хотите заменить этот номер?"),
                      wxString::FromUTF8("Файл уже существует")))
            return wxString();
    }
    // The old file is replaced only once the copy is complete.
    wxString why;
    if (!AtomicFile::Write(target, bytes, why)) {
        sink.Show(wxString::FromUTF8("Не удалось скопировать файл номера\n") + chosen + wxString::FromUTF8("\nв ") +
                      target + wxString::FromUTF8("\n\nПричина: ") + why,
                  wxString::FromUTF8("Ошибка"));
        return wxString();
    }
    ::chmod(target.fn_str(), 0644);
    return target;
}

void IssueLibrary::DeleteIssue(const wxString& path)
{
    std::error_code ec;
    const std::string file(path.fn_str());
    ::chmod(file.c_str(), 0644);
    fs::remove(file, ec);
}

void IssueLibrary::DeleteCompanions(const wxString& path)
{
    // Progress of both modes and their histories: a re-added issue must not
    // meet a stale history.
    std::error_code ec;
    const wxString base = FolderNames::HasExtension(path, ".ngrm") ? path.Left(path.length() - 5) : path;
    for (const char* ext : {".pjs", ".xjs", ".pjs.rt", ".xjs.rt"})
        fs::remove(std::string(FolderNames::Existing(base + ext).fn_str()), ec);
}

std::vector<wxString> IssueLibrary::GroupPath(const tcNumberInfo& issue, bool site, bool yearFolding, int currentYear)
{
    std::vector<wxString> groups{issue.section};
    if (site) {
        const wxArrayString parts = wxSplit(issue.path, '/', '\0');
        for (size_t i = 1; i < parts.size(); ++i)
            if (!parts[i].empty()) groups.push_back(parts[i]);
    } else if (yearFolding && issue.Year() < currentYear) {
        groups.push_back(wxString::Format("%d", issue.Year()));
    }
    return groups;
}

bool IssueLibrary::ParseDate(const wxString& date, wxDateTime& out)
{
    wxString::const_iterator end;
    return out.ParseFormat(date, "%d.%m.%y", &end);
}

int IssueLibrary::DateKey(const wxString& date)
{
    if (date.length() != 8 || date[2] != '.' || date[5] != '.') return 0;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const wxUniChar a = date[size_t(3 * i)], b = date[size_t(3 * i + 1)];
        if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
        parts[i] = int(a.GetValue() - '0') * 10 + int(b.GetValue() - '0');
    }
    if (parts[0] < 1 || parts[0] > 31 || parts[1] < 1 || parts[1] > 12) return 0;
    const int year = parts[2] < 69 ? 2000 + parts[2] : 1900 + parts[2]; // as the C library reads %y
    return year * 10000 + parts[1] * 100 + parts[0];
}

bool IssueLibrary::IsRecent(const wxString& date, const wxDateTime& now)
{
    wxDateTime when;
    // A date that does not parse is never recent.
    return ParseDate(date, when) && when > now - wxTimeSpan::Days(8);
}

long IssueLibrary::NumberFromLibraryName(const wxString& path)
{
    const size_t dash = path.rfind('-');
    if (dash == wxString::npos) return 0;
    wxString tail = path.Mid(dash + 1);
    const size_t dot = tail.find('.');
    if (dot != wxString::npos) tail = tail.Left(dot);
    return long(std::min<int64_t>(TextNumber::LeadingUnsigned(tail), LONG_MAX));
}
