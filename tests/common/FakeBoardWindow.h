/*
 * Stands in for a real window by answering a renderer from plain public fields: a test sets the
 * size, view and held keys, and reads back what SetVirtual stored.
 */
#pragma once
#include <set>

#include "board/BoardWindow.h"

// A window of a given size for renderers drawn into bitmaps.
class FakeBoardWindow : public BoardWindow {
public:
    explicit FakeBoardWindow(wxSize size) : size(size) {}
    wxSize OuterSize() const override { return size; }
    wxSize ClientSize() const override { return size; }
    wxSize VirtualSize() const override { return virtualSize; }
    wxPoint ViewStart() const override { return view; }
    void SetVirtual(const wxSize& s, int rate) override
    {
        virtualSize = s;
        scrollRate = rate;
    }
    int ScreenResolution() const override { return 96; }
    bool KeyHeld(wxKeyCode key) const override { return held.count(key) > 0; }

    // Serves as both outer and client size, so the two never differ here.
    wxSize size;
    wxSize virtualSize;
    wxPoint view;
    int scrollRate = 0;
    std::set<int> held;
};
