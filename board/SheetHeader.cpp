/*
 * Lays out the head of a sheet as a list of parts and then paints that list. Screen works with
 * fixed pixel offsets and text measured on the dc, while Paper derives its measures from the
 * resolution, the page width and the cell size. Both append through Add, and Paint follows the
 * same order, so a letter must be added after its tile and the page number after its badge. The
 * painters choose between ready bitmaps and scaled or drawn shapes by m_screen.
 */
#include "board/SheetHeader.h"
#include "base/RussianText.h"
#include "board/Assets.h"
#include "model/NGPage.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "assets/print_logo.xpm"

namespace {

const wxColour kScreenText(63, 63, 63);

const wxImage& PaperLogo()
{
    // Decoded on the first call and kept, so later sheets reuse the same image.
    static const wxImage logo(print_logo_xpm);
    return logo;
}

} // namespace

void SheetHeader::Add(Kind kind, const wxRect& rect, const wxString& text, const wxFont& font, const wxColour& colour,
                      bool centred)
{
    m_parts.push_back({kind, rect, text, font, colour, centred});
}

// ---- Where the parts go ------------------------------------------------------------------

SheetHeader SheetHeader::Screen(const NGPage& page, const wxString& caption, int B, wxDC& dc,
                                const std::function<wxFont(int size)>& font,
                                const std::function<wxFont(const wxString& letter, wxSize room)>& letterFont)
{
    SheetHeader head(true);
    const wxImage& logo = Assets::Logo();
    head.Add(Kind::Logo, wxRect(0, 4, logo.GetWidth(), logo.GetHeight()));
    // The band spans from 37 to B - 15; at B 52 or less it would have no width and is left out.
    if (B - 52 > 0) head.Add(Kind::Band, wxRect(37, 4, B - 52, 15), wxString(), wxFont(), wxColour(95, 95, 95));
    const wxFont small = font(8);
    dc.SetFont(small);
    const wxSize chip = dc.GetTextExtent(caption);
    head.Add(Kind::Caption, wxRect(41, 6, chip.x + 8, 12), caption, small, kScreenText);

    // The keyword, right-aligned before the badge, with its label; left out
    // when the label would run into the difficulty.
    const wxString& title = page.title;
    // Tiles stand 20 apart and the row ends 12 pixels before the badge. With B 400 and five
    // characters x0 is 251, the last tile starts at 331 and the badge at 363.
    const int x0 = B - 20 * int(title.length()) - 49;
    const wxString keyTop = wxString::FromUTF8("Ключевое"), keyBottom = wxString::FromUTF8("слово:");
    // The extent is taken in the small font, which must still be selected in the dc here.
    const int labelLeft = x0 - 8 - dc.GetTextExtent(keyTop).x;
    if (labelLeft > 104) {
        head.Add(Kind::Text, wxRect(labelLeft, 23, 0, 0), keyTop, small, kScreenText);
        head.Add(Kind::Text, wxRect(x0 - 8 - dc.GetTextExtent(keyBottom).x, 33, 0, 0), keyBottom, small, kScreenText);
        const wxFont sign = font(20);
        int x = x0;
        for (wxUniChar ch : title) {
            const wxString text(ch);
            // Characters up to 127 stand as plain text without a tile but take the same step of
            // 20.
            if (ch.GetValue() > 127) {
                head.Add(Kind::Tile, wxRect(x, 27, 18, 18));
                if (RussianText::IsLetter(ch)) {
                    const wxFont fitted = letterFont(text, wxSize(16, 18));
                    // The letter has to be measured in its own fitted font. This changes the dc's
                    // font, which is why the small one is selected again before the difficulty
                    // labels are measured.
                    dc.SetFont(fitted);
                    const wxSize e = dc.GetTextExtent(text);
                    head.Add(Kind::Text, wxRect(x + 9 - e.x / 2, 27 + (18 - e.y) / 2, 0, 0), text, fitted, *wxBLACK);
                }
            } else {
                head.Add(Kind::Text, wxRect(x + 4, 20, 0, 0), text, sign, kScreenText);
            }
            x += 20;
        }
    }

    // The difficulty after the logo, when it keeps clear of the keyword.
    dc.SetFont(small);
    const wxString levelTop = wxString::FromUTF8("Уровень"), levelBottom = wxString::FromUTF8("сложности:");
    const int width = dc.GetTextExtent(levelBottom).x;
    // With a label 60 wide and difficulty 5 the sum is 237, so the keyword's label must start at
    // 238 or later for the difficulty to appear.
    if (87 + width + 18 * page.difficulty < labelLeft) {
        head.Add(Kind::Text, wxRect(87 + width - dc.GetTextExtent(levelTop).x, 23, 0, 0), levelTop, small, kScreenText);
        head.Add(Kind::Text, wxRect(87, 33, 0, 0), levelBottom, small, kScreenText);
        for (int i = 0; i < page.difficulty; ++i) head.Add(Kind::Star, wxRect(87 + width + 8 + 18 * i, 27, 16, 16));
    }

    head.Add(Kind::Badge, wxRect(B - 37, 8, 40, 40));
    const wxFont big = font(20);
    dc.SetFont(big);
    const wxString number = wxString::Format("%d", page.pageNumber);
    // B - 17 is the middle of the badge, which starts at B - 37 and is 40 wide.
    head.Add(Kind::Text, wxRect(B - 17 - dc.GetTextExtent(number).x / 2, 13, 0, 0), number, big, kScreenText);
    return head;
}

