#include "solver/PuzzleGenerator.h"

#include <algorithm>

#include "solver/LinePropagator.h"
#include "solver/NonogramSolver.h"
#include "solver/Tutor.h"

namespace {

// Changes tried on one picture before another is begun.
constexpr int kChangesPerPicture = 6;
// One solve may take this long: past it the picture is given up.
constexpr double kSolveSeconds = 5.0;

int RuleLevel(Tutor::Rule rule)
{
    switch (rule) {
    case Tutor::Rule::WholeLine: return 2;
    case Tutor::Rule::Tried: return 3;
    default: return 1;
    }
}

} // namespace

std::string PuzzleGenerator::Check(const Options& o)
{
    if (o.width < kMinSide || o.width > kMaxSide || o.height < kMinSide || o.height > kMaxSide)
        return "ширина и высота — от 5 до 100 клеток";
    if (o.colours < 1 || o.colours > kMaxColours) return "цветов — от 1 до 6";
    if (o.level < 1 || o.level > kLevels) return "сложность — от 1 до 3";
    return {};
}

// SplitMix64: small, fast, and the same everywhere.
uint64_t PuzzleGenerator::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int PuzzleGenerator::Below(int n)
{
    return int(((Next() >> 32) * uint64_t(n)) >> 32);
}

// Random values smoothed by `passes` 3 × 3 averages: neighbours alike, so
// a threshold cuts shapes rather than noise.
std::vector<int> PuzzleGenerator::Field(int w, int h, int passes)
{
    std::vector<int> f(size_t(w) * size_t(h));
    for (int& v : f) v = Below(1024);
    std::vector<int> next(f.size());
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        sum += f[size_t(ny) * size_t(w) + size_t(nx)];
                        ++count;
                    }
                next[size_t(y) * size_t(w) + size_t(x)] = sum / count;
            }
        f.swap(next);
    }
    return f;
}

std::vector<uint8_t> PuzzleGenerator::Picture(const Options& o)
{
    const int w = o.width, h = o.height;
    const int half = o.symmetric ? (w + 1) / 2 : w;
    // Two passes make broad shapes, which the simple rules read; one leaves
    // the finer detail that whole lines and tried cells are needed for.
    // On a small board level 2 needs blocks with room between them: one
    // pass and 35–46 % filled reach it about three times as often (15 × 15,
    // 50 seeds); on larger boards that picture is mostly too hard.
    const bool roomy = o.level == 2 && w * h <= 400;
    const std::vector<int> shape = Field(half, h, o.level == 1 ? 2 : roomy ? 1 : Below(2));
    // Somewhat more than half filled: the clues are then long enough to say much.
    const int percent = (roomy ? 35 : 50) + Below(12);
    std::vector<int> sorted = shape;
    std::sort(sorted.begin(), sorted.end());
    const int threshold = sorted[sorted.size() * size_t(100 - percent) / 100];
    std::vector<uint8_t> picture(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < half; ++x) {
            Flip(o, picture, y * w + x, shape[size_t(y) * size_t(half) + size_t(x)] >= threshold);
        }
    if (o.colours > 1) {
        // The filled cells in bands of a second smooth field: patches of colour.
        const std::vector<int> tint = Field(half, h, 3);
        std::vector<int> values;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < half; ++x)
                if (picture[size_t(y) * size_t(w) + size_t(x)]) values.push_back(tint[size_t(y) * size_t(half) + size_t(x)]);
        std::sort(values.begin(), values.end());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < half; ++x) {
                if (!picture[size_t(y) * size_t(w) + size_t(x)]) continue;
                const int v = tint[size_t(y) * size_t(half) + size_t(x)];
                const size_t rank = size_t(std::lower_bound(values.begin(), values.end(), v) - values.begin());
                Flip(o, picture, y * w + x, uint8_t(1 + rank * size_t(o.colours) / values.size()));
            }
    }
    return picture;
}

// A cell set, and its mirror image in a symmetric picture.
void PuzzleGenerator::Flip(const Options& o, std::vector<uint8_t>& picture, int cell, uint8_t other)
{
    picture[size_t(cell)] = other;
    if (o.symmetric) {
        const int x = cell % o.width, y = cell / o.width;
        picture[size_t(y) * size_t(o.width) + size_t(o.width - 1 - x)] = other;
    }
}

// Levels 1 and 2 need line logic to decide every cell, and then the
// solution is the picture alone: no search for a second one is needed (on
// a large board that search was most of the time). Where line logic stops,
// one of the cells it left open changes.
bool PuzzleGenerator::MakeLineSolvable(const Options& o, std::vector<uint8_t>& picture, const std::atomic<bool>* cancel,
                                       PuzzleClues& clues, bool& byLines)
{
    const uint16_t all = uint16_t((2u << o.colours) - 1);
    for (int round = 0; round < 4 * (o.width + o.height); ++round) {
        if (cancel && cancel->load()) return false;
        clues = PuzzleClues::FromPicture(picture, o.width, o.height);
        LinePropagator grid;
        grid.Start(clues, std::vector<uint16_t>(picture.size(), all));
        grid.EnqueueAll();
        grid.Propagate();
        std::vector<int> open;
        for (size_t i = 0; i < picture.size(); ++i)
            if (grid.Cell(int(i)) & (grid.Cell(int(i)) - 1)) open.push_back(int(i));
        if (open.empty()) {
            byLines = true;
            return true;
        }
        const int cell = open[size_t(Below(int(open.size())))];
        Flip(o, picture, cell, picture[size_t(cell)] ? 0 : uint8_t(1 + Below(o.colours)));
    }
    return false;
}

