#include "base/FolderNames.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool FolderNames::SameName(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.CmpNoCase(b) == 0;
}

bool FolderNames::HasExtension(const wxString& name, const wxString& ext)
{
    return name.length() > ext.length() && SameName(name.Right(ext.length()), ext);
}

wxString FolderNames::Existing(const wxString& folder, const wxString& name)
{
    const wxString exact = folder + "/" + name;
    std::error_code ec;
    if (fs::exists(fs::path(exact.fn_str().data()), ec)) return exact;
    for (fs::directory_iterator it(fs::path(folder.fn_str().data()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString entry = wxString::FromUTF8(it->path().filename().string());
        if (SameName(entry, name)) return folder + "/" + entry;
    }
    return exact;
}

wxString FolderNames::Existing(const wxString& path)
{
    const size_t slash = path.rfind('/');
    return slash == wxString::npos ? path : Existing(path.Left(slash), path.Mid(slash + 1));
}