SheetHeader SheetHeader::Paper(const NGPage& page, int width, int U, int r)
{
    // Everything on paper scales from these two: at 600 pixels per inch m is 300, e is 210 and the
    // outlines are 600 / 144 + 1 = 5 pixels wide.
    const int m = r / 2, e = m * 7 / 10; // the band's height; the logo's, a star's and a tile's
    SheetHeader head(false, r / 144 + 1);
    const wxImage& logo = PaperLogo();
    // The width keeps the logo's proportions at height e; the lower bound of 1 avoids a division
    // by zero for an image without height.
    const int L = logo.GetWidth() * e / std::max(logo.GetHeight(), 1);
    if (e > 0 && L > 0) head.Add(Kind::Logo, wxRect(0, 0, L, e));
    // The band starts at the logo's middle and ends at width - 2 * U, the right edge of the tiles
    // too.
    const int bandWidth = width - 2 * U - L / 2;
    if (bandWidth > 0 && m / 4 > 0) head.Add(Kind::Band, wxRect(L / 2, 0, bandWidth, m / 4), wxString(), wxFont(), wxColour(127, 127, 127));
    for (int i = 0; i < page.difficulty; ++i) head.Add(Kind::Star, wxRect(L + m / 2 + e / 4 + i * StarPitch(e), 1, e, e));

    // The tiles are right-aligned and keep clear of the stars and half a
    // band after them.
    const wxFont letters(wxFontInfo(wxSize(0, std::max(e / 2, 1))).FaceName("Arial").Bold());
    const wxString& title = page.title;
    // At least 1, because an empty title would otherwise divide by zero below.
    const int n = std::max<int>(int(title.length()), 1);
    const int stars = m / 2 + e / 4 + page.difficulty * StarPitch(e) + m / 2;
    // The space left after logo and stars is shared out, but a step is at most m. With width 4000,
    // U 50, L 300, m 300 and three stars, 2462 pixels remain: ten characters get a step of 246,
    // five get 300 and start at 2400.
    const int step = std::min((width - 2 * U - L - stars) / n, m);
    int x = width - 2 * U - step * n;
    for (wxUniChar ch : title) {
        const uint32_t c = ch.GetValue();
        if (c > 127) head.Add(Kind::Tile, wxRect(x, 0, e, e));
        if (c < 127 || RussianText::IsLetter(ch))
            head.Add(Kind::Text, wxRect(x, 0, e, e), wxString(RussianText::Upper(ch)), letters, *wxBLACK, true);
        x += step;
    }
    return head;
}

