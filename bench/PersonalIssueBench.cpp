// Saving a crossword from the editor into a full personal issue: 255
// crosswords of 50 × 50 with the reader's progress beside them. Replacing
// one rewrites the issue and the progress file (every other record kept);
// writing a new issue of the same crosswords is the baseline.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <wx/init.h>
#include <wx/log.h>

#include "base/SilentSink.h"
#include "model/PlayKit.h"
#include "library/PersonalIssue.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"

namespace fs = std::filesystem;

namespace {

// Compares replacing one crossword in a full personal issue with writing a whole new issue of the
// same crosswords. Random makes the pictures, and FullIssue puts them into a temporary folder
// together with saved progress. Both benchmarks share that one fixture through Issue, which builds
// it on first use. Replacing changes the file on disk, while the baseline writes from the pages
// kept in memory.
NonPuzzle Random(std::mt19937& rng)
{
    NonPuzzle p;
    p.width = p.height = 50;
    std::vector<uint8_t> cells(50 * 50);
    for (uint8_t& c : cells) c = rng() % 2;
    wxString why;
    NonPuzzle::FromParts(p, {0}, nullptr, &cells, why);
    p.title = wxString::FromUTF8("Кроссворд");
    return p;
}

struct FullIssue {
    std::string dir;
    wxString path;
    std::vector<NonPuzzle> pages;
    FullIssue()
    {
        std::string tmpl = (fs::temp_directory_path() / "ngbench.XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        std::mt19937 rng(11);
        for (int i = 0; i < PersonalIssue::kMaxPages; ++i) pages.push_back(Random(rng));
        wxString why;
        path = PersonalIssue::Create(pages, "Bench", wxString::FromUTF8(dir), why);
        // Every crossword half played, so that the progress file is whole.
        SilentSink sink;
        NGNumber issue(sink, wxString::FromUTF8(dir));
        tcNumberInfo info;
        tcNumberInfo::FromFileName(path, info);
        issue.LoadFrom(path, info, true);
        issue.OpenForPlay(PlayKit{false, false});
        // Taken by reference, so the marks and the modified flag land in the issue that
        // SaveProgress writes below.
        for (NGPage& page : issue.pages) {
            for (int x = 0; x < 25; ++x) page.board.grid.At(x, 0) = 1;
            page.modified = true;
        }
        issue.SaveProgress();
    }
    // The fixture is a static object, so the folder goes at program exit, after main has returned.
    ~FullIssue() { fs::remove_all(dir); }
};

FullIssue& Issue()
{
    static FullIssue issue;
    return issue;
}

void BM_ReplaceInFullIssue(benchmark::State& state)
{
    // Fetched before the loop, so building the fixture stays out of the measured time.
    FullIssue& issue = Issue();
    std::mt19937 rng(5);
    // Seed 5 differs from the fixture's 11, so the first replacement brings in a new picture;
    // later iterations write the same one again at the same place.
    const NonPuzzle changed = Random(rng);
    wxString why;
    for (auto _ : state)
        if (!PersonalIssue::Replace(issue.path, 100, changed, why)) state.SkipWithError("not replaced");
}
BENCHMARK(BM_ReplaceInFullIssue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewIssueOfTheSameCrosswords(benchmark::State& state)
{
    FullIssue& issue = Issue();
    // A subfolder keeps the new issues apart from the full issue and its progress file.
    const std::string dir = issue.dir + "/new";
    fs::create_directories(dir);
    wxString why;
    for (auto _ : state) {
        const wxString made = PersonalIssue::Create(issue.pages, "Bench", wxString::FromUTF8(dir), why);
        state.PauseTiming();
        // Removed off the clock, so issues don't pile up and each Create starts from an empty
        // folder.
        fs::remove(made.utf8_string());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewIssueOfTheSameCrosswords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
