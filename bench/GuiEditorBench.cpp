// The editor on a 100 x 100 picture: from a click to its cell on the screen
// (what a stroke repaints, against repainting the whole canvas), and the
// live check's work after a stroke.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cmath>
#include <atomic>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "gui/MessageBoxSink.h"
#include "library/EditorCanvas.h"
#include "library/EditorDlg.h"
#include "GuiBenchMain.h"

namespace {

// Smooth shapes (a few waves added and cut at zero), as a drawn picture has them.
std::vector<uint8_t> Picture(int n)
{
    std::vector<uint8_t> cells(size_t(n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = 6.283 * x / n, v = 6.283 * y / n;
            cells[size_t(y) * n + x] = std::sin(3 * u) + std::cos(2 * v + 1) + 0.6 * std::sin(5 * (u + v)) > 0.3;
        }
    return cells;
}

// One editor on screen for the whole run, a picture loaded for each benchmark.
struct Editor {
    Editor()
    {
        // An event loop of its own, so that yielding runs what the checker's
        // thread sends back as the program's loop would.
        static wxEventLoop loop;
        static wxEventLoopActivator active(&loop);
        frame = new wxFrame(nullptr, wxID_ANY, "bench");
        frame->Show();
        editor = new EditorDlg(frame, sink);
        editor->SetSize(1400, 1000);
        editor->Show();
        while (!editor->canvas()->IsShownOnScreen()) wxTheApp->Yield(true);
        Settle();
    }
    static Editor& Load(int n)
    {
        static Editor shared;
        shared.editor->picture().Replace(n, n, Picture(n), {0});
        shared.editor->canvas()->Relayout();
        shared.Settle();
        return shared;
    }
    void Settle()
    {
        for (int i = 0; i < 50; ++i) wxTheApp->Yield(true);
    }
    // A click on cell (x, y) as the pointer makes it.
    void Click(int x, int y)
    {
        EditorCanvas* canvas = editor->canvas();
        const wxPoint at = canvas->CellRect(x, y).GetPosition() + wxPoint(1, 1);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(type);
            e.SetPosition(at);
            e.SetEventObject(canvas);
            canvas->ProcessWindowEvent(e);
        }
    }
    wxFrame* frame;
    MessageBoxSink sink;
    EditorDlg* editor;
};

void BM_EditorClickToCell(benchmark::State& state)
{
    Editor& e = Editor::Load(int(state.range(0)));
    const bool whole = state.range(1) != 0;
    int i = 0;
    for (auto _ : state) {
        e.Click(i % 20 + 5, i / 20 % 20 + 5);
        ++i;
        if (whole) e.editor->canvas()->Refresh();
        e.editor->canvas()->Update();
    }
    state.SetLabel(whole ? "whole canvas" : "what the stroke changed");
}
BENCHMARK(BM_EditorClickToCell)->ArgNames({"side", "whole"})->Args({100, 0})->Args({100, 1})->Args({30, 0})->Args({30, 1})
    ->Unit(benchmark::kMillisecond);

// From a click to the verdict on the screen: the stroke, the check on its
// thread, the answer back on the window's thread and the status shown.
void BM_EditorClickToVerdict(benchmark::State& state)
{
    Editor& e = Editor::Load(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        e.Click(i % 20 + 5, i / 20 % 20 + 5);
        ++i;
        while (e.editor->Checking()) wxTheApp->Yield(true);
        e.editor->Update();
    }
    state.SetLabel(e.editor->Status().utf8_string().substr(0, 24));
}
BENCHMARK(BM_EditorClickToVerdict)->ArgName("side")->Arg(100)->Arg(30)->Unit(benchmark::kMillisecond);

// The check the editor runs after a stroke, on the picture's numbers.
void BM_EditorVerdict(benchmark::State& state)
{
    EditorPicture picture(int(state.range(0)), int(state.range(0)));
    const int n = int(state.range(0));
    picture.Replace(n, n, Picture(n), {0});
    const PuzzleClues clues = picture.Clues();
    for (auto _ : state) {
        NonogramSolver solver;
        std::atomic<bool> cancel{false};
        benchmark::DoNotOptimize(solver.Solve(clues, &cancel));
    }
}
BENCHMARK(BM_EditorVerdict)->Arg(100)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "ngeditorbench");
}
