#pragma once
#include <utility>
#include <vector>
#include <wx/string.h>

// One request to the newspaper's site, made by its caller as a value and
// handed to SiteExchange: the path, the form's fields and files, and
// whether the reader's login goes with it.
struct SiteRequest {
    using Fields = std::vector<std::pair<wxString, wxString>>;
    SiteRequest(const wxString& path, Fields fields = {}, Fields files = {}, bool withLogin = false)
        : path(path), fields(std::move(fields)), files(std::move(files)), withLogin(withLogin)
    {
    }

    wxString path;
    // Sent with the names in ascending byte order; of two fields of one
    // name, the first.
    Fields fields;
    Fields files; // field name, file path
    bool withLogin = false;
};
