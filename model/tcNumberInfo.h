#pragma once
#include <cstdint>
#include <wx/string.h>

// The identity of one issue, from its file, its file name or the site's
// catalogue.
struct tcNumberInfo {
    wxString n1, n2, n3, date, name, path, ext, section;
    bool local = false;

    wxString FileName() const { return n1 + "-" + n2 + "-" + n3 + ext; }
    // Empty when the file name would not name a file in the folder itself.
    wxString FilePath(const wxString& userDir) const;
    wxString SiteFilePath() const { return path + FileName(); }
    uint32_t IdentifierNumber() const;
    wxString DisplayTitle() const;
    // The reader's own issues: their header name starts with this, and the
    // library files them under the section "Мои кроссворды".
    static constexpr const char* kPersonalPrefix = "Мои кроссворды: ";
    static bool PersonalName(const wxString& name);
    // A personal issue's name without the prefix (its section already says whose it is).
    static wxString PersonalTitle(const wxString& name);
    int Year() const;

    // Completes the identity from the header (or cached) values.
    void FromHeader(const wxString& headerName, const wxString& headerDate, uint32_t h1, uint32_t h2, uint32_t h3);
    // n1, n2, n3 and ext from a library file name; false when the base name
    // has fewer than three "-" parts.
    static bool FromFileName(const wxString& fileName, tcNumberInfo& info);
    // Decimal digits only, within 32 bits (empty allowed: an absent part).
    static bool PlainNumber(const wxString& text);
    // A name that stays in its folder: no separators, not "." or "..".
    static bool BareName(const wxString& name);
};
