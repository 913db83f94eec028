#pragma once
#include <string>
#include <wx/string.h>

#include "base/LongWork.h"
#include "library/PicturePuzzle.h"

// A PNG read by libpng row by row straight into the picture, every kind of
// PNG as 8-bit RGB laid on white paper; within the picture limits, stopped
// by Cancel between rows, refused with its reason when cut short or damaged.
class PngPicture {
public:
    static bool Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                     LongWork::Control& control);
};
