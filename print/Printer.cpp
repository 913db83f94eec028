/*
 * Chooses how a crossword goes on paper and draws that page on a DC. Print asks ChooseMode first,
 * then lets wxPrinter run a PagePrintout, which comes back to PrintPage with the chosen mode.
 * PrintPage works out one Geometry in device pixels, and the helpers turn cell numbers into
 * positions with it, so clues, cells, lines and rulers agree. They also rely on the logical origin
 * and the font that PrintPage has set on the DC.
 */
#include "print/Printer.h"
#include "board/ColourRules.h"
#include "board/SheetHeader.h"
#include "board/DrawBase.h"
#include "board/X3Draw.h"
#include "model/NGPage.h"
#include "print/PagePrintout.h"

#include <wx/msgdlg.h>
#include <wx/print.h>


namespace {

struct Geometry {
    // r is the resolution in pixels per inch and m the top margin, half of r. U is the side of a
    // cell, W and H the board in cells, RD and CD the cells taken by row clues on the left and
    // column clues above.
    int r, m, e, RD, CD, U, W, H;
};

wxFont NumberFont(int U)
{
    // Sizes are worked out in printer pixels: the digits come out at about
    // two thirds of a cell's height whatever the printer's resolution.
    return wxFont(wxFontInfo(wxSize(0, std::max(U * 2 / 3, 1))).FaceName("Arial"));
}

void Centred(wxDC& dc, const wxString& text, int x, int y, int w, int h)
{
    const wxSize e = dc.GetTextExtent(text);
    dc.DrawText(text, x + (w - e.x) / 2, y + (h - e.y) / 2);
}

void CellText(wxDC& dc, const wxString& text, uint32_t background, bool fill, int x, int y, int U)
{
    if (fill) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(DrawBase::Colour(background)));
        dc.DrawRectangle(x, y, U, U);
        dc.SetTextForeground(ColourRules::IsDark(background) ? *wxWHITE : *wxBLACK);
    } else {
        dc.SetTextForeground(*wxBLACK);
    }
    Centred(dc, text, x, y, U, U);
}

void MixedSign(wxDC& dc, int ox, int oy, int s, bool column, int thick)
{
    // End points are in sixths of a cell. The column sign grows upwards from its origin into the
    // top margin, the row sign leftwards into the blank cell left of x = 0.
    static const int seg[6][4] = {{1, 3, 1, 5}, {1, 5, 3, 5}, {1, 5, 3, 3}, {3, 2, 5, 2}, {5, 2, 5, 4}, {3, 4, 5, 2}};
    dc.SetPen(wxPen(*wxBLACK, thick));
    for (const auto& l : seg) {
        if (column)
            dc.DrawLine(ox + l[0] * s, oy - l[1] * s, ox + l[2] * s, oy - l[3] * s);
        else
            dc.DrawLine(ox - l[0] * s, oy + l[1] * s, ox - l[2] * s, oy + l[3] * s);
    }
}

