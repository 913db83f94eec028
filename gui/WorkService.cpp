/*
 * Keeps the program's worker threads in one list behind a mutex. A launched job runs its body and
 * raises a flag, and the next launch or count joins it. Results go back through the application's
 * event queue; shutdown closes that way, then cancels and joins what is left.
 */
#include "gui/WorkService.h"

#include <list>
#include <mutex>
#include <thread>

namespace {

struct Worker {
    std::thread thread;
    WorkService::Control control;
    std::atomic<bool> finished{false};
};

std::mutex g_mutex;
std::list<Worker> g_workers;
bool g_closing = false;

// Joins the workers that have finished; the caller holds the lock.
void Reap()
{
    for (auto it = g_workers.begin(); it != g_workers.end();) {
        if (!it->finished) {
            ++it;
            continue;
        }
        // The flag is raised after the body has returned, so this join under the lock waits only
        // for the thread's last instructions.
        it->thread.join();
        it = g_workers.erase(it);
    }
}

} // namespace

void WorkService::Launch(const Control& control, std::function<void()> body)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Reap();
    // A list keeps each Worker at its address while others come and go, and through the splice in
    // Shutdown, so the thread's reference to it stays good.
    Worker& worker = g_workers.emplace_back();
    worker.control = control;
    worker.thread = std::thread([&worker, body = std::move(body)] {
        body();
        worker.finished = true;
    });
}

void WorkService::Deliver(std::function<void()> call)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_closing || !wxTheApp) return;
    wxTheApp->CallAfter(std::move(call));
}

void WorkService::Shutdown()
{
    // The workers are taken out and the lock dropped before the joins: a body that is ending may
    // call Deliver, which needs the same lock, and joining under it would deadlock.
    std::list<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_closing = true;
        workers.splice(workers.end(), g_workers);
    }
    for (Worker& w : workers) w.control->Cancel();
    for (Worker& w : workers) w.thread.join();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closing = false;
}

size_t WorkService::Threads()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Reap();
    return g_workers.size();
}

LongWork::Result WorkService::Wait(const LongWork::Task& task, const std::function<bool(const LongWork::Control&)>& wait,
                                   int tickMs)
{
    return LongWork::Run(task, wait, tickMs, [](const Control& control, std::function<void()> body) {
        Launch(control, std::move(body));
    });
}
