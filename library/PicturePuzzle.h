#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

#include "base/LongWork.h"

// A crossword from a picture: the picture (PNG, JPEG or GIF, known by its
// content) read by the system's decoders within bounds, laid on a grid cell by cell (each cell the average of the
// pixels it covers, transparent parts taken as white paper), then black and
// white by a brightness threshold or 2 to 15 colours found by k-means.
class PicturePuzzle {
public:
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb; // 3 bytes a pixel, row by row
    };
    struct Grid {
        int width = 0, height = 0;
        std::vector<uint8_t> cells;   // row by row: 0 empty, else the colour 1..n
        std::vector<uint32_t> colours; // colour k + 1 as R + 256 G + 65536 B
    };

    static constexpr size_t kMaxFileSize = size_t(32) << 20;
    static constexpr int64_t kMaxPixels = int64_t(50) << 20;
    // What reading one picture may take, the picture itself included.
    static constexpr size_t kMemoryBudget = size_t(256) << 20;
    static constexpr int kMaxSide = 255;
    static constexpr int kMaxColours = 15;

    // False with the reason (in Russian) for anything that is not a picture
    // of those kinds, is cut short or damaged, or is too large; with no
    // reason when the control was cancelled. Reports how far it is.
    static bool Decode(const std::string& bytes, Image& image, wxString& why, LongWork::Control& control);
    static bool Decode(const std::string& bytes, Image& image, wxString& why);
    // The picture file read as an outside file (a regular file of at most
    // kMaxFileSize bytes), then decoded.
    static bool Load(const wxString& path, Image& image, wxString& why, LongWork::Control& control);
    // Whether a picture of this size is within the limits.
    static bool Fits(int64_t width, int64_t height);
    // How a decoder's reading ended, and the reader's words for it (empty
    // when cancelled); `kind` is "PNG", "JPEG" or "GIF".
    enum class Stop { None, Truncated, Damaged, TooLarge, NeedsMemory, TooManyScans, Cancelled };
    static wxString Refusal(Stop stop, const char* kind);
    // colours 1: black and white, a cell filled when darker than
    // `threshold` (0–255); 2 to 15: that many colours beside the paper.
    static bool Make(const Image& image, int width, int height, int colours, int threshold, Grid& grid,
                     wxString& why);
    // The grid size that keeps the picture's proportions with the longer
    // side `longest` cells.
    static void Proportional(const Image& image, int longest, int& width, int& height);
};
