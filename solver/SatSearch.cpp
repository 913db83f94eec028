#include "solver/SatSearch.h"

#include <array>
#include <cadical.hpp>

namespace {

// One line's automaton: states with a transition per cell value (-1 none).
struct Chain {
    std::vector<std::array<int, 16>> next;
    std::vector<uint8_t> accepting;
    int start = 0;
};

Chain Build(const PuzzleClues::Line& blocks)
{
    const int k = int(blocks.size());
    Chain chain;
    auto add = [&] {
        std::array<int, 16> none;
        none.fill(-1);
        chain.next.push_back(none);
        chain.accepting.push_back(0);
        return int(chain.next.size()) - 1;
    };
    // E[b]: b blocks done, the last cell empty (or none); F[b]: block b − 1
    // just ended; inner[b]: the states inside block b (a hidden block has one).
    std::vector<int> E(k + 1), F(k + 1, -1);
    std::vector<std::vector<int>> inner(k);
    for (int b = 0; b <= k; ++b) E[b] = add();
    for (int b = 1; b <= k; ++b) F[b] = add();
    for (int b = 0; b < k; ++b) {
        const int cells = blocks[b].hidden ? 1 : blocks[b].length - 1;
        for (int t = 0; t < cells; ++t) inner[b].push_back(add());
    }
    chain.start = E[0];
    chain.accepting[E[k]] = 1;
    if (k > 0) chain.accepting[F[k]] = 1;
    // Where the first cell of block b leads.
    auto first = [&](int b) {
        if (blocks[b].hidden || blocks[b].length > 1) return inner[b][0];
        return F[b + 1];
    };
    for (int b = 0; b <= k; ++b) {
        chain.next[E[b]][0] = E[b];
        if (b < k) chain.next[E[b]][blocks[b].colour] = first(b);
        if (b >= 1) {
            chain.next[F[b]][0] = E[b];
            if (b < k && blocks[b].colour != blocks[b - 1].colour) chain.next[F[b]][blocks[b].colour] = first(b);
        }
    }
    for (int b = 0; b < k; ++b) {
        const int c = blocks[b].colour;
        if (blocks[b].hidden) {
            // Inside a hidden block: it goes on, or ends as block b + 1's F state would.
            const int h = inner[b][0];
            chain.next[h] = chain.next[F[b + 1]];
            chain.next[h][c] = h;
            chain.accepting[h] = b == k - 1;
            continue;
        }
        for (size_t t = 0; t < inner[b].size(); ++t)
            chain.next[inner[b][t]][c] = t + 1 < inner[b].size() ? inner[b][t + 1] : F[b + 1];
    }
    return chain;
}

class Stop : public CaDiCaL::Terminator {
public:
    Stop(const std::function<bool()>& stopped, const std::function<void()>& tick) : m_stopped(stopped), m_tick(tick) {}
    bool terminate() override
    {
        if (m_tick && (++m_calls & 1023) == 0) m_tick();
        return m_stopped();
    }

private:
    const std::function<bool()>& m_stopped;
    const std::function<void()>& m_tick;
    uint64_t m_calls = 0;
};

class Encoder {
public:
    // Stops between lines once `stopped` says so; `complete` then is false.
    Encoder(CaDiCaL::Solver& sat, const PuzzleClues& clues, const std::vector<uint16_t>& cells,
            const std::function<bool()>& stopped)
        : m_sat(sat), m_w(clues.width), m_h(clues.height), m_cells(cells)
    {
        m_value.assign(cells.size() * 16, 0);
        for (size_t cell = 0; cell < cells.size(); ++cell) Cell(cell);
        for (int y = 0; y < m_h; ++y) {
            if (stopped()) return;
            AnyLine(clues.rows[y], size_t(y) * m_w, 1, m_w);
        }
        for (int x = 0; x < m_w; ++x) {
            if (stopped()) return;
            AnyLine(clues.columns[x], size_t(x), size_t(m_w), m_h);
        }
        complete = true;
    }

    bool complete = false;

    // The value of every cell in the model the solver found.
    std::vector<uint8_t> Picture() const
    {
        std::vector<uint8_t> picture(m_cells.size(), 0);
        for (size_t cell = 0; cell < m_cells.size(); ++cell)
            for (int v = 0; v < 16; ++v)
                if (m_value[cell * 16 + v] && m_sat.val(m_value[cell * 16 + v]) > 0) picture[cell] = uint8_t(v);
        return picture;
    }

    // A clause that this picture no longer satisfies.
    void Exclude(const std::vector<uint8_t>& picture)
    {
        for (size_t cell = 0; cell < m_cells.size(); ++cell)
            if (__builtin_popcount(m_cells[cell]) > 1) m_sat.add(-m_value[cell * 16 + picture[cell]]);
        m_sat.add(0);
    }

private:
    int Fresh() { return ++m_vars; }

