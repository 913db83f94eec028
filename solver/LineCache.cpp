#include "solver/LineCache.h"

#include <algorithm>
#include <cstring>

// A small table to start with: a solver is made for every check of a
// small crossword (the generator makes hundreds), and clearing a full-size
// table cost more than the solve.
LineCache::LineCache(size_t maxValues) : m_slots(kFirstSlots), m_maxValues(maxValues) {}

void LineCache::Grow()
{
    std::vector<Slot> slots(m_slots.size() * 2);
    const size_t mask = slots.size() - 1;
    for (const Slot& s : m_slots) {
        if (s.hash == 0) continue;
        size_t at = size_t(s.hash) & mask;
        while (slots[at].hash != 0) at = (at + 1) & mask;
        slots[at] = s;
    }
    m_slots = std::move(slots);
}

void LineCache::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_values.clear();
    m_used = 0;
}

uint64_t LineCache::Hash(int line, const uint16_t* cells, int n)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(line);
    for (int i = 0; i < n; ++i) {
        h = (h ^ cells[i]) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h | 1; // 0 marks a free slot
}

// The slot holding the key, or the free slot where it would go.
size_t LineCache::SlotFor(uint64_t hash, int line, const uint16_t* cells, int n) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = size_t(hash) & mask;; at = (at + 1) & mask) {
        const Slot& s = m_slots[at];
        if (s.hash == 0) return at;
        if (s.hash == hash && s.line == line && std::memcmp(&m_values[s.offset], cells, size_t(n) * 2) == 0)
            return at;
    }
}

bool LineCache::Find(int line, uint16_t* cells, int n, bool& fits)
{
    const Slot& s = m_slots[SlotFor(Hash(line, cells, n), line, cells, n)];
    if (s.hash == 0) return false;
    fits = s.fits;
    if (fits) std::memcpy(cells, &m_values[s.offset + size_t(n)], size_t(n) * 2);
    return true;
}

void LineCache::Store(int line, const uint16_t* before, const uint16_t* after, int n, bool fits)
{
    if (2 * (m_used + 1) > m_slots.size() && m_slots.size() < kMaxSlots) Grow();
    if (m_values.size() + 2 * size_t(n) > m_maxValues || 2 * (m_used + 1) > m_slots.size()) Clear();
    const uint64_t hash = Hash(line, before, n);
    Slot& s = m_slots[SlotFor(hash, line, before, n)];
    if (s.hash != 0) return;
    s = {hash, uint32_t(m_values.size()), line, uint8_t(fits)};
    m_values.insert(m_values.end(), before, before + n);
    m_values.insert(m_values.end(), after, after + n);
    ++m_used;
}
