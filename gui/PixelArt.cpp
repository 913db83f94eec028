/*
 * Enlarges pixel art without inventing colours: every output pixel is copied from the input.
 * Scaled picks the method, and Scale2x looks at each pixel's four direct neighbours to round off
 * diagonals.
 */
#include "gui/PixelArt.h"

#include <cstring>

namespace {

struct Pixels {
    const unsigned char* data;
    int w, h;
    // The pixel at (x, y), its neighbours outside the image taken as itself.
    const unsigned char* At(int x, int y, int fromX, int fromY) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h) x = fromX, y = fromY;
        return data + (size_t(y) * w + x) * 3;
    }
};

bool Same(const unsigned char* a, const unsigned char* b)
{
    return std::memcmp(a, b, 3) == 0;
}

} // namespace

wxImage PixelArt::Scale2x(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    // The new image is left uncleared, since the loops write all of its pixels.
    wxImage out(w * 2, h * 2, false);
    const Pixels in{image.GetData(), w, h};
    unsigned char* o = out.GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = in.At(x, y, x, y);
            const unsigned char* a = in.At(x, y - 1, x, y); // above
            const unsigned char* b = in.At(x + 1, y, x, y); // right
            const unsigned char* c = in.At(x - 1, y, x, y); // left
            const unsigned char* d = in.At(x, y + 1, x, y); // below
            const unsigned char* e[4] = {p, p, p, p};
            // With above and left black and right and below white, the top-left quarter turns
            // black and the bottom-right white. Equal opposite neighbours mean a straight line or
            // flat area, kept as is.
            if (!Same(a, d) && !Same(c, b)) {
                if (Same(c, a)) e[0] = a;
                if (Same(a, b)) e[1] = b;
                if (Same(c, d)) e[2] = c;
                if (Same(b, d)) e[3] = d;
            }
            // Quarters run row by row: k = 3 lands at column 2x + 1, row 2y + 1.
            for (int k = 0; k < 4; ++k)
                std::memcpy(o + ((size_t(y) * 2 + k / 2) * w * 2 + x * 2 + k % 2) * 3, e[k], 3);
        }
    if (image.HasMask()) out.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    return out;
}

wxImage PixelArt::Scaled(const wxImage& image, int scale)
{
    if (scale == 2) return Scale2x(image);
    if (scale == 4) return Scale2x(Scale2x(image));
    // Zero and negative scales also return the image unchanged.
    if (scale <= 1) return image;
    return image.Scale(image.GetWidth() * scale, image.GetHeight() * scale, wxIMAGE_QUALITY_NEAREST);
}
