#pragma once
#include <wx/statbmp.h>
#include <functional>
#include <wx/timer.h>

// The stopwatch under the tool buttons: minutes and seconds spent on the
// crossword (as `seconds` tells, else since it was opened), in
// seven-segment digits.
class Watch : public wxStaticBitmap {
public:
    Watch(wxWindow* frame, int width);
    void Restart();
    void Redraw();
    wxTimer& timer() { return m_timer; }
    long Elapsed() const;
    std::function<long()> seconds;

private:
    wxTimer m_timer;
    long long m_start = 0;
    int m_width, m_height;
};
