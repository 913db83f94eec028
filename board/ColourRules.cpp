/*
 * Derives edge, text and faded colours from a box colour by integer arithmetic on its three
 * components.
 */
#include "board/ColourRules.h"

#include <algorithm>

namespace {

// Pulls a component towards the middle: 0 becomes 84 and 255 becomes 171.
int Fade(int v)
{
    if (v <= 64) return v + 2 * ((128 - v) / 3);
    if (v < 128) return v + 2 * ((160 - v) / 3);
    if (v < 192) return v - 2 * ((v - 96) / 3);
    return v - 2 * ((v - 128) / 3);
}

} // namespace

uint32_t ColourRules::Lighter(uint32_t c)
{
    const int comps[3] = {R(c), G(c), B(c)};
    // A component near the limit can hardly move, so it enlarges the step for the others: (255, 0,
    // 0) gives 64 and becomes (255, 64, 64).
    int amount = 32;
    for (int v : comps) amount += v >= 224 ? 32 : 0;
    return Rgb(std::min(255, comps[0] + amount), std::min(255, comps[1] + amount), std::min(255, comps[2] + amount));
}

uint32_t ColourRules::Darker(uint32_t c)
{
    const int comps[3] = {R(c), G(c), B(c)};
    int amount = 32;
    for (int v : comps) amount += v <= 31 ? 32 : 0;
    return Rgb(std::max(0, comps[0] - amount), std::max(0, comps[1] - amount), std::max(0, comps[2] - amount));
}

uint32_t ColourRules::TextColour(uint32_t& colour, bool faded)
{
    if (!faded) return R(colour) + G(colour) + G(colour) / 2 + B(colour) > 383 ? 0 : Rgb(255, 255, 255);
    colour = Rgb(Fade(R(colour)), Fade(G(colour)), Fade(B(colour)));
    const int above = (R(colour) > 128) + (G(colour) > 128) + (B(colour) > 128);
    return above > 3 - above ? Rgb(95, 95, 95) : Rgb(175, 175, 175);
}

bool ColourRules::IsDark(uint32_t c)
{
    // The exact complement of the test in TextColour that picks black.
    return R(c) + G(c) + G(c) / 2 + B(c) < 384;
}