void Clues(wxDC& dc, NGPage& page, const Geometry& g)
{
    const bool colourful = page.colourCount > 1;
    const int thick = g.r / 48 + 1;
    for (int side = 0; side < 2; ++side) {
        const int lines = side == 0 ? g.W : g.H;
        for (int j = 0; j < lines; ++j) {
            const ClueLine line = page.GetClueLine(side, j);
            for (size_t k = 0; k < line.numbers.size(); ++k) {
                const ClueNumber& n = line.numbers[k];
                // An entry of zero length prints nothing but still takes its place k.
                if (n.length == 0) continue;
                // A sorted line's numbers are filled with their own colour
                // (not the screen's swapped index, which may name no colour).
                const uint32_t colour = page.colours[n.colour & 15];
                const wxString text = n.length > 127 ? wxString("*") : wxString::Format("%d", int(n.length));
                // Number 0 stands next to the board and later ones move away from it: with CD = 5,
                // a column's number 0 lands in clue row 4 and number 4 in row 0.
                const int x = side == 0 ? (g.RD + j) * g.U : (g.RD - 1 - int(k)) * g.U;
                const int y = side == 0 ? g.m + (g.CD - 1 - int(k)) * g.U : g.m + (g.CD + j) * g.U;
                CellText(dc, text, colour, colourful, x, y, g.U);
            }
            if (line.mixed) {
                if (side == 0)
                    MixedSign(dc, (g.RD + j) * g.U, g.m, g.U / 6, true, thick);
                else
                    MixedSign(dc, 0, g.m + (g.CD + j) * g.U, g.U / 6, false, thick);
            }
        }
    }
    for (const ContestCell& c : page.ContestCells()) {
        // Raised to 0 so that a negative cell value cannot index before the start of colours.
        const int8_t v = std::max<int8_t>(page.BoardCell(c.x, c.y), 0);
        dc.SetTextForeground(ColourRules::IsDark(page.colours[v]) ? *wxWHITE : *wxBLACK);
        Centred(dc, wxString(c.label), (c.x + g.RD) * g.U, g.m + (c.y + g.CD) * g.U, g.U, g.U);
    }
}

void BoardPicture(wxDC& dc, NGPage& page, const Geometry& g, bool numbers)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetTextForeground(*wxBLACK);
    for (int x = 0; x < g.W; ++x)
        for (int y = 0; y < g.H; ++y) {
            const int v = page.BoardCell(x, y);
            if (v <= 0) continue;
            if (numbers) {
                Centred(dc, wxString::Format("%d", v), x * g.U, g.m + y * g.U, g.U, g.U);
            } else {
                dc.SetBrush(wxBrush(DrawBase::Colour(page.colours[v & 15])));
                dc.DrawRectangle(x * g.U, g.m + y * g.U, g.U, g.U);
            }
        }
}

void GridLines(wxDC& dc, const Geometry& g, int mode)
{
    const wxColour line = mode == 0 ? *wxBLACK : wxColour(127, 127, 127);
    const wxPen thin(line, g.r / 144 + 1), thick(line, g.r / 48 + 1);
    // Board lines count from 0, clue lines are negative. In Empty mode a board 12 high gets thick
    // lines at -CD, 0, 5 and 10, while 12 stays thin.
    auto pen = [&](int i, int outer) { return mode == 0 && (i == outer || (i >= 0 && i % 5 == 0)) ? thick : thin; };
    for (int i = -g.CD; i <= g.H; ++i) {
        dc.SetPen(pen(i, -g.CD));
        const int y = g.m + (i + g.CD) * g.U;
        // Lines of the clue strip start at the board's edge, which leaves the corner between the
        // two strips blank.
        dc.DrawLine(i < 0 ? g.RD * g.U : 0, y, (g.W + g.RD) * g.U, y);
    }
    for (int i = -g.RD; i <= g.W; ++i) {
        dc.SetPen(pen(i, -g.RD));
        const int x = (i + g.RD) * g.U;
        dc.DrawLine(x, g.m + (i < 0 ? g.CD * g.U : 0), x, g.m + (g.H + g.CD) * g.U);
    }
}

void Rulers(wxDC& dc, const Geometry& g)
{
    dc.SetTextForeground(*wxBLACK);
    for (int n = 5; n <= g.H; n += 5) {
        const wxString t = wxString::Format("%d", n);
        const wxSize e = dc.GetTextExtent(t);
        // The number's bottom rests on the line below row n, in the free column right of the
        // board.
        dc.DrawText(t, (g.W + g.RD) * g.U + (g.U - e.x) / 2, g.m + (g.CD + n) * g.U - e.y);
    }
    for (int n = 5; n <= g.W; n += 5) {
        const wxString t = wxString::Format("%d", n);
        const wxSize e = dc.GetTextExtent(t);
        dc.DrawText(t, (g.RD + n) * g.U - e.x, g.m + (g.H + g.CD) * g.U + (g.U - e.y) / 2);
    }
}

} // namespace

