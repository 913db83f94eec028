// Scanning a library of 500 issue files, with the numbers.lst cache warm
// (no file opened) and cold (every header read).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <wx/init.h>

#include "library/IssueLibrary.h"
#include "model/IssueWriter.h"
#include "base/SilentSink.h"

namespace fs = std::filesystem;

namespace {

// Times a library scan over one temporary folder of 500 small issues, with and without the
// numbers.lst cache. The folder is built once and shared by both benchmarks. The cold one deletes
// the cache before each scan, while the warm one scans once beforehand and leaves the cache in
// place. main removes the folder after the last run.
const std::string& Folder()
{
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "ngbench.XXXXXX").string();
        std::string path = ::mkdtemp(tmpl.data());
        std::string page = "<page sizex=\"10\" sizey=\"10\">" + std::string(100, '1') + "</page>";
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>";
        for (int i = 0; i < 8; ++i) body += page;
        body += "</issue>";
        for (int i = 1; i <= 500; ++i) {
            IssueHeader h;
            // The first number cycles through 1 to 52, but the third differs for each file, so no
            // name repeats: i = 52 gives 1-1-1052.ngrm and i = 104 gives 1-1-1104.ngrm.
            h.n1 = uint32_t(i % 52 + 1);
            h.n2 = 1;
            h.n3 = uint32_t(1000 + i);
            h.name = wxString::FromUTF8("Японские кроссворды");
            h.date = "05.03.16";
            std::ofstream(path + "/" + std::to_string(h.n1) + "-1-" + std::to_string(h.n3) + ".ngrm", std::ios::binary)
                << IssueWriter::Pack(h, body, 8);
        }
        return path;
    }();
    return dir;
}

void BM_ScanCold(benchmark::State& state)
{
    SilentSink sink;
    const wxString dir = wxString::FromUTF8(Folder());
    for (auto _ : state) {
        state.PauseTiming();
        // Deleted with the clock paused, because the previous scan may have written it again. A
        // missing file is no error here.
        fs::remove(Folder() + "/numbers.lst");
        state.ResumeTiming();
        IssueLibrary library(dir, sink);
        library.Scan();
        benchmark::DoNotOptimize(library.Issues().size());
    }
}
BENCHMARK(BM_ScanCold)->Unit(benchmark::kMillisecond);

void BM_ScanWarm(benchmark::State& state)
{
    SilentSink sink;
    const wxString dir = wxString::FromUTF8(Folder());
    // Done before the loop, so the scan that fills the cache is not timed.
    IssueLibrary(dir, sink).Scan(); // fills the cache
    for (auto _ : state) {
        // A new library each time keeps an iteration from reusing what an earlier object holds in
        // memory.
        IssueLibrary library(dir, sink);
        library.Scan();
        benchmark::DoNotOptimize(library.Issues().size());
    }
}
BENCHMARK(BM_ScanWarm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
