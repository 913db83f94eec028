// Opening a large issue: 100 pages of 150 × 150 with their line elements,
// read as the program and `ngrm info` do; the toolkit's XML reader on the
// same body is kept as the baseline it replaced.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/IssueWriter.h"
#include "settings/NGOptions.h"
#include "base/SilentSink.h"
#include "model/NGNumber.h"
#include "base/XmlReader.h"

namespace fs = std::filesystem;

namespace {

// Times opening a packed issue file through the program's own path, then parsing the same issue
// text with XmlReader and with wxXmlDocument. Body builds that text from a fixed seed, so its
// callers get identical input; IssuePath packs it into a temporary file that the open benchmark
// loads. The parse benchmarks work from memory, so unpacking and disk access stay out of their
// figures. main starts wxWidgets before the runs and deletes the temporary folder after them.
std::string Body()
{
    std::mt19937 rng(7);
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n";
    for (int p = 0; p < 100; ++p) {
        std::string cells(150 * 150, '0');
        // The first draw fills about six cells in ten, and the second picks a digit from 1 to 4:
        // draws of 5 and then 7 give 1 + 3 = '4', while a first draw of 8 gives '0'.
        for (char& c : cells) c = char('0' + (rng() % 10 < 6 ? 1 + rng() % 4 : 0));
        body += "<page sizex=\"150\" sizey=\"150\" usedcolcount=\"5\" usedcolors=\"0-200-51200-13107200-6579300\" "
                "name=\"Страница\" author=\"Автор\">" + cells;
        for (int l = 0; l < 20; ++l)
            body += "<line number=\"" + std::to_string(l) + "\" dest=\"1\" mixed=\"0\" aster=\"0102\"/>";
        body += "</page>\n";
    }
    return body + "</issue>\n";
}

const std::string& IssuePath()
{
    // The static is built on the first call and kept, so repeated runs of the benchmark read one
    // file.
    static const std::string path = [] {
        std::string tmpl = (fs::temp_directory_path() / "ngbench.XXXXXX").string();
        const std::string dir = ::mkdtemp(tmpl.data());
        IssueHeader h;
        h.n1 = 1;
        h.n2 = 2;
        h.n3 = 3;
        h.name = "Bench";
        h.date = "01.01.26";
        const std::string file = dir + "/1-2-3.ngrm";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(file, std::ios::binary) << IssueWriter::Pack(h, Body(), 100);
        return file;
    }();
    return path;
}

void BM_OpenIssue100Pages(benchmark::State& state)
{
    SilentSink sink;
    for (auto _ : state) {
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        if (!issue.LoadFrom(wxString::FromUTF8(IssuePath()), info, true)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(issue.pages.size());
    }
}
BENCHMARK(BM_OpenIssue100Pages)->Unit(benchmark::kMillisecond);

void BM_ParseBody(benchmark::State& state)
{
    const std::string body = Body();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(XmlReader::Parse(body, doc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ParseBody)->Unit(benchmark::kMillisecond);

void BM_ParseBodyToolkitBaseline(benchmark::State& state)
{
    const std::string body = Body();
    wxLogNull quiet;
    for (auto _ : state) {
        wxMemoryInputStream in(body.data(), body.size());
        wxXmlDocument doc;
        benchmark::DoNotOptimize(doc.Load(in, "UTF-8"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ParseBodyToolkitBaseline)->Unit(benchmark::kMillisecond);

// One text node of 4 MB: the shape that made the toolkit's reader quadratic.
void BM_ParseLargeText(benchmark::State& state)
{
    // The argument counts mebibytes: 4 << 20 makes a text of 4,194,304 digits. The cast widens the
    // number before the shift.
    const std::string doc4 = "<a>" + std::string(size_t(state.range(0)) << 20, '1') + "</a>";
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(XmlReader::Parse(doc4, doc));
    }
}
// Each size is four times the one before, so linear parsing takes about four times as long per
// step and quadratic parsing about sixteen.
BENCHMARK(BM_ParseLargeText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // If a filter skipped the open benchmark, this call creates the file first and then removes
    // its folder.
    fs::remove_all(fs::path(IssuePath()).parent_path());
    return 0;
}
