// One full paint of the sheet of a 100 x 100 four-colour page, against one
// blit of a bitmap of the same size (the floor for any paint).
#include <benchmark/benchmark.h>
#include <random>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/log.h>

#include "base/XmlReader.h"
#include "model/PlayKit.h"

#include "board/BoardWindow.h"
#include "board/NGDraw.h"
#include "GuiBenchMain.h"

namespace {

// A board window with no real window behind it: sizes, resolution and scroll position are fixed
// and no key is held. It keeps the last size passed to SetVirtual in `virt`, which the benchmarks
// read after Layout to size their bitmaps.
class Window : public BoardWindow {
public:
    wxSize OuterSize() const override { return {1600, 1200}; }
    wxSize ClientSize() const override { return {1600, 1200}; }
    wxSize VirtualSize() const override { return virt; }
    wxPoint ViewStart() const override { return {0, 0}; }
    void SetVirtual(const wxSize& s, int) override { virt = s; }
    int ScreenResolution() const override { return 96; }
    bool KeyHeld(wxKeyCode) const override { return false; }
    wxSize virt;
};

NGPage MakePage()
{
    // The fixed seed gives both benchmarks the same picture on each run.
    std::mt19937 rng(100);
    const int n = 100;
    std::string text(n * n, '0');
    // 10000 / 14 gives 714 blobs of 1 to 7 by 1 to 5 cells; later ones overwrite earlier ones.
    for (int blob = 0; blob < n * n / 14; ++blob) {
        const int x0 = rng() % n, y0 = rng() % n, w = 1 + rng() % 7, h = 1 + rng() % 5;
        // About one blob in five is drawn in '0' and so clears cells; the others take '1' to '4'.
        const char colour = char('0' + (rng() % 5 == 0 ? 0 : 1 + rng() % 4));
        // The bounds cut a blob at the right and bottom edges: with x0 = 97 and w = 7 only columns
        // 97 to 99 are written.
        for (int y = y0; y < std::min(n, y0 + h); ++y)
            for (int x = x0; x < std::min(n, x0 + w); ++x) text[y * n + x] = colour;
    }
    const std::string xml = "<page sizex=\"100\" sizey=\"100\" usedcolcount=\"4\" usedcolors=\"0-200-51200-13107200-6579300\">" + text + "</page>";
    pugi::xml_document doc;
    XmlReader::Parse(xml, doc);
    NGPage page;
    page.ReadElement(doc.document_element(), 1);
    page.PrepareForPlay();
    // Half the board filled, some marks: a board in the middle of solving.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n / 2; ++y) page.board.grid.At(x, y) = page.solution.At(x, y) ? page.solution.At(x, y) : -1;
    return page;
}

void BM_PaintSheet(benchmark::State& state)
{
    NGPage page = MakePage();
    Window window;
    NGDraw draw(page, "bench", window);
    draw.SetFixedCellSize(int(state.range(0)));
    // Has to come before the bitmap is made, as `virt` is read for its size.
    draw.Layout();
    if (state.range(1)) draw.play().PointTo(50, 50); // cursor on the board: highlight and corner
    wxBitmap target(window.virt.x, window.virt.y);
    wxMemoryDC dc(target);
    // Only the paint is timed; the page, layout and bitmap are made once beforehand.
    for (auto _ : state) draw.PaintSheet(dc, wxPoint(0, 0), window.virt);
}
BENCHMARK(BM_PaintSheet)->ArgNames({"cell", "cursor"})->Args({8, 1})->Args({16, 1})->Args({8, 0})->Args({16, 0})->Unit(benchmark::kMillisecond);

void BM_BlitFloor(benchmark::State& state)
{
    NGPage page = MakePage();
    Window window;
    NGDraw draw(page, "bench", window);
    // The same page and cell size as in the paint benchmark, so that the blit covers an equal
    // area.
    draw.SetFixedCellSize(int(state.range(0)));
    draw.Layout();
    wxBitmap source(window.virt.x, window.virt.y), target(window.virt.x, window.virt.y);
    // Declared after the bitmaps, so the contexts are destroyed first and let go of them.
    wxMemoryDC from(source), dc(target);
    for (auto _ : state) dc.Blit(0, 0, window.virt.x, window.virt.y, &from, 0, 0);
}
BENCHMARK(BM_BlitFloor)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No `home` is named, so HOME stays as it is and no folder is made or removed.
    return RunGuiBenchmarks(argc, argv);
}
