#pragma once
#include <functional>
#include <vector>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class NGPage;

// The head of a crossword's sheet, on screen and on paper: the logo with
// the band after it, the difficulty stars, the keyword in tiles (a hidden
// letter's tile left empty); on screen also the caption, the labels
// and the page number's badge. The two media place the parts by their own
// measures; one painter draws them.
class SheetHeader {
public:
    enum class Kind { Logo, Band, Caption, Text, Star, Tile, Badge };
    struct Part {
        Kind kind;
        wxRect rect;
        wxString text;
        wxFont font;
        wxColour colour;
        bool centred = false; // text centred in the rect, else at its corner
    };

    // The screen's head over a sheet B wide (its bitmap is B + 6 by 56),
    // measured on `dc`. `font` is the screen font of a size (bold);
    // `letterFont` the one that fits a letter into a tile.
    static SheetHeader Screen(const NGPage& page, const wxString& caption, int B, wxDC& dc,
                              const std::function<wxFont(int size)>& font,
                              const std::function<wxFont(const wxString& letter, wxSize room)>& letterFont);
    // The printed head across a page `width` printer pixels wide with cells
    // of U, at a resolution of r pixels per inch.
    static SheetHeader Paper(const NGPage& page, int width, int U, int r);
    // From one difficulty star to the next on paper: a star e wide and a
    // quarter of it between two (half a band apart, they overlapped).
    static int StarPitch(int e) { return e + e / 4; }

    void Paint(wxDC& dc) const;
    const std::vector<Part>& parts() const { return m_parts; }

private:
    explicit SheetHeader(bool screen, int penWidth = 1) : m_screen(screen), m_penWidth(penWidth) {}
    void Add(Kind kind, const wxRect& rect, const wxString& text = wxString(), const wxFont& font = wxFont(),
             const wxColour& colour = *wxBLACK, bool centred = false);
    void PaintLogo(wxDC& dc, const Part& part) const;
    void PaintStar(wxDC& dc, const Part& part) const;
    void PaintTile(wxDC& dc, const Part& part) const;
    void PaintBadge(wxDC& dc, const Part& part) const;
    void PaintText(wxDC& dc, const Part& part) const;

    bool m_screen;
    int m_penWidth; // the outlines of stars and tiles on paper
    std::vector<Part> m_parts;
};
