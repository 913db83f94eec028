#pragma once
#include <cstdint>
#include <vector>

// A plain image the core can build without a GUI: 3 bytes per pixel (RGB),
// plus one alpha byte per pixel when alpha is used.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha; // empty, or width * height bytes

    RgbImage() = default;
    RgbImage(int w, int h, uint8_t fill = 0) : width(w), height(h), rgb(size_t(w) * h * 3, fill) {}
    uint8_t* Pixel(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
    const uint8_t* Pixel(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};
