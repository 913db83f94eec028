/*
 * Paints the pages of an issue as a grid of cards and turns mouse and keys into a choice. A scroll
 * unit is one card row, so the view start is itself a row number, which hit testing and
 * ShowSelected use directly. Pointer and arrow keys move m_selected through Select; a press or
 * Enter goes to the dialog's CardChosen, which decides what the choice means. The columns follow
 * the window's width, so each resize runs Relayout.
 */
#include "library/PageCanvas.h"
#include "base/RussianText.h"
#include "model/SolutionCheck.h"
#include "gui/Toolkit.h"
#include "board/Assets.h"
#include "contest/KeywordEntry.h"
#include "library/NGPageDlg.h"
#include "model/NGNumber.h"

#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/tooltip.h>

namespace {

const wxColour kDark(0, 63, 63), kMid(63, 127, 127), kLight(127, 175, 175);

} // namespace

// The selected index is the distance of currentPage from the start of pages, so currentPage must
// point into that vector.
PageCanvas::PageCanvas(NGNumber* issue, NGPageDlg* dialog)
    : wxScrolledWindow(dialog, wxID_ANY, wxPoint(0, 0), wxSize(issue->pages.size() == 8 ? 556 : 576, 444),
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, "panel"),
      m_issue(issue), m_dialog(dialog), m_selected(int(issue->currentPage - issue->pages.data()))
{
    // wxAutoBufferedPaintDC requires this style; OnPaint then has to fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetToolTip(wxString());
    // The delay is a global setting of wxToolTip and so holds for the program's other tips too.
    wxToolTip::SetDelay(2000);
    Bind(wxEVT_PAINT, &PageCanvas::OnPaint, this);
    Bind(wxEVT_MOTION, &PageCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &PageCanvas::OnButton, this);
    Bind(wxEVT_RIGHT_DOWN, &PageCanvas::OnButton, this);
    Bind(wxEVT_MOUSEWHEEL, &PageCanvas::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &PageCanvas::OnKey, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipped on so that the scrolled window's own size handling still runs.
        event.Skip();
        Relayout();
    });
}

wxRect PageCanvas::BadgeRect(int X, int Y, int textWidth)
{
    // A number 10 pixels wide keeps the 22-pixel circle; one 20 wide gives a pill of 28, which
    // starts at X - 8 and so stays centred on X + 6.
    const int width = std::max(22, textWidth + 8);
    return wxRect(X + 6 - width / 2, Y - 5, width, 22);
}

int PageCanvas::CardIndex(int x, int y, int firstRow, int firstColumn, int columns)
{
    // With four columns and row 1 on top, the point (300, 250) is row 1 + 242 / 220 = 2 and column
    // 292 / 138 = 2, so card 10. The result is not checked against the number of pages; Select and
    // CardChosen do that.
    return columns * (firstRow + (y - 8) / kCardHeight) + (firstColumn + (x - 8) / kCardWidth);
}

int PageCanvas::Columns() const
{
    // A client width of 576 gives 568 / 138 = 4. At least one column is counted, since callers
    // divide by it.
    return std::max(1, (GetClientSize().x - 8) / kCardWidth);
}

// The 16 pixels added make a second row count from a height of 424.
int PageCanvas::VisibleRows() const
{
    // A row nearly all in view counts (the window shows two rows of 220 in 444).
    return std::max(1, (GetClientSize().y + 16) / kCardHeight);
}

void PageCanvas::Relayout()
{
    const int pages = int(m_issue->pages.size()), columns = Columns();
    // Rounded up: nine cards in four columns take three rows.
    const int rows = (pages + columns - 1) / columns;
    // Read before SetScrollbars moves the view, so the reader's place survives a resize. It is cut
    // to the last row, because a wider window has fewer rows.
    const int first = GetViewStart().y;
    // More cards than fit: a scroll bar that is always there, not one that
    // shows only under the pointer, so the reader sees that more exist.
    if (rows > VisibleRows()) {
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
        Toolkit::ClassicScrollbars(*this);
        SetScrollbars(0, kCardHeight, 0, rows, 0, std::min(first, rows - 1));
    } else {
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        SetScrollbars(0, kCardHeight, 0, 0, 0, 0);
    }
    Refresh();
}

void PageCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Shifts the origin by the scroll position, so the cards below are drawn at fixed places in
    // the whole grid.
    DoPrepareDC(dc);
    const wxSize virt = GetVirtualSize(), client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kLight));
    dc.DrawRectangle(0, 0, std::max(virt.x, client.x), std::max(virt.y, client.y) + kCardHeight);
    const int ppi = Toolkit::LogicalPpi(this);
    // The points shrink as the resolution grows, 12 at 96 ppi and 8 at 144. The text thus stays
    // about 16 pixels high and fits the cards, whose size is in pixels.
    dc.SetFont(wxFont(wxFontInfo(std::max(1152 / ppi, 1)).FaceName("Tahoma").Family(wxFONTFAMILY_SWISS).Bold()));
    dc.SetTextForeground(*wxWHITE);
    const wxBitmap& star = Assets::Star();
    const int columns = Columns();
    for (size_t i = 0; i < m_issue->pages.size(); ++i) {
        const NGPage& page = m_issue->pages[i];
        const int X = kCardWidth * int(i % size_t(columns)) + 8, Y = kCardHeight * int(i / size_t(columns)) + 8;
        dc.SetPen(wxPen(kMid));
        dc.SetBrush(wxBrush(int(i) == m_selected ? kMid : kDark));
        dc.DrawRoundedRectangle(X, Y, 126, 208, 13);
        dc.SetPen(wxPen(kLight));
        dc.SetBrush(wxBrush(kMid));
        const wxString number = wxString::Format("%d", int(i) + 1);
        const int numberWidth = dc.GetTextExtent(number).x;
        const wxRect badge = BadgeRect(X, Y, numberWidth);
        // BadgeRect returns 22 when the number fits the circle.
        if (badge.width == 22)
            dc.DrawEllipse(badge);
        else
            dc.DrawRoundedRectangle(badge, 11);
        dc.DrawText(number, X + 6 - numberWidth / 2, Y - 4);
        const wxString size = wxString::Format("%d x %d", page.DisplayWidth(), page.DisplayHeight());
        dc.DrawText(size, X + 63 - dc.GetTextExtent(size).x / 2, Y + 4);
        // At most seven stars, centred: difficulty 3 starts at X + 36 and takes three steps of 18,
        // so its middle is X + 63, the card's own.
        for (int k = 0; k < page.difficulty && k < 7; ++k)
            dc.DrawBitmap(star, X + 9 * (7 - page.difficulty) + 18 * k, Y + 184, true);
        if (page.colourCount > 1) {
            dc.SetPen(wxPen(kLight));
            dc.SetBrush(wxBrush(kLight));
            dc.DrawCircle(X + 115, Y + 11, 11);
            dc.SetPen(*wxTRANSPARENT_PEN);
            const int n = page.colourCount;
            for (int k = 0; k < n; ++k) {
                // Angles run clockwise from the top, hence sine for x and minus cosine for y. With
                // two colours the first fills the right half.
                const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
                const wxPoint centre(X + 115, Y + 11);
                std::vector<wxPoint> slice{centre};
                // Nine points along the arc, joined to the centre, stand in for the curve.
                for (int step = 0; step <= 8; ++step) {
                    const double a = a0 + (a1 - a0) * step / 8;
                    slice.emplace_back(int(X + 115 + 11 * std::sin(a)), int(Y + 11 - 11 * std::cos(a)));
                }
                // The page's drawing colours start at index 1, so slice 0 takes colours[1].
                dc.SetBrush(wxBrush(wxColour((unsigned long)page.colours[k + 1])));
                dc.DrawPolygon(int(slice.size()), slice.data());
            }
        }
        const wxBitmap thumb(Assets::ToImage(page.Thumbnail()));
        const int tw = thumb.GetWidth(), th = thumb.GetHeight();
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(X + 62 - tw / 2, Y + 102 - th / 2, tw + 3, th + 3);
        dc.DrawBitmap(thumb, X + 63 - tw / 2, Y + 103 - th / 2, false);
        if (SolutionCheck::PageSolved(page)) DrawSolvedMark(dc, X + 104, Y + 176); // as the count below says
    }
}