    void AnyLine(const PuzzleClues::Line& blocks, size_t first, size_t step, int n)
    {
        for (const PuzzleClues::Block& b : blocks)
            if (b.hidden) return Line(blocks, first, step, n);
        OrderLine(blocks, first, step, n);
    }

    // A literal that may be a constant: 0 false, kTrue true.
    static constexpr int kTrue = 1 << 30;
    // Adds the clause unless a literal in it is true; false literals drop out.
    void Add(std::initializer_list<int> lits)
    {
        for (int lit : lits)
            if (lit == kTrue) return;
        for (int lit : lits)
            if (lit != 0) m_sat.add(lit);
        m_sat.add(0);
    }
    static int Not(int lit) { return lit == kTrue ? 0 : lit == 0 ? kTrue : -lit; }

    // A line of blocks of known lengths by the order of their starts: a
    // variable "block b starts at p or before" for each place between its
    // earliest and its latest start. The order of the blocks and the cells
    // they cover follow in short clauses that unit propagation reads well.
    void OrderLine(const PuzzleClues::Line& blocks, size_t first, size_t step, int n)
    {
        const int k = int(blocks.size());
        if (k == 0) {
            for (int i = 0; i < n; ++i) {
                const size_t cell = first + i * step;
                if (!m_value[cell * 16]) return m_sat.add(0);
                m_sat.add(m_value[cell * 16]);
                m_sat.add(0);
            }
            return;
        }
        std::vector<int> gap(blocks.size(), 0), lo(blocks.size()), hi(blocks.size());
        for (int b = 1; b < k; ++b) gap[b] = blocks[b].colour == blocks[b - 1].colour;
        for (int b = 0, at = 0; b < k; ++b) {
            at += gap[b];
            lo[b] = at;
            at += blocks[b].length;
        }
        for (int b = k - 1, at = n; b >= 0; --b) {
            at -= blocks[b].length;
            hi[b] = at;
            at -= b > 0 ? gap[b] : 0;
        }
        for (int b = 0; b < k; ++b)
            if (lo[b] > hi[b]) return m_sat.add(0); // the blocks do not fit
        std::vector<std::vector<int>> order(blocks.size());
        for (int b = 0; b < k; ++b) {
            order[b].resize(size_t(hi[b] - lo[b]));
            for (int& v : order[b]) v = Fresh();
        }
        auto O = [&](int b, int p) {
            if (p < lo[b]) return 0;
            if (p >= hi[b]) return kTrue;
            return order[b][size_t(p - lo[b])];
        };
        for (int b = 0; b < k; ++b) {
            for (int p = lo[b]; p + 1 < hi[b]; ++p) Add({Not(O(b, p)), O(b, p + 1)});
            if (b + 1 < k)
                for (int p = lo[b + 1]; p <= hi[b + 1]; ++p)
                    Add({Not(O(b + 1, p)), O(b, p - blocks[b].length - gap[b + 1])});
        }
        // covers[c][i]: the blocks of colour c that may cover cell i.
        std::vector<std::vector<int>> covers(size_t(n) * 16);
        for (int b = 0; b < k; ++b) {
            const int len = blocks[b].length, c = blocks[b].colour;
            for (int x = lo[b]; x < hi[b] + len; ++x) {
                const int at = O(b, x), before = O(b, x - len);
                const int value = m_value[(first + x * step) * 16 + c];
                const int y = Fresh();
                Add({-y, at});
                Add({-y, Not(before)});
                Add({y, Not(at), before});
                Add({-y, value});
                covers[size_t(x) * 16 + c].push_back(y);
            }
        }
        for (int i = 0; i < n; ++i)
            for (int c = 1; c < 16; ++c) {
                const int value = m_value[(first + i * step) * 16 + c];
                if (!value) continue;
                m_sat.add(-value);
                for (int y : covers[size_t(i) * 16 + c]) m_sat.add(y);
                m_sat.add(0);
            }
    }

    // Exactly one of the values the cell may take.
    void Cell(size_t cell)
    {
        std::vector<int> lits;
        for (int v = 0; v < 16; ++v)
            if (m_cells[cell] >> v & 1) lits.push_back(m_value[cell * 16 + v] = Fresh());
        for (int lit : lits) m_sat.add(lit);
        m_sat.add(0);
        for (size_t a = 0; a < lits.size(); ++a)
            for (size_t b = a + 1; b < lits.size(); ++b) {
                m_sat.add(-lits[a]);
                m_sat.add(-lits[b]);
                m_sat.add(0);
            }
    }

