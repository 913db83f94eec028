#pragma once
#include <string>
#include <wx/string.h>

#include "base/LongWork.h"
#include "library/PicturePuzzle.h"

// A JPEG read by libjpeg-turbo as 8-bit RGB (grey and CMYK pictures too):
// within the picture limits and a memory budget, at most kMaxScans scans (a
// progressive file of thousands of scans would take minutes), stopped by
// Cancel while it reads, and refused when cut short or damaged instead of
// being filled with grey.
class JpegPicture {
public:
    static constexpr int kMaxScans = 200;
    static bool Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                     LongWork::Control& control);
};
