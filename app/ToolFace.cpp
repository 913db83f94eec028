/*
 * Serves a button picture at whatever size is asked, drawing each whole scale once and keeping it
 * in a map.
 */
#include "app/ToolFace.h"

#include <algorithm>
#include <cmath>

wxBitmapBundle ToolFace::Bundle(Draw draw)
{
    return wxBitmapBundle::FromImpl(new ToolFace(std::move(draw)));
}

int ToolFace::ScaleFor(const wxSize& size)
{
    // Rounds the longer side up: 42 pixels give 83 / 42 = 1, 43 give 84 / 42 = 2; an unset size of
    // -1 is raised to 1.
    return std::max(1, (std::max(size.x, size.y) + kSize - 1) / kSize);
}

wxSize ToolFace::GetPreferredBitmapSizeAtScale(double scale) const
{
    const int s = std::max(1, int(std::lround(scale)));
    return wxSize(kSize * s, kSize * s);
}

wxBitmap ToolFace::GetBitmap(const wxSize& size)
{
    const int s = ScaleFor(size);
    auto it = m_drawn.find(s);
    if (it == m_drawn.end()) it = m_drawn.emplace(s, m_draw(s)).first;
    if (it->second.GetSize() == size || !size.IsFullySpecified()) return it->second;
    // A size between whole scales: the next larger face, brought down.
    return wxBitmap(it->second.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
}
