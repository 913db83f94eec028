/*
 * Builds and checks the identity of an issue. The number parts and the extension make up its file
 * name, while the header supplies name, date and section. FromFileName can fill the parts from a
 * library file; FromHeader then completes the record, replacing only the parts it has numbers for.
 * DisplayTitle and Year read the filled fields and change nothing.
 */
#include "model/tcNumberInfo.h"
#include "base/TextNumber.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

wxString tcNumberInfo::FilePath(const wxString& userDir) const
{
    const wxString name = FileName();
    return BareName(name) ? userDir + "/" + name : wxString();
}

bool tcNumberInfo::PlainNumber(const wxString& text)
{
    // Ten digits cannot overflow the 64-bit value but can exceed 32 bits, so the last test is
    // still needed: 4294967295 passes, 4294967296 does not.
    if (text.length() > 10) return false;
    for (wxUniChar ch : text)
        if (ch < '0' || ch > '9') return false;
    return TextNumber::LeadingUnsigned(text) <= 0xFFFFFFFFll;
}

bool tcNumberInfo::BareName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !name.Contains("\\") &&
           !name.Contains(wxUniChar(0));
}

uint32_t tcNumberInfo::IdentifierNumber() const
{
    return uint32_t(TextNumber::LeadingUnsigned(n3));
}

wxString tcNumberInfo::DisplayTitle() const
{
    if (PersonalName(name) && !PersonalTitle(name).empty()) return PersonalTitle(name);
    return n1 == "0" ? name : name + wxString::FromUTF8(" №") + n1;
}

bool tcNumberInfo::PersonalName(const wxString& name)
{
    return name.StartsWith(wxString::FromUTF8(kPersonalPrefix));
}

wxString tcNumberInfo::PersonalTitle(const wxString& name)
{
    const wxString prefix = wxString::FromUTF8(kPersonalPrefix);
    return name.StartsWith(prefix) ? name.Mid(prefix.length()) : name;
}

int tcNumberInfo::Year() const
{
    const wxString yy = date.Right(2);
    int year = 2000 + int(TextNumber::LeadingUnsigned(yy));
    const wxString month = date.Mid(3, 2);
    const int64_t number = TextNumber::LeadingUnsigned(n1);
    // Around New Year the issue number decides the year: issue 1 dated 28.12.23 gives 2024, and
    // issue 12 dated 05.01.24 gives 2023.
    if (month == "12" && number < 3) ++year;
    if (month == "01" && number > 5) --year;
    return year;
}

void tcNumberInfo::FromHeader(const wxString& headerName, const wxString& headerDate, uint32_t h1, uint32_t h2,
                              uint32_t h3)
{
    date = headerDate;
    name = headerName;
    // A section already set is kept; otherwise a later match below replaces an earlier one.
    if (section.empty()) {
        section = name;
        if (name.Contains(wxString::FromUTF8("Тематический сборник")))
            section = wxString::FromUTF8("Тематические сборники");
        if (name.Contains(wxString::FromUTF8("Лучшее")))
            section = wxString::FromUTF8("Мурл - Японские кроссворды. Лучшее");
        // Issues made from the reader's own puzzle files.
        if (PersonalName(name)) section = wxString::FromUTF8("Мои кроссворды");
    }
    // A zero leaves the part as it was.
    if (h1) n1 = wxString::Format("%u", h1);
    if (h2) n2 = wxString::Format("%u", h2);
    if (h3) n3 = wxString::Format("%u", h3);
    path.clear();
    local = true;
}

bool tcNumberInfo::FromFileName(const wxString& fileName, tcNumberInfo& info)
{
    const wxFileName fn(fileName);
    // The '\0' turns off wxSplit's escape character. Parts after the third are ignored, and info
    // stays untouched on failure.
    const wxArrayString parts = wxSplit(fn.GetName(), '-', '\0');
    if (parts.size() < 3) return false;
    info.ext = "." + fn.GetExt();
    info.n1 = parts[0];
    info.n2 = parts[1];
    info.n3 = parts[2];
    info.local = true;
    return true;
}
