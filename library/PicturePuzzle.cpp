/*
 * Turns picture files into crossword grids in two separate stages. Load and Decode check the size,
 * choose a reader by the first bytes and fill an Image; Make averages that image into cells and
 * then either compares brightness with a threshold or groups the cells by colour. Nothing is kept
 * between calls, so the same Image can go through Make again with other settings. Fits and Refusal
 * give the format readers common limits and wording.
 */
#include "library/PicturePuzzle.h"
#include "base/RussianText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/OutsideFile.h"
#include "library/GifPicture.h"
#include "library/JpegPicture.h"
#include "library/PngPicture.h"

namespace {

using Rgb = std::array<double, 3>;

// A squared distance, enough for comparing. It is 0 only for equal colours, which Centres uses to
// see that no new colour is left.
double Distance(const Rgb& a, const Rgb& b)
{
    // Weighted as the eye weighs the channels.
    const double r = a[0] - b[0], g = a[1] - b[1], bl = a[2] - b[2];
    return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

// The weights add up to 1, so the result stays within 0 to 255, the scale of the threshold: pure
// green gives about 150, pure blue about 29.
double Brightness(const Rgb& c)
{
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// The average colour of each cell over the pixels it covers (partly covered
// pixels by their share).
std::vector<Rgb> Cells(const PicturePuzzle::Image& image, int width, int height)
{
    std::vector<Rgb> cells(size_t(width) * height, Rgb{0, 0, 0});
    // Picture pixels per cell, often not whole. With 5 pixels over 2 cells sx is 2.5: cell 0 takes
    // pixels 0 and 1 whole and half of pixel 2, cell 1 the other half and the rest. With fewer
    // pixels than cells, a cell may lie inside one pixel and takes its colour.
    const double sx = double(image.width) / width, sy = double(image.height) / height;
    for (int cy = 0; cy < height; ++cy) {
        const double y0 = cy * sy, y1 = (cy + 1) * sy;
        for (int cx = 0; cx < width; ++cx) {
            const double x0 = cx * sx, x1 = (cx + 1) * sx;
            Rgb sum{0, 0, 0};
            double weight = 0;
            // The upper bound is cut to the picture, since rounding may carry the last cell's edge
            // slightly past it.
            for (int py = int(y0); py < std::min(int(std::ceil(y1)), image.height); ++py) {
                const double wy = std::min(y1, py + 1.0) - std::max(y0, double(py));
                for (int px = int(x0); px < std::min(int(std::ceil(x1)), image.width); ++px) {
                    const double w = wy * (std::min(x1, px + 1.0) - std::max(x0, double(px)));
                    if (w <= 0) continue;
                    const uint8_t* p = &image.rgb[(size_t(py) * image.width + px) * 3];
                    for (int k = 0; k < 3; ++k) sum[k] += w * p[k];
                    weight += w;
                }
            }
            Rgb& out = cells[size_t(cy) * width + cx];
            for (int k = 0; k < 3; ++k) out[k] = weight > 0 ? sum[k] / weight : 255;
        }
    }
    return cells;
}

// k-means from the farthest-first seeds (the lightest colour first, so the
// paper is always a centre); a fixed number of rounds.
std::vector<Rgb> Centres(const std::vector<Rgb>& cells, int k, std::vector<int>& label)
{
    std::vector<Rgb> centres;
    // Needs at least one cell; Make ensures it by refusing sizes below 1.
    size_t first = 0;
    for (size_t i = 1; i < cells.size(); ++i)
        if (Brightness(cells[i]) > Brightness(cells[first])) first = i;
    centres.push_back(cells[first]);
    // Each cell's distance to its nearest centre so far. Only the newest centre is compared in
    // each pass, because the earlier ones are already counted in.
    std::vector<double> nearest(cells.size(), 1e300);
    while (int(centres.size()) < k) {
        size_t far = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            nearest[i] = std::min(nearest[i], Distance(cells[i], centres.back()));
            if (nearest[i] > nearest[far]) far = i;
        }
        // The result may thus hold fewer than k centres: a picture of two flat colours whose cells
        // do not mix them gives 2 even when 4 are asked for. Callers must go by the returned size.
        if (nearest[far] <= 0) break; // fewer distinct colours than asked
        centres.push_back(cells[far]);
    }
    label.assign(cells.size(), 0);
    for (int round = 0; round < 20; ++round) {
        bool moved = false;
        for (size_t i = 0; i < cells.size(); ++i) {
            int best = 0;
            // On a tie the lower index stays, so labels do not swing between equal centres.
            for (int c = 1; c < int(centres.size()); ++c)
                if (Distance(cells[i], centres[c]) < Distance(cells[i], centres[best])) best = c;
            moved |= best != label[i];
            label[i] = best;
        }
        std::vector<Rgb> sum(centres.size(), Rgb{0, 0, 0});
        std::vector<int> count(centres.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            for (int q = 0; q < 3; ++q) sum[label[i]][q] += cells[i][q];
            ++count[label[i]];
        }
        // A centre that no cell chose keeps its place, which also avoids dividing by zero.
        for (size_t c = 0; c < centres.size(); ++c)
            if (count[c])
                for (int q = 0; q < 3; ++q) centres[c][q] = sum[c][q] / count[c];
        // Labels start at 0, so an unmoved first round proves nothing yet; from the second round
        // on it means the grouping has settled.
        if (!moved && round > 0) break;
    }
    return centres;
}

// Red goes to the low byte: (255, 128, 0) becomes 0x0080FF.
uint32_t Stored(const Rgb& c)
{
    auto q = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return q(c[0]) | q(c[1]) << 8 | q(c[2]) << 16;
}

} // namespace

// The product is taken in 64 bits, so large sides from a file header cannot overflow an int. The
// limit is 52,428,800 pixels: 8000 x 6000 fits, 8000 x 7000 does not.
bool PicturePuzzle::Fits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

wxString PicturePuzzle::Refusal(Stop stop, const char* kind)
{
    switch (stop) {
    case Stop::Cancelled: return wxString();
    case Stop::Truncated: return Ru("файл рисунка ") + kind + Ru(" обрезан");
    case Stop::TooLarge: return Ru("рисунок слишком велик (больше 50 мегапикселей)");
    case Stop::NeedsMemory: return wxString::Format(Ru("рисунку нужно больше %d МБ памяти"), int(kMemoryBudget >> 20));
    case Stop::TooManyScans:
        return wxString::Format(Ru("в рисунке JPEG больше %d проходов — такой файл читался бы минуты"),
                                JpegPicture::kMaxScans);
    case Stop::None: // a failure no step named
    case Stop::Damaged: break;
    }
    return Ru("рисунок ") + kind + Ru(" повреждён");
}

bool PicturePuzzle::Decode(const std::string& bytes, Image& image, wxString& why)
{
    LongWork::Control control;
    return Decode(bytes, image, why, control);
}

bool PicturePuzzle::Decode(const std::string& bytes, Image& image, wxString& why, LongWork::Control& control)
{
    // Cleared first, so a file refused here does not leave the previous picture in place.
    image = Image();
    if (bytes.size() > kMaxFileSize) {
        why = Ru("файл рисунка больше 32 МБ");
        return false;
    }
    // Known by what the file holds, whatever its name says.
    auto starts = [&bytes](const char* magic) { return bytes.compare(0, std::strlen(magic), magic) == 0; };
    // A file shorter than a signature just compares unequal. The signatures hold no zero byte, so
    // strlen measures them whole.
    if (starts("\x89PNG\r\n\x1a\n")) return PngPicture::Read(bytes, image, why, control);
    if (starts("\xff\xd8\xff")) return JpegPicture::Read(bytes, image, why, control);
    if (starts("GIF87a") || starts("GIF89a")) return GifPicture::Read(bytes, image, why, control);
    why = starts("BM") ? Ru("рисунки BMP программа не читает: сохраните рисунок как PNG")
                       : Ru("это не рисунок PNG, JPEG или GIF");
    return false;
}

bool PicturePuzzle::Load(const wxString& path, Image& image, wxString& why, LongWork::Control& control)
{
    std::string bytes;
    if (!OutsideFile::Read(path, kMaxFileSize, bytes, why)) return false;
    return Decode(bytes, image, why, control);
}

void PicturePuzzle::Proportional(const Image& image, int longest, int& width, int& height)
{
    // A 640 x 480 picture with longest 30 gives 30 x 23 (22.5 rounded up). A 1000 x 10 strip would
    // get height 0, so the short side is raised to 1.
    longest = std::clamp(longest, 1, kMaxSide);
    if (image.width >= image.height) {
        width = longest;
        height = std::clamp(int(std::lround(double(longest) * image.height / std::max(image.width, 1))), 1, kMaxSide);
    } else {
        height = longest;
        width = std::clamp(int(std::lround(double(longest) * image.width / std::max(image.height, 1))), 1, kMaxSide);
    }
}

bool PicturePuzzle::Make(const Image& image, int width, int height, int colours, int threshold, Grid& grid,
                         wxString& why)
{
    // The checks come before the grid is touched: after a refusal the caller still has its old
    // grid, which PictureDlg relies on.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        why = Ru("размеры сетки должны быть от 1 до 255");
        return false;
    }
    if (colours < 1 || colours > kMaxColours) {
        why = Ru("цветов может быть от 1 до 15");
        return false;
    }
    // Cells indexes the pixels by width and height alone, so the buffer must match them exactly.
    if (image.width < 1 || image.height < 1 || image.rgb.size() != size_t(image.width) * image.height * 3) {
        why = Ru("рисунок пуст");
        return false;
    }
    const std::vector<Rgb> cells = Cells(image, width, height);
    grid.width = width;
    grid.height = height;
    grid.cells.assign(cells.size(), 0);
    grid.colours.clear();
    if (colours == 1) {
        // Strictly darker: at threshold 128 a cell of brightness 128 stays empty. The comparison
        // gives 1 for filled, the number of the one colour.
        for (size_t i = 0; i < cells.size(); ++i) grid.cells[i] = Brightness(cells[i]) < threshold;
        grid.colours.push_back(0); // black
        return true;
    }
    std::vector<int> label;
    // One centre more than the colours asked for, since the paper takes one.
    const std::vector<Rgb> centres = Centres(cells, colours + 1, label);
    // Centre 0 is the lightest: the paper. The others by darkness, darkest first.
    std::vector<int> order;
    for (int c = 1; c < int(centres.size()); ++c) order.push_back(c);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return Brightness(centres[a]) < Brightness(centres[b]); });
    // Maps a centre to its colour number; entry 0 stays 0, so paper cells are empty. If centre 1
    // has brightness 200 and centre 2 has 40, the order is 2, 1 and the map becomes 0, 2, 1.
    std::vector<int> colourOf(centres.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        colourOf[order[k]] = int(k + 1);
        uint32_t stored = Stored(centres[order[k]]);
        if (stored == 0xFFFFFF) stored = 0xFEFEFE; // white is the paper in the files
        grid.colours.push_back(stored);
    }
    for (size_t i = 0; i < cells.size(); ++i) grid.cells[i] = uint8_t(colourOf[label[i]]);
    return true;
}
