// The program's start beside a minimal wxWidgets frame, launched in turn on
// the same display (run under xvfb-run with a window manager): how long until
// the first window is mapped, and the peak memory, the program's with the
// sample's first crossword open. Each iteration starts both, so the ratio of
// the medians compares like with like on a busy machine.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The display's root window: a new top-level window shows as a map there
// (the window manager's frame around it, or the window itself).
class RootWatch {
public:
    RootWatch()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, True);
    }
    ~RootWatch()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }
    void Drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
        }
    }
    // Waits for the next map of a managed window; false after `limit`.
    bool NextMap(std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect) return true;
            }
            pollfd p{ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&p, 1, 20);
        }
        return false;
    }

private:
    Display* m_display = nullptr;
};

std::string Temp(const char* name)
{
    std::string tmpl = (fs::temp_directory_path() / name).string() + ".XXXXXX";
    return ::mkdtemp(tmpl.data());
}

// A user of their own: home, data, configuration and a fresh runtime folder.
class Launch {
public:
    Launch(const std::string& program, const std::string& home) : m_runtime(Temp("ngstartrun"))
    {
        fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.starts_with("HOME=") || v.starts_with("XDG_") || v.starts_with("LANG=") || v.starts_with("LC_ALL="))
                continue;
            env.push_back(v);
        }
        env.push_back("HOME=" + home);
        env.push_back("XDG_DATA_HOME=" + home + "/data");
        env.push_back("XDG_CONFIG_HOME=" + home + "/config");
        env.push_back("XDG_RUNTIME_DIR=" + m_runtime);
        env.push_back("LANG=ru_RU.UTF-8");
        std::vector<char*> envp, argv{const_cast<char*>(program.c_str()), nullptr};
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Launch()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        fs::remove_all(m_runtime);
    }
    bool ok() const { return m_pid > 0; }
    // The most memory the process has held so far, in MB.
    double PeakMb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) / 1024.0;
        return 0;
    }

private:
    std::string m_runtime;
    pid_t m_pid = 0;
};

std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Presses a key in the window with this title once it is on screen, as the
// reader does: through the window manager and the real keyboard.
bool PressIn(const std::string& title, const char* key)
{
    std::string id = Run("timeout 20 xdotool search --sync --onlyvisible --name '^" + title + "$' 2>/dev/null | tail -1");
    while (!id.empty() && id.back() == '\n') id.pop_back();
    if (id.empty()) return false;
    Run("xdotool windowactivate --sync " + id + " 2>/dev/null");
    Run(std::string("xdotool key ") + key + " 2>/dev/null");
    return true;
}

bool Shown(const std::string& title)
{
    return !Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null").empty();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Homes {
    std::string minimal = Temp("ngstartmin"), program = Temp("ngstartapp");
    ~Homes()
    {
        fs::remove_all(minimal);
        fs::remove_all(program);
    }
};

// Time from the start of the process to its first mapped window, in ms.
double FirstWindowMs(RootWatch& root, const std::string& program, const std::string& home)
{
    root.Drain();
    const auto start = Clock::now();
    Launch launch(program, home);
    if (!launch.ok() || !root.NextMap(std::chrono::seconds(30))) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A display to watch and the program's library seeded by a first start;
// false (the benchmark skipped) without a display.
bool Prepare(benchmark::State& state, RootWatch& root, const Homes& homes)
{
    if (!root.ok()) {
        state.SkipWithError("no display");
        return false;
    }
    FirstWindowMs(root, NG_SETCHATIK, homes.program);
    return true;
}

void BM_FirstWindow(benchmark::State& state)
{
    RootWatch root;
    Homes homes;
    if (!Prepare(state, root, homes)) return;
    std::vector<double> minimal, program;
    for (auto _ : state) {
        const double m = FirstWindowMs(root, NG_MINIMAL_FRAME, homes.minimal);
        const double p = FirstWindowMs(root, NG_SETCHATIK, homes.program);
        if (m < 0 || p < 0) {
            state.SkipWithError("no window appeared");
            return;
        }
        minimal.push_back(m);
        program.push_back(p);
        state.SetIterationTime((m + p) / 1000);
    }
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["program_ms"] = Median(program);
    state.counters["ratio"] = Median(program) / Median(minimal);
}
BENCHMARK(BM_FirstWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The peak memory of the minimal frame on screen, and of the program with
// the sample's first crossword on the board.
void BM_PeakMemory(benchmark::State& state)
{
    RootWatch root;
    Homes homes;
    if (!Prepare(state, root, homes)) return;
    std::vector<double> minimal, program;
    for (auto _ : state) {
        {
            root.Drain();
            Launch launch(NG_MINIMAL_FRAME, homes.minimal);
            if (!root.NextMap(std::chrono::seconds(30))) {
                state.SkipWithError("no window appeared");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            minimal.push_back(launch.PeakMb());
        }
        {
            root.Drain();
            Launch launch(NG_SETCHATIK, homes.program);
            if (!root.NextMap(std::chrono::seconds(30)) || !PressIn("Выбор номера", "Return") ||
                !PressIn("Выбор кроссворда", "Return")) {
                state.SkipWithError("the program did not reach its first crossword");
                break;
            }
            for (int i = 0; i < 100 && Shown("Выбор кроссворда"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // the board drawn
            program.push_back(launch.PeakMb());
        }
        state.SetIterationTime(1);
    }
    if (program.empty()) return;
    state.counters["minimal_MB"] = Median(minimal);
    state.counters["program_MB"] = Median(program);
    state.counters["ratio"] = Median(program) / Median(minimal);
}
BENCHMARK(BM_PeakMemory)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