    // The line's states that both lie on a path from the start and lead to
    // an accepting state, given what its cells may take; a variable each,
    // and clauses for every step.
    void Line(const PuzzleClues::Line& blocks, size_t first, size_t step, int n)
    {
        const Chain chain = Build(blocks);
        const size_t q = chain.next.size();
        std::vector<uint8_t> live((size_t(n) + 1) * q, 0);
        live[chain.start] = 1;
        for (int i = 0; i < n; ++i) {
            const uint16_t mask = m_cells[first + i * step];
            for (size_t s = 0; s < q; ++s)
                if (live[i * q + s])
                    for (int v = 0; v < 16; ++v)
                        if ((mask >> v & 1) && chain.next[s][v] >= 0) live[(i + 1) * q + size_t(chain.next[s][v])] = 1;
        }
        std::vector<uint8_t> back((size_t(n) + 1) * q, 0);
        for (size_t s = 0; s < q; ++s) back[size_t(n) * q + s] = chain.accepting[s];
        for (int i = n - 1; i >= 0; --i) {
            const uint16_t mask = m_cells[first + i * step];
            for (size_t s = 0; s < q; ++s)
                for (int v = 0; v < 16 && !back[i * q + s]; ++v)
                    if ((mask >> v & 1) && chain.next[s][v] >= 0 && back[(i + 1) * q + size_t(chain.next[s][v])])
                        back[i * q + s] = 1;
        }
        std::vector<int> var((size_t(n) + 1) * q, 0);
        for (size_t at = 0; at < var.size(); ++at)
            if (live[at] && back[at]) var[at] = Fresh();
        if (!var[chain.start]) { // no placement at all
            m_sat.add(0);
            return;
        }
        m_sat.add(var[chain.start]);
        m_sat.add(0);
        // An edge variable per step of the automaton that both ends allow:
        // a state goes on by one of its edges, a state is reached by one, a
        // cell's value is read by one. Unit propagation then keeps every
        // line consistent from both ends.
        std::vector<std::vector<int>> out(q), in(q);
        std::array<std::vector<int>, 16> reading;
        for (int i = 0; i < n; ++i) {
            const size_t cell = first + i * step;
            for (size_t s = 0; s < q; ++s) out[s].clear(), in[s].clear();
            for (auto& r : reading) r.clear();
            for (size_t s = 0; s < q; ++s) {
                const int a = var[i * q + s];
                if (!a) continue;
                for (int v = 0; v < 16; ++v) {
                    const int t = chain.next[s][v];
                    if (!(m_cells[cell] >> v & 1) || t < 0 || !var[(i + 1) * q + size_t(t)]) continue;
                    const int e = Fresh();
                    for (int end : {a, m_value[cell * 16 + v], var[(i + 1) * q + size_t(t)]}) {
                        m_sat.add(-e);
                        m_sat.add(end);
                        m_sat.add(0);
                    }
                    out[s].push_back(e);
                    in[size_t(t)].push_back(e);
                    reading[v].push_back(e);
                }
            }
            for (size_t s = 0; s < q; ++s) {
                if (const int a = var[i * q + s]) Clause(-a, out[s]);
                if (const int b = var[(i + 1) * q + s]) Clause(-b, in[s]);
            }
            for (int v = 0; v < 16; ++v)
                if (m_cells[cell] >> v & 1) Clause(-m_value[cell * 16 + v], reading[v]);
        }
    }

    // first ∨ rest.
    void Clause(int first, const std::vector<int>& rest)
    {
        m_sat.add(first);
        for (int lit : rest) m_sat.add(lit);
        m_sat.add(0);
    }

    CaDiCaL::Solver& m_sat;
    int m_w, m_h;
    const std::vector<uint16_t>& m_cells;
    std::vector<int> m_value; // cell × value → variable, 0 when the value is out
    int m_vars = 0;
};

} // namespace

bool SatSearch::Supports(const PuzzleClues& clues)
{
    for (uint8_t m : clues.mixedRows)
        if (m) return false;
    for (uint8_t m : clues.mixedColumns)
        if (m) return false;
    return true;
}

SatSearch::Result SatSearch::Solve(const PuzzleClues& clues, const std::vector<uint16_t>& cells,
                                   const std::function<bool()>& stopped, const std::function<void()>& tick,
                                   const std::vector<uint8_t>& known)
{
    Result result;
    CaDiCaL::Solver sat;
    sat.set("quiet", 1);
    Stop stop(stopped, tick);
    sat.connect_terminator(&stop);
    Encoder encoder(sat, clues, cells, stopped);
    if (!encoder.complete) {
        result.outcome = Outcome::Cancelled;
        sat.disconnect_terminator();
        return result;
    }
    int round = 0;
    if (known.size() == cells.size()) {
        result.solutions.push_back(known);
        result.outcome = Outcome::Unique;
        encoder.Exclude(known);
        round = 1;
    }
    for (; round < 2; ++round) {
        const int answer = sat.solve();
        if (answer == 0) {
            result.outcome = Outcome::Cancelled;
            break;
        }
        if (answer != 10) {
            result.outcome = round == 0 ? Outcome::NoSolution : Outcome::Unique;
            break;
        }
        result.solutions.push_back(encoder.Picture());
        result.outcome = round == 0 ? Outcome::Unique : Outcome::Several;
        if (round == 0) encoder.Exclude(result.solutions.back());
    }
    sat.disconnect_terminator();
    return result;
}