// ---- Painting -----------------------------------------------------------------------------

void SheetHeader::Paint(wxDC& dc) const
{
    for (const Part& part : m_parts) {
        switch (part.kind) {
        case Kind::Logo: PaintLogo(dc, part); break;
        // The part's colour is at the top edge and fades to white at the bottom.
        case Kind::Band: dc.GradientFillLinear(part.rect, part.colour, *wxWHITE, wxSOUTH); break;
        case Kind::Caption:
            dc.SetPen(wxPen(wxColour(223, 223, 223)));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRoundedRectangle(part.rect, 4);
            dc.SetFont(part.font);
            dc.SetTextForeground(part.colour);
            dc.DrawText(part.text, part.rect.x + 4, part.rect.y - 1);
            break;
        case Kind::Text: PaintText(dc, part); break;
        case Kind::Star: PaintStar(dc, part); break;
        case Kind::Tile: PaintTile(dc, part); break;
        case Kind::Badge: PaintBadge(dc, part); break;
        }
    }
}

void SheetHeader::PaintLogo(wxDC& dc, const Part& part) const
{
    if (m_screen) {
        dc.DrawBitmap(wxBitmap(Assets::Logo()), part.rect.GetPosition());
        return;
    }
    // Scale needs a positive size, which Paper ensures by adding the logo only when both measures
    // are above zero.
    const wxImage scaled = PaperLogo().Scale(part.rect.width, part.rect.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(scaled), part.rect.GetPosition(), false);
}

void SheetHeader::PaintText(wxDC& dc, const Part& part) const
{
    dc.SetFont(part.font);
    dc.SetTextForeground(part.colour);
    // Uncentred text uses only the rect's corner, so Screen can pass rects of zero size.
    if (!part.centred) {
        dc.DrawText(part.text, part.rect.GetPosition());
        return;
    }
    const wxSize e = dc.GetTextExtent(part.text);
    dc.DrawText(part.text, part.rect.x + (part.rect.width - e.x) / 2, part.rect.y + (part.rect.height - e.y) / 2);
}

void SheetHeader::PaintStar(wxDC& dc, const Part& part) const
{
    if (m_screen) {
        dc.DrawBitmap(Assets::Star(), part.rect.GetPosition(), true);
        return;
    }
    // The star's outline, 48 units tall, filled by the odd-even rule.
    static const int star[11][2] = {{0, 0},   {6, 18},   {24, 18},  {10, 27},  {16, 48}, {0, 33},
                                    {-16, 48}, {-10, 27}, {-24, 18}, {-6, 18},  {0, 0}};
    const int e = part.rect.width;
    wxPoint points[11];
    // The outline's x runs from -24 to 24, so the part's x is the star's vertical axis and not its
    // left edge: with e 96 the side tips lie 48 pixels to either side of it.
    for (int k = 0; k < 11; ++k) points[k] = wxPoint(star[k][0] * e / 48, star[k][1] * e / 48);
    dc.SetPen(wxPen(*wxBLACK, m_penWidth));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawPolygon(11, points, part.rect.x, part.rect.y, wxODDEVEN_RULE);
}

void SheetHeader::PaintTile(wxDC& dc, const Part& part) const
{
    if (m_screen) {
        dc.DrawBitmap(wxBitmap(Assets::LetterTile()), part.rect.GetPosition());
        return;
    }
    dc.SetPen(wxPen(*wxBLACK, m_penWidth));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(part.rect, part.rect.width / 6);
}

void SheetHeader::PaintBadge(wxDC& dc, const Part& part) const
{
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The same ellipse is drawn twice; the darker pen is two pixels narrower and leaves a light
    // rim about a pixel wide on both sides of the ring.
    dc.SetPen(wxPen(wxColour(175, 175, 175), 10));
    dc.DrawEllipse(part.rect);
    dc.SetPen(wxPen(wxColour(95, 95, 95), 8));
    dc.DrawEllipse(part.rect);
}
