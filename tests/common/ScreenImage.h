#pragma once
#include <string>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "common/Artifacts.h"
#include "common/UserKeys.h"

// What the X server shows of a rectangle of the screen (ImageMagick's
// import), in device pixels. The file is this process's own: the suite's
// halves read their screens at the same time.
inline wxImage ScreenImage(const wxRect& r)
{
    const std::string file = ArtifactDir() + "/screen-" + std::to_string(::getpid()) + ".png";
    UserKeys::Run("import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
                  std::to_string(r.x) + "+" + std::to_string(r.y) + " +repage '" + file + "'");
    wxImage img;
    if (wxFileExists(wxString::FromUTF8(file))) img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    wxRemoveFile(wxString::FromUTF8(file));
    return img;
}
