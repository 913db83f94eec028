// The CPU `ngrm` spends on a run, as a user starts it: the fixed part (no
// file read), a one-page issue and a 100-page one of 150 × 150, beside a
// process that does nothing (what any start costs on this machine).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <wx/init.h>

#include "model/IssueWriter.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string Body(int pages, int size)
{
    std::mt19937 rng(7);
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n";
    for (int p = 0; p < pages; ++p) {
        std::string cells(size_t(size) * size, '0');
        for (char& c : cells) c = char('0' + (rng() % 10 < 6 ? 1 : 0));
        const std::string s = std::to_string(size);
        body += "<page sizex=\"" + s + "\" sizey=\"" + s + "\" usedcolcount=\"1\" name=\"Page\">" + cells + "</page>\n";
    }
    return body + "</issue>\n";
}

const fs::path& Folder()
{
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "ngtoolbench.XXXXXX").string();
        const fs::path d = ::mkdtemp(tmpl.data());
        IssueHeader h;
        h.n1 = 1, h.n2 = 2, h.n3 = 3, h.name = "Bench", h.date = "01.01.26";
        std::ofstream(d / "1-2-3.ngrm", std::ios::binary) << IssueWriter::Pack(h, Body(1, 15), 1);
        std::ofstream(d / "1-2-4.ngrm", std::ios::binary) << IssueWriter::Pack(h, Body(100, 150), 100);
        return d;
    }();
    return dir;
}

// Runs the command with its output thrown away; the child's user and
// system CPU time in seconds.
double ChildCpu(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunCpu(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        const double cpu = ChildCpu(args);
        if (cpu < 0) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(cpu);
    }
}

void BM_NothingProcess(benchmark::State& state)
{
    RunCpu(state, {"/bin/true"});
}
// NG_BENCH_NGRM names another build of the tool to compare with.
std::string Ngrm()
{
    const char* other = std::getenv("NG_BENCH_NGRM");
    return other && *other ? other : NG_NGRM;
}
void BM_NgrmVersion(benchmark::State& state)
{
    RunCpu(state, {Ngrm(), "--version"});
}
void BM_NgrmInfo1Page(benchmark::State& state)
{
    RunCpu(state, {Ngrm(), "info", (Folder() / "1-2-3.ngrm").string()});
}
void BM_NgrmInfo100Pages150(benchmark::State& state)
{
    RunCpu(state, {Ngrm(), "info", (Folder() / "1-2-4.ngrm").string()});
}
// CPU time of the child, not wall time: what the run costs, whatever else
// the machine does.
BENCHMARK(BM_NothingProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_NgrmVersion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_NgrmInfo1Page)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_NgrmInfo100Pages150)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    Folder();
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(Folder());
    return 0;
}
