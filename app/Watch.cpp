/*
 * Paints the elapsed time into a bitmap, Restart setting the start and Redraw building the picture
 * from WatchFace's rectangles.
 */
#include "app/Watch.h"
#include "app/WatchFace.h"
#include "settings/NGOptions.h"

#include <wx/image.h>

// The timer's owner is the frame, so its ticks go there under id 6020, not to this control.
Watch::Watch(wxWindow* frame, int width)
    : wxStaticBitmap(frame, wxID_ANY, wxBitmap(width, width / 2)), m_timer(frame, 6020), m_width(width),
      m_height(width / 2)
{
    Redraw();
}

long Watch::Elapsed() const
{
    return seconds ? seconds() : long(wxDateTime::Now().GetTicks() - m_start);
}

void Watch::Restart()
{
    m_start = wxDateTime::Now().GetTicks();
    // Started before Redraw, which leaves the face blank while the timer is stopped.
    m_timer.Start(1000);
    Redraw();
}

void Watch::Redraw()
{
    // Plain rectangles: filled in memory, without a device context.
    wxImage face(m_width, m_height, false);
    face.SetRGB(wxRect(0, 0, m_width, m_height), 63, 127, 127);
    if (m_timer.IsRunning() && GetOptions().ShowWatch)
        for (const WatchFace::Rect& r : WatchFace::Shapes(Elapsed(), m_width, m_height))
            face.SetRGB(wxRect(r.x, r.y, r.w, r.h).Intersect(wxRect(0, 0, m_width, m_height)), 127, 175, 175);
    SetBitmap(wxBitmap(face));
    Refresh();
}