bool PuzzleGenerator::MakeUnique(const Options& o, std::vector<uint8_t>& picture, const std::atomic<bool>* cancel,
                                 PuzzleClues& clues, bool& byLines)
{
    if (o.level < 3) return MakeLineSolvable(o, picture, cancel, clues, byLines);
    for (int round = 0; round < 4 * (o.width + o.height); ++round) {
        clues = PuzzleClues::FromPicture(picture, o.width, o.height);
        NonogramSolver solver;
        NonogramSolver::Limits limits;
        limits.seconds = kSolveSeconds;
        const NonogramSolver::Result r = solver.Solve(clues, cancel, {}, limits);
        if (r.outcome == NonogramSolver::Outcome::Unique) {
            byLines = r.method == NonogramSolver::Method::LineLogic;
            return true;
        }
        if (r.outcome != NonogramSolver::Outcome::Several) return false;
        // Where two solutions differ the clues say too little: the picture
        // takes there the value it does not have in one of them.
        std::vector<int> differ;
        for (size_t i = 0; i < r.solution.size(); ++i)
            if (r.solution[i] != r.second[i]) differ.push_back(int(i));
        if (differ.empty()) return false;
        const int cell = differ[size_t(Below(int(differ.size())))];
        const uint8_t other = picture[size_t(cell)] == r.solution[size_t(cell)] ? r.second[size_t(cell)] : r.solution[size_t(cell)];
        Flip(o, picture, cell, other);
    }
    return false;
}

int PuzzleGenerator::LevelOf(const PuzzleClues& clues, const std::vector<uint8_t>& picture, const std::atomic<bool>* cancel,
                             int enough)
{
    Tutor::Board board;
    board.width = clues.width;
    board.height = clues.height;
    board.clues = clues;
    board.cells.assign(picture.size(), 0);
    for (uint8_t c : picture) board.picture.push_back(int8_t(c));
    Tutor tutor;
    tutor.cancel = cancel;
    tutor.probeWork = 2000000;
    int level = 0;
    for (;;) {
        const Tutor::Step step = tutor.Next(board);
        if (step.kind == Tutor::Kind::Solved) return std::max(level, 1);
        if (step.kind != Tutor::Kind::Line && step.kind != Tutor::Kind::TriedCell) return 0;
        level = std::max(level, RuleLevel(step.rule));
        if (level >= enough) return level;
        Tutor::Apply(board, step);
    }
}

PuzzleGenerator::Result PuzzleGenerator::Make(const Options& o, const std::atomic<bool>* cancel, int maxPictures)
{
    Result result;
    result.why = Check(o);
    if (!result.why.empty()) return result;
    m_state = o.seed;
    for (int pictures = 0; pictures < maxPictures; ++pictures) {
        std::vector<uint8_t> picture = Picture(o);
        for (int change = 0; change < kChangesPerPicture; ++change) {
            if (cancel && cancel->load()) {
                result.why = "остановлено";
                return result;
            }
            if (progress) progress(pictures, change);
            PuzzleClues clues;
            bool byLines = false;
            if (!MakeUnique(o, picture, cancel, clues, byLines)) break;
            // The solver tells tried cells from line logic at once; the
            // tutor's path is walked only where it decides.
            // Where line logic alone solves it, the first whole-line step
            // shows it is no level 1. That it is level 2 the whole walk
            // confirms: on coloured lines the tutor may still need a tried cell.
            int level = byLines && o.level == 3    ? 2
                        : !byLines && o.level < 3 ? 3
                                                  : LevelOf(clues, picture, cancel, byLines ? 2 : 4);
            if (byLines && level == 2 && o.level == 2) level = LevelOf(clues, picture, cancel);
            if (level == o.level) {
                result.ok = true;
                result.picture = picture;
                result.level = level;
                result.pictures = pictures;
                return result;
            }
            if (level == 0) break;
            // Off the level: one cell changes and the picture is tried again.
            // Too hard, the change goes where line logic stops; too easy, anywhere.
            std::vector<int> open;
            if (level > o.level) {
                LinePropagator grid;
                const uint16_t all = uint16_t((2u << o.colours) - 1);
                grid.Start(clues, std::vector<uint16_t>(picture.size(), all));
                grid.EnqueueAll();
                grid.Propagate();
                for (size_t i = 0; i < picture.size(); ++i)
                    if (grid.Cell(int(i)) & (grid.Cell(int(i)) - 1)) open.push_back(int(i));
            }
            const int cell = open.empty() ? Below(int(picture.size())) : open[size_t(Below(int(open.size())))];
            const uint8_t other = picture[size_t(cell)] ? 0 : uint8_t(1 + Below(o.colours));
            Flip(o, picture, cell, other);
        }
    }
    result.why = "кроссворд сложности " + std::to_string(o.level) + " этого размера не получился";
    return result;
}
