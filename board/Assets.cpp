#include "board/Assets.h"
#include "model/NGPage.h"

#include "assets/letter_tile.xpm"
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
    static const wxBitmap star(ToImage(NGPage::DifficultyStar()));
    return star;
}
