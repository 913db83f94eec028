#pragma once
#include <functional>
#include <map>
#include <wx/bmpbndl.h>

// A tool button's face, drawn at the scale the screen asks for when the
// button is first painted at it: the program's window appears without
// waiting for faces nobody sees yet (other tool modes, hover, 2x).
class ToolFace : public wxBitmapBundleImpl {
public:
    using Draw = std::function<wxBitmap(int scale)>;
    static constexpr int kSize = 42;

    static wxBitmapBundle Bundle(Draw draw);
    wxSize GetDefaultSize() const override { return wxSize(kSize, kSize); }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override;
    wxBitmap GetBitmap(const wxSize& size) override;

    // The whole scale that covers `size` (42 x 42 is 1).
    static int ScaleFor(const wxSize& size);

private:
    explicit ToolFace(Draw draw) : m_draw(std::move(draw)) {}
    Draw m_draw;
    std::map<int, wxBitmap> m_drawn;
};
