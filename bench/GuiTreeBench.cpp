// Building the site branch of the issue tree from a large catalogue: the
// time must grow linearly with the number of issues.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/dataview.h>

#include "library/tcNumberTree.h"
#include "base/SilentSink.h"
#include "settings/NGOptions.h"
#include "GuiBenchMain.h"

namespace {

std::vector<tcNumberInfo> Catalogue(int count)
{
    std::vector<tcNumberInfo> issues;
    for (int i = 0; i < count; ++i) {
        tcNumberInfo info;
        info.n1 = wxString::Format("%d", i % 52 + 1);
        info.n2 = "1";
        info.n3 = wxString::Format("%d", 1000 + i);
        info.date = wxString::Format("%02d.%02d.%02d", i % 28 + 1, i % 12 + 1, 10 + i % 15);
        info.name = wxString::FromUTF8("Японские кроссворды");
        info.section = i % 4 == 0 ? wxString::FromUTF8("Сборники") : wxString::FromUTF8("Журнал");
        info.path = "/a/";
        info.ext = ".ngrm";
        issues.push_back(info);
    }
    return issues;
}

// The tree on screen, as the reader has it: the view follows the model.
void BM_RebuildSiteBranch(benchmark::State& state)
{
    SilentSink sink;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
    auto* tree = new tcNumberTree(frame, wxSize(800, 600), sink);
    frame->Show();
    wxTheApp->Yield(true);
    tree->siteIssues() = Catalogue(int(state.range(0)));
    for (auto _ : state) {
        tree->RebuildSiteBranch(false);
        wxTheApp->Yield(true); // what the window does with it before the reader sees it
    }
    state.SetComplexityN(state.range(0));
    frame->Destroy();
}
BENCHMARK(BM_RebuildSiteBranch)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The reader opens the site folder that holds most issues (three quarters
// of the catalogue): the view makes its rows for the first time.
void BM_OpenTheLargestFolder(benchmark::State& state)
{
    SilentSink sink;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
    auto* tree = new tcNumberTree(frame, wxSize(800, 600), sink);
    frame->Show();
    tree->siteIssues() = Catalogue(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        tree->RebuildSiteBranch(false);
        wxTheApp->Yield(true);
        const wxTreeListItem folder = tree->FindChild(tree->FindChild(tree->SiteRoot(), wxString::FromUTF8("Журнал")), "a");
        state.ResumeTiming();
        tree->Expand(folder);
        wxTheApp->Yield(true);
    }
    state.SetComplexityN(state.range(0));
    frame->Destroy();
}
BENCHMARK(BM_OpenTheLargestFolder)->Arg(1000)->Arg(16000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Finding an issue by its number, as choosing the last opened one does.
void BM_SelectIssue(benchmark::State& state)
{
    SilentSink sink;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
    auto* tree = new tcNumberTree(frame, wxSize(800, 600), sink);
    frame->Show();
    tree->siteIssues() = Catalogue(int(state.range(0)));
    tree->RebuildSiteBranch(false);
    int32_t number = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->SelectIssue(tree->SiteRoot(), number));
        number = 1000 + (number - 1000 + 7919) % int32_t(state.range(0));
    }
    state.SetComplexityN(state.range(0));
    frame->Destroy();
}
BENCHMARK(BM_SelectIssue)->Arg(1000)->Arg(16000)->Arg(100000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, "ngtreebench");
}
