#pragma once
#include <wx/dc.h>
#include <wx/scrolwin.h>

class NGNumber;
class NGPageDlg;

// The cards of the crosswords of an issue, as many a row as the window is
// wide (four at first), with a picture of the user's board and a mark on
// the solved ones; mouse and keys choose one.
class PageCanvas : public wxScrolledWindow {
public:
    static constexpr int kCardWidth = 138, kCardHeight = 220;

    PageCanvas(NGNumber* issue, NGPageDlg* dialog);

    // Card index under a window point, given the first visible row and column.
    static int CardIndex(int x, int y, int firstRow, int firstColumn, int columns = 4);
    // Cards a row, and whole rows in view, for the window's size now.
    int Columns() const;
    int VisibleRows() const;
    // The scroll range and bars for the window's size (after it changed).
    void Relayout();
    // Scrolled so that the chosen card is in view.
    void ShowSelected();
    // The number badge of a card at (X, Y): the circle, widened into a pill
    // for a number the circle cannot hold.
    static wxRect BadgeRect(int X, int Y, int textWidth);
    void Select(int index);
    int selected() const { return m_selected; }
    void OnKey(wxKeyEvent& event);
    void OnButton(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void Choose(int index);
    static void DrawSolvedMark(wxDC& dc, int x, int y);

    NGNumber* m_issue;
    NGPageDlg* m_dialog;
    int m_selected;
};
