/*
 * Keeps a map from issue identifier to status text and stores it as lines of identifier, blank and
 * text. Shared holds one such map for one folder at a time; Store changes that map first and then
 * writes it out whole, so readers of Shared see the new text straight away.
 */
#include "model/SolvedStatus.h"
#include "base/Cp1251.h"
#include "base/TextNumber.h"
#include "base/AtomicFile.h"
#include "base/FolderNames.h"

wxString SolvedStatus::PathIn(const wxString& folder)
{
    return FolderNames::Existing(folder, "solution.sav");
}

SolvedStatus& SolvedStatus::Shared(const wxString& folder)
{
    // Keyed by the folder, not the file's path: finding the path lists the
    // folder, and the issue tree asks once for every issue it shows.
    static SolvedStatus shared;
    static wxString readFrom;
    // Tells "nothing loaded yet" from a folder whose name is empty.
    static bool read = false;
    if (!read || folder != readFrom) {
        // Replaces the contents in place: references handed out earlier now show the new folder's
        // texts.
        shared = Load(PathIn(folder));
        readFrom = folder;
        read = true;
    }
    return shared;
}

bool SolvedStatus::Store(const wxString& folder, int32_t id, const wxString& text)
{
    SolvedStatus& shared = Shared(folder);
    shared.Set(id, text);
    // When saving fails the text still stays in the shared map.
    return shared.Save(PathIn(folder));
}

SolvedStatus SolvedStatus::Load(const wxString& path)
{
    SolvedStatus status;
    std::string bytes;
    if (!AtomicFile::ReadAll(path, bytes)) return status;
    // UTF-8 or UTF-16 by their mark, UTF-8 when valid, else the Windows version's windows-1251.
    const wxString text = wxString::FromUTF8(Cp1251::TextToUtf8(bytes));
    size_t start = 0;
    while (start < text.length()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == wxString::npos) end = text.length();
        const wxString line = text.substr(start, end - start);
        if (!line.empty()) {
            // Only the first blank divides, so "12 a b" stores "a b" under 12. A line without a
            // blank goes under 0, and a repeated identifier keeps its last text.
            const size_t blank = line.find(' ');
            if (blank == wxString::npos)
                status.m_texts[0] = line;
            else
                status.m_texts[int32_t(TextNumber::LeadingUnsigned(line.Left(blank)))] = line.Mid(blank + 1);
        }
        if (end + 1 < text.length() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return status;
}

bool SolvedStatus::Save(const wxString& path) const
{
    wxString text;
    for (const auto& [id, status] : m_texts) text << wxString::Format("%ld ", long(id)) << status << "\r\n";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return AtomicFile::Write(path, std::string(utf8.data(), utf8.length()));
}

wxString SolvedStatus::Get(int32_t id) const
{
    // Looks up without the [] operator, which would add an empty entry that Save then writes.
    auto found = m_texts.find(id);
    return found == m_texts.end() ? wxString() : found->second;
}
