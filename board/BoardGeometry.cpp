#include "board/BoardGeometry.h"

#include <algorithm>
#include <cstdlib>

int BoardGeometry::HitAxis(int p, int cellSize, bool groups)
{
    if (cellSize <= 0) return 0;
    // Left of or above the grid lie the clue slots, all of one cell size:
    // the floor of the division. (Lowering by a whole cell size before a
    // truncating division would put each slot's first pixel in the slot
    // before it.)
    if (p < 0) return -((-p + cellSize - 1) / cellSize);
    if (!groups) return p / cellSize;
    const int g = 5 * cellSize + 1;
    return 5 * (p / g) + (p - (p / g) * g) / cellSize;
}

BoardGeometry::Figures BoardGeometry::Layout(int W, int H, int Wt, int Ht, int cw, int ch, int fixed, bool groups)
{
    Figures f;
    f.cellSize = fixed != 0 ? fixed : std::min((cw - W / 5 - 18) / std::max(Wt, 1), (ch - H / 5 - 78) / std::max(Ht, 1));
    // A window smaller than the fixed margins leaves no room for a cell: the
    // board is then laid out with cells of size 0.
    f.cellSize = std::clamp(f.cellSize, 0, MaxCellSize(W, H, Wt, Ht, groups));
    const int cs = f.cellSize;
    f.gridWidth = CellPos(W, cs, groups);
    f.gridHeight = CellPos(H, cs, groups);
    f.rowAreaWidth = (Wt - W) * cs;
    f.columnAreaHeight = (Ht - H) * cs;
    const int halfW = (cw - f.rowAreaWidth - f.gridWidth - 18) / 2;
    f.left = halfW < -4 ? 0 : halfW + 4;
    const int halfH = (ch - f.columnAreaHeight - f.gridHeight - 78) / 2;
    f.top = halfH < -62 ? 0 : halfH + 62;
    f.gridX = f.rowAreaWidth + f.left;
    f.gridY = f.columnAreaHeight + f.top;
    f.virtualWidth = f.rowAreaWidth + f.gridWidth + 21;
    f.virtualHeight = f.columnAreaHeight + f.gridHeight + cs + 78;
    return f;
}

int BoardGeometry::MaxCellSize(int W, int H, int Wt, int Ht, bool groups)
{
    auto pixels = [&](int64_t s) {
        return (std::max(Wt, 1) * s + (groups ? W / 5 : 0) + 21) * (std::max(Ht, 1) * s + (groups ? H / 5 : 0) + s + 78);
    };
    int s = kMaxCellSize;
    while (s > 1 && pixels(s) > kImagePixels) --s;
    return s;
}

int BoardGeometry::FitCell(bool vertical, int W, int H, int Wt, int Ht, int cw, int ch)
{
    return vertical ? (ch - H / 5 - 78) / std::max(Ht, 1) : (cw - W / 5 - 28) / std::max(Wt, 1);
}

CellRect BoardGeometry::StrokeRect(std::pair<int, int> anchor, std::pair<int, int> cursor, bool shift, int W, int H)
{
    auto [ax, ay] = anchor;
    auto [qx, qy] = cursor;
    if (!shift) {
        if (std::abs(qy - ay) < std::abs(qx - ax))
            qy = ay;
        else
            qx = ax;
    }
    int x0 = std::max(std::min(ax, qx), 0), y0 = std::max(std::min(ay, qy), 0);
    int x1 = std::min(std::max(ax, qx) + 1, W), y1 = std::min(std::max(ay, qy) + 1, H);
    CellRect r;
    if (x1 > x0 && y1 > y0) r = {x0, y0, x1 - x0, y1 - y0};
    return r;
}

void BoardGeometry::ExtendPath(std::vector<std::pair<int, int>>& path, int x, int y)
{
    if (path.empty()) {
        path.emplace_back(x, y);
        return;
    }
    auto [cx, cy] = path.back();
    while (cx != x) path.emplace_back(cx += (x > cx ? 1 : -1), cy);
    while (cy != y) path.emplace_back(cx, cy += (y > cy ? 1 : -1));
    for (size_t i = path.size(); i-- > 1;) {
        auto earlier = std::find(path.begin(), path.begin() + i, path[i]);
        if (earlier != path.begin() + i) {
            path.erase(earlier, path.begin() + i);
            break;
        }
    }
}

int BoardGeometry::RunLength(const std::vector<int>& line, int at, int v)
{
    if (at < 0 || at >= int(line.size())) return 0;
    int n = 1;
    for (int i = at - 1; i >= 0 && line[i] == v; --i) ++n;
    for (int i = at + 1; i < int(line.size()) && line[i] == v; ++i) ++n;
    return n;
}

int BoardGeometry::StrokeRunLength(const std::vector<int>& line, int from, int to, int v)
{
    if (from > to) std::swap(from, to);
    int n = to - from + 1;
    for (int i = from - 1; i >= 0 && line[i] == v; --i) ++n;
    for (int i = to + 1; i < int(line.size()) && line[i] == v; ++i) ++n;
    return n;
}

BoardGeometry::Strip BoardGeometry::RowStrip(int cellX, int cellY, int cellSize, int width, int viewX, int viewY,
                                             int windowHeight, int pods, int frame)
{
    Strip s{cellX - width, cellY + 2 * cellSize};
    s.x = std::max(s.x, viewX);
    s.y = std::min(s.y, viewY + windowHeight - int(1.5 * pods + 2 * frame));
    return s;
}

BoardGeometry::Strip BoardGeometry::ColumnStrip(int cellX, int cellY, int cellSize, int height, int viewX, int viewY,
                                                int windowWidth, int pods, int frame)
{
    Strip s{cellX + 2 * cellSize, cellY - height};
    s.y = std::max(s.y, viewY);
    s.x = std::min(s.x, viewX + windowWidth - int(1.5 * pods + 2 * frame));
    return s;
}
