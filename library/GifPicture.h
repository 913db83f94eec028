#pragma once
#include <string>
#include <wx/string.h>

#include "base/LongWork.h"
#include "library/PicturePuzzle.h"

// The first picture of a GIF read by giflib line by line onto its screen of
// white paper (transparent pixels stay paper); the rest of an animation is
// never read. Within the picture limits, stopped by Cancel between lines,
// refused when cut short or damaged.
class GifPicture {
public:
    static bool Read(const std::string& bytes, PicturePuzzle::Image& image, wxString& why,
                     LongWork::Control& control);
};
