#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Remembers what line deduction made of a line's cells: probing and search
// meet the same line in the same state again and again. Keys are compared
// whole, so a hit is exact; the memory is bounded by clearing when full.
class LineCache {
public:
    explicit LineCache(size_t maxValues = size_t(1) << 22);
    // True when the line was seen with these cells: `cells` then holds the
    // result and `fits` whether any placement fitted.
    bool Find(int line, uint16_t* cells, int n, bool& fits);
    void Store(int line, const uint16_t* before, const uint16_t* after, int n, bool fits);
    void Clear();

private:
    struct Slot {
        uint64_t hash = 0;
        uint32_t offset = 0; // in m_values: the key cells, then the result
        int32_t line = -1;
        uint8_t fits = 0;
    };
    static constexpr size_t kFirstSlots = size_t(1) << 10, kMaxSlots = size_t(1) << 16;
    void Grow();
    static uint64_t Hash(int line, const uint16_t* cells, int n);
    size_t SlotFor(uint64_t hash, int line, const uint16_t* cells, int n) const;

    std::vector<Slot> m_slots;
    std::vector<uint16_t> m_values;
    size_t m_used = 0, m_maxValues;
};
