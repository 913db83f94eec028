#pragma once
#include <map>

#include "board/DrawBase.h"

// The renderer of an ordinary crossword: grid in groups of five, clue areas,
// rulers, crosses, provisional marks, stroke preview, contest labels, the
// corner strips and the hints after each stroke.
class NGDraw : public DrawBase {
public:
    NGDraw(NGPage& page, const wxString& caption, BoardWindow& window);
    ~NGDraw() override;

    wxPoint HitCell(int px, int py) const override { return DrawBase::HitCell(px, py); }
    void Layout() override;
    wxSize TotalSize() const override;
    int Check() const override;
    int8_t AnchorValue() const override;
    void SetColour(int k) override;
    void ColourKey(int code) override;
    void StepColour(bool forward) override;
    void SetMarksMode(bool on) override { m_marksMode = on; }
    bool IsMarksMode() const override { return m_marksMode; }
    void AcceptMarks() override;
    void DropMarks() override;
    void Hint(const CellRect& rect) override;
    void ClearAll() override;
    bool Undo() override;
    bool Redo() override;
    void PrintBoard(wxDC&, int, int, int) override {}
    CellRect ApplyStroke(int8_t value) override;
    void ClickClue(int area) override;
    void DrawCells(wxDC& dc, const wxRect& visible) override;
    void DrawStroke(wxDC& dc) override;
    void DrawGrid(wxDC& dc) override;
    void Paint(wxDC& dc, const wxRect& visible) override;
    int HitArea(int x, int y) const override;

    void BuildClueImages();
    int RowDepth() const { return TotalSize().x - W(); }
    int ColumnDepth() const { return TotalSize().y - H(); }
    const std::map<uint16_t, uint8_t>& provisionalMarks() const { return m_marks; }

protected:
    bool HasGroups() const override { return true; }
    std::vector<wxRect> UncoveredInside() const override;

private:
    void BuildBoardImage();
    wxRect BoardImageRect() const;
    void DrawCell(wxDC& dc, int x, int y, bool lit);
    void DrawCross(wxDC& dc, int x, int y, bool lit);
    void BuildRulers();
    void BuildCrosses();
    void DrawMarks(wxDC& dc);
    void DrawCrosses(wxDC& dc, const wxRect& visible);
    void DrawContestLabels(wxDC& dc);
    void DrawCorner(wxDC& dc);
    wxBitmap BuildStrip(int side, int line, int length, uint32_t runColour, bool horizontal);
    wxBitmap MakeStrip(int side, int line, int length, uint32_t runColour, bool horizontal);
    void Circle(wxDC& dc, int x, int y, const wxColour& fill);
    int8_t ValueAt(int x, int y) const; // provisional mark when there is one
    int LineLength(int side, int line, int at) const;
    uint8_t ClueByte(const ClueLine& line, const ClueNumber& n) const;
    int CellInset(int i) const { return i % 5 == 0 ? 2 : 1; }

    wxBitmap m_rulers[2];
    wxBitmap m_clues[2];
    wxBitmap m_cross, m_crossLit;
    // The board's inside (clue areas, cells, crosses, grid lines) drawn once
    // per change and blitted on every paint.
    wxBitmap m_boardImage;
    // The last corner strip of each direction and what it was built from.
    struct StripCache {
        std::vector<long> key;
        wxBitmap bitmap;
    } m_strips[2];
    uint64_t m_boardRevision = 0;
    bool m_boardValid = false;
    bool m_marksMode = false;
    std::map<uint16_t, uint8_t> m_marks;
};
