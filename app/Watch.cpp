#include "app/Watch.h"
#include "app/WatchFace.h"
#include "settings/NGOptions.h"

#include <wx/dcmemory.h>

Watch::Watch(wxWindow* frame, int width)
    : wxStaticBitmap(frame, wxID_ANY, wxBitmap(width, width / 2)), m_timer(frame, 6020), m_width(width),
      m_height(width / 2)
{
    Redraw();
}

long Watch::Elapsed() const
{
    return long(wxDateTime::Now().GetTicks() - m_start);
}

void Watch::Restart()
{
    m_start = wxDateTime::Now().GetTicks();
    m_timer.Start(1000);
    Redraw();
}

void Watch::Redraw()
{
    wxBitmap face(m_width, m_height);
    {
        wxMemoryDC dc(face);
        dc.SetBackground(wxBrush(wxColour(63, 127, 127)));
        dc.Clear();
        if (m_timer.IsRunning() && GetOptions().ShowWatch) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(127, 175, 175)));
            for (const WatchFace::Rect& r : WatchFace::Shapes(Elapsed(), m_width, m_height))
                dc.DrawRectangle(r.x, r.y, r.w, r.h);
        }
    }
    SetBitmap(face);
    Refresh();
}
