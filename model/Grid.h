/*
 * Holds a fixed-size block of cells that starts as zeros, with unchecked access through At and
 * checked reading through Get.
 */
#pragma once
#include <cstdint>
#include <vector>

// A grid of signed bytes stored column by column.
class Grid {
public:
    Grid() = default;
    Grid(int width, int height) : m_width(width), m_height(height), m_cells(size_t(width) * height, 0) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // The caller keeps x and y in range. With height 10, cell (2, 3) is element 23.
    int8_t At(int x, int y) const { return m_cells[size_t(x) * m_height + y]; }
    int8_t& At(int x, int y) { return m_cells[size_t(x) * m_height + y]; }
    int8_t Get(int x, int y) const { return Contains(x, y) ? At(x, y) : 0; }
    bool operator==(const Grid&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<int8_t> m_cells;
};