int Printer::ChooseMode(const NGPage& page, const DrawBase* renderer, const std::function<int()>& askNumbers)
{
    int mode = page.IsLink() ? Link : Empty;
    const auto* digital = dynamic_cast<const X3Draw*>(renderer);
    if (digital) mode = Digital;
    bool filled = false;
    // One filled cell is enough to print the picture instead; for a digital renderer it must be a
    // cell that carries a digit.
    for (int x = 0; x < page.DisplayWidth() && !filled; ++x)
        for (int y = 0; y < page.DisplayHeight() && !filled; ++y)
            filled = page.BoardCell(x, y) != 0 && (!digital || digital->layout().Digit(x, y) != 0);
    if (!filled) return mode;
    if (page.colourCount <= 1) return Picture;
    const int answer = askNumbers();
    if (answer == wxCANCEL) return -1;
    return answer == wxYES ? Numbers : Picture;
}

void Printer::PrintPage(wxDC& dc, int mode, NGPage& page, DrawBase* renderer)
{
    PrintPage(dc, mode, page, renderer, dc.GetSize(), dc.GetPPI().x);
}

void Printer::PrintPage(wxDC& dc, int mode, NGPage& page, DrawBase* renderer, wxSize size, int ppi)
{
    Geometry g{};
    g.r = std::max(ppi, 1);
    g.m = g.r / 2;
    g.e = g.m * 7 / 10;
    g.W = page.DisplayWidth();
    g.H = page.DisplayHeight();
    if (mode == Empty) {
        // A rotated page swaps the two clue depths. In the other modes both stay 0 from g{}, so
        // the same formulas draw a board without clue strips.
        const bool rotated = page.IsRotated();
        g.RD = rotated ? page.columnDepth : page.rowDepth;
        g.CD = rotated ? page.rowDepth : page.columnDepth;
    }
    // The 2 spare cells across are the left margin and the ruler column. For W = 30, RD = 8 and
    // 2400 pixels, the width allows 2400 / 40 = 60; the smaller of both directions wins, and never
    // less than 1.
    g.U = std::max(1, std::min(size.x / (g.W + g.RD + 2), (size.y - g.m) / (g.H + g.CD + 2)));
    dc.SetLogicalOrigin(-g.U, 0); // one cell of margin on the left, in the page's own units
    SheetHeader::Paper(page, size.x, g.U, g.r).Paint(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(NumberFont(g.U));
    dc.SetTextForeground(*wxBLACK);
    switch (mode) {
    case Empty: Clues(dc, page, g); break;
    case Digital:
        if (renderer) renderer->PrintBoard(dc, g.U, 0, g.m);
        BoardPicture(dc, page, g, false);
        break;
    case Link:
        if (renderer) renderer->PrintBoard(dc, g.U, 0, g.m);
        break;
    default: BoardPicture(dc, page, g, mode == Numbers);
    }
    GridLines(dc, g, mode);
    // PrintBoard was given the same DC, so the font is set again for the rulers.
    dc.SetFont(NumberFont(g.U));
    Rulers(dc, g);
    dc.SetLogicalOrigin(0, 0);
}

void Printer::Print(wxWindow* parent, NGPage& page, DrawBase* renderer)
{
    // The question comes before the print dialog: the toolkit's dialog runs
    // the whole job, and a job cannot be stopped quietly once it has begun.
    const int mode = ChooseMode(page, renderer, [parent] {
        return wxMessageBox(wxString::FromUTF8("Вывести цвета номерами?"), wxString::FromUTF8("Полноцветная картинка"),
                            wxYES_NO | wxCANCEL, parent);
    });
    if (mode < 0) return;
    wxPrintDialogData data;
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    data.SetAllPages(true);
    wxPrinter printer(&data);
    PagePrintout printout(mode, page, renderer);
    printer.Print(parent, &printout, true);
}
