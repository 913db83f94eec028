#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures the tests make, written by libpng and libjpeg.
namespace TestPictures {

// rgba: 4 bytes a pixel, row by row. Interlaced PNGs are written with
// Adam7; `sixteenBits` writes 16 bits a channel.
std::string Png(int width, int height, const std::vector<uint8_t>& rgba, bool interlaced = false,
                bool sixteenBits = false);
// rgb: 3 bytes a pixel. `scans` > 0 writes a progressive file of about
// that many scans (one coefficient band a scan), else a baseline one.
std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95, int scans = 0);
// A 24-bit BMP as Windows Paint writes it.
std::string Bmp(int width, int height, const std::vector<uint8_t>& rgb);
bool WriteFile(const std::string& path, const std::string& bytes);

} // namespace TestPictures
