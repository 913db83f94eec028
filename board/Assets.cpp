/*
 * Turns the compiled-in XPM pictures into wxWidgets images and offers helpers to convert, recolour
 * and enlarge pictures. The shared pictures are built on first use in function-local statics and
 * handed out by const reference, so they last until the program ends.
 */
#include "board/Assets.h"
#include "model/NGPage.h"

#include "assets/cursor_alt.xpm"
#include "assets/cursor_base.xpm"
#include "assets/cursor_picker.xpm"
#include "assets/cursor_shift.xpm"
#include "assets/indicator_five.xpm"
#include "assets/indicator_four.xpm"
#include "assets/letter_tile.xpm"
#include "assets/palette_button.xpm"
#include "assets/logo.xpm"

const wxImage& Assets::Logo()
{
    static const wxImage image(logo_xpm);
    return image;
}

const wxImage& Assets::LetterTile()
{
    static const wxImage image(letter_tile_xpm);
    return image;
}

wxImage Assets::ToImage(const RgbImage& source)
{
    // The pixels are left uncleared because the copy fills them; source.rgb must therefore hold
    // exactly width × height × 3 bytes.
    wxImage image(source.width, source.height, false);
    std::copy(source.rgb.begin(), source.rgb.end(), image.GetData());
    if (!source.alpha.empty()) {
        image.InitAlpha();
        std::copy(source.alpha.begin(), source.alpha.end(), image.GetAlpha());
    }
    return image;
}

const wxBitmap& Assets::Star()
{
    // Waits for the first call because a wxBitmap needs a running toolkit.
    static const wxBitmap star(ToImage(NGPage::DifficultyStar()));
    return star;
}

const wxImage& Assets::Cursor(int which)
{
    static const wxImage images[4] = {wxImage(cursor_base_xpm), wxImage(cursor_picker_xpm), wxImage(cursor_shift_xpm),
                                      wxImage(cursor_alt_xpm)};
    return images[which >= 0 && which < 4 ? which : 0];
}

const wxImage& Assets::PaletteButton()
{
    static const wxImage image(palette_button_xpm);
    return image;
}

const wxImage& Assets::Indicator(bool fiveCells)
{
    static const wxImage five(indicator_five_xpm), four(indicator_four_xpm);
    return fiveCells ? five : four;
}

// Writes into the image's own buffer. GetData does not unshare it, so a shared picture must be
// passed as a wxImage::Copy.
void Assets::MapColours(wxImage& image, const std::vector<std::pair<wxColour, wxColour>>& map)
{
    unsigned char* p = image.GetData();
    const int n = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < n; ++i, p += 3)
        for (const auto& [from, to] : map)
            if (p[0] == from.Red() && p[1] == from.Green() && p[2] == from.Blue()) {
                p[0] = to.Red();
                p[1] = to.Green();
                p[2] = to.Blue();
                // Stopping at the first match lets a map swap two colours.
                break;
            }
}

wxBitmapBundle Assets::Crisp(const wxImage& image)
{
    wxVector<wxBitmap> sizes;
    sizes.push_back(wxBitmap(image));
    sizes.push_back(wxBitmap(image.Scale(image.GetWidth() * 2, image.GetHeight() * 2, wxIMAGE_QUALITY_NEAREST)));
    return wxBitmapBundle::FromBitmaps(sizes);
}
