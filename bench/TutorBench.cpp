// Speed of the tutor: one step on a 150 × 150 page (empty, half solved, and
// a board where no line alone advances and a cell must be tried), and the
// first press on every crossword of the sample issue.
#include <benchmark/benchmark.h>
#include <random>
#include <wx/init.h>

#include "base/MessageSink.h"
#include "model/NGNumber.h"
#include "solver/Tutor.h"

namespace {

// Blobs of one colour, as pictures have them.
Tutor::Board Blobs(int size, uint32_t seed, int revealPercent)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> picture(size_t(size) * size, 0);
    for (int blob = 0; blob < size * size / 12; ++blob) {
        const int x0 = int(rng() % size), y0 = int(rng() % size), w = 1 + int(rng() % 6), h = 1 + int(rng() % 5);
        const uint8_t colour = rng() % 4 == 0 ? 0 : 1;
        for (int y = y0; y < std::min(size, y0 + h); ++y)
            for (int x = x0; x < std::min(size, x0 + w); ++x) picture[size_t(y) * size + x] = colour;
    }
    Tutor::Board board;
    board.width = board.height = size;
    board.clues = PuzzleClues::FromPicture(picture, size, size);
    board.picture.assign(picture.begin(), picture.end());
    board.cells.assign(picture.size(), 0);
    for (size_t i = 0; i < picture.size(); ++i)
        if (int(rng() % 100) < revealPercent) board.cells[i] = picture[i] ? int8_t(1) : int8_t(-1);
    return board;
}

void Step(benchmark::State& state, const Tutor::Board& board)
{
    Tutor tutor;
    Tutor::Kind kind = Tutor::Kind::Stuck;
    for (auto _ : state) {
        const Tutor::Step step = tutor.Next(board);
        kind = step.kind;
        benchmark::DoNotOptimize(step.changes.data());
    }
    state.counters["tried_cell"] = kind == Tutor::Kind::TriedCell;
}

void BM_TutorStep150Empty(benchmark::State& state) { Step(state, Blobs(150, 1, 0)); }
void BM_TutorStep150HalfSolved(benchmark::State& state) { Step(state, Blobs(150, 2, 50)); }

// Steps on until no line alone advances: the next press must try cells.
void BM_TutorStep150TriedCell(benchmark::State& state)
{
    Tutor::Board board = Blobs(150, 3, 0);
    Tutor tutor;
    for (int i = 0; i < 200000; ++i) {
        const Tutor::Step step = tutor.Next(board);
        if (step.kind != Tutor::Kind::Line) break;
        Tutor::Apply(board, step);
    }
    Step(state, board);
}

// Pairs of cells on the diagonals of 2 × 2 squares: every line has two
// ways, no line advances and no single tried cell contradicts: the press
// that finds nothing, the slowest there is.
void BM_TutorStep150NothingToFind(benchmark::State& state)
{
    const int size = 150;
    std::vector<uint8_t> picture(size_t(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture[size_t(y) * size + x] = (x / 2 + y / 2) % 2 == 0 && (x % 2 == y % 2);
    Tutor::Board board;
    board.width = board.height = size;
    board.clues = PuzzleClues::FromPicture(picture, size, size);
    board.picture.assign(picture.begin(), picture.end());
    board.cells.assign(picture.size(), 0);
    Step(state, board);
}

void BM_TutorFirstPressOnTheSample(benchmark::State& state)
{
    class Quiet : public MessageSink {
        void Show(const wxString&, const wxString&) override {}
        bool Ask(const wxString&, const wxString&) override { return false; }
    } sink;
    NGNumber issue(sink, wxString());
    tcNumberInfo info;
    if (!issue.LoadFrom(wxString::FromUTF8(NG_SAMPLE_ISSUE), info, true)) {
        state.SkipWithError("no sample issue");
        return;
    }
    std::vector<Tutor::Board> boards;
    for (const NGPage& page : issue.pages)
        if (!page.IsLink()) boards.push_back(Tutor::FromPage(page));
    Tutor tutor;
    for (auto _ : state)
        for (const Tutor::Board& board : boards) benchmark::DoNotOptimize(tutor.Next(board).changes.data());
    state.counters["pages"] = double(boards.size());
}

BENCHMARK(BM_TutorStep150Empty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorStep150HalfSolved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorStep150TriedCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorStep150NothingToFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorFirstPressOnTheSample)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