void PageCanvas::DrawSolvedMark(wxDC& dc, int x, int y)
{
    // A green disc with a white tick: solved, whatever the card's colours.
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.SetBrush(wxBrush(wxColour(0, 140, 60)));
    dc.DrawCircle(x, y, 11);
    dc.SetPen(wxPen(*wxWHITE, 3));
    dc.DrawLine(x - 6, y, x - 2, y + 5);
    dc.DrawLine(x - 2, y + 5, x + 6, y - 5);
}

void PageCanvas::Select(int index)
{
    // Keys rely on this: a step past either end, such as Up in the first row, leaves the selection
    // where it is.
    if (index < 0 || index >= int(m_issue->pages.size())) return;
    const wxString& title = m_issue->pages[size_t(index)].title;
    wxString tip;
    if (!title.Contains(wxUniChar(0x0402)))
        for (wxUniChar c : title) tip += RussianText::Lower(c);
    // Set before the return below, so that pointing at the card already selected also shows its
    // title.
    SetToolTip(tip);
    if (index == m_selected) return;
    m_selected = index;
    ShowSelected();
    Refresh();
}

void PageCanvas::ShowSelected()
{
    const int firstRow = GetViewStart().y, row = m_selected / Columns();
    if (row < firstRow) Scroll(0, row);
    // Scrolls just far enough to make the row the last one in view: row 5 with two rows visible
    // puts row 4 on top.
    if (row >= firstRow + VisibleRows()) Scroll(0, row - VisibleRows() + 1);
}

void PageCanvas::Choose(int index)
{
    m_dialog->CardChosen(index);
}

void PageCanvas::OnMotion(wxMouseEvent& event)
{
    const wxPoint view = GetViewStart();
    Select(CardIndex(event.GetX(), event.GetY(), view.y, view.x, Columns()));
    // Pointing at the cards takes the focus, so the keys go on from the card under the pointer.
    SetFocus();
}

void PageCanvas::OnButton(wxMouseEvent& event)
{
    const wxPoint view = GetViewStart();
    // CardIndex would give a press right of the last column to the next row, and one in the left
    // or top margin to the first card there; the tests below turn both into -1.
    const int index = CardIndex(event.GetX(), event.GetY(), view.y, view.x, Columns());
    // A press outside any card ends the dialog too, the crossword unchanged.
    Choose(event.GetX() >= 8 && event.GetY() >= 8 && (event.GetX() - 8) / kCardWidth < Columns() ? index : -1);
}

void PageCanvas::OnWheel(wxMouseEvent& event)
{
    const wxPoint view = GetViewStart();
    // One row for each wheel event, whatever its rotation. The event is not skipped, so the
    // default scrolling does not add to it.
    Scroll(view.x, view.y + (event.GetWheelRotation() > 0 ? -1 : 1));
}

void PageCanvas::OnKey(wxKeyEvent& event)
{
    const int last = int(m_issue->pages.size()) - 1;
    switch (event.GetKeyCode()) {
    case WXK_HOME: case WXK_NUMPAD_HOME: Select(0); break;
    case WXK_END: case WXK_NUMPAD_END: Select(last); break;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: Select(m_selected - 1); break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: Select(m_selected + 1); break;
    case WXK_UP: case WXK_NUMPAD_UP: Select(m_selected - Columns()); break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: Select(m_selected + Columns()); break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: Select(m_selected - Columns() * VisibleRows()); break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: Select(m_selected + Columns() * VisibleRows()); break;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: Choose(m_selected); break;
    // While a crossword to edit is being chosen, the dialog's key hook takes Esc first and this
    // line is not reached.
    case WXK_ESCAPE: m_dialog->EndModal(wxID_CANCEL); break;
    default: event.Skip();
    }
}
