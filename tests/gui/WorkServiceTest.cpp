#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/frame.h>

#include "common/GuiWait.h"
#include "gui/WorkService.h"

// Work off the GUI thread comes back to the window that asked, on the GUI
// thread: a result, or the failure it threw. A window gone, or work
// cancelled, gets nothing; the program's end waits for every thread and
// stops the ones still working.
TEST(WorkService, ResultsComeBackOnlyToAWindowStillThere)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "work");
    const std::thread::id gui = std::this_thread::get_id();
    int got = 0;
    std::string failure;
    bool onGuiThread = false;
    WorkService::Start<int>(
        frame, [](LongWork::Control&) { return 42; },
        [&](int& r) {
            got = r;
            onGuiThread = std::this_thread::get_id() == gui;
        });
    WorkService::Start<int>(
        frame, [](LongWork::Control&) -> int { throw std::runtime_error("не хватило памяти"); },
        [&](int&) { ADD_FAILURE() << "a result of work that failed"; }, [&](const std::string& why) { failure = why; });
    ASSERT_TRUE(WaitFor([&] { return got == 42 && !failure.empty(); }));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(failure, "не хватило памяти");

    // Cancelled work and work for a window that is gone deliver nothing.
    std::atomic<bool> release{false};
    bool delivered = false;
    const auto slow = [&](LongWork::Control&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    };
    WorkService::Control cancelled = WorkService::Start<int>(frame, slow, [&](int&) { delivered = true; });
    cancelled->Cancel();
    auto* other = new wxFrame(nullptr, wxID_ANY, "gone");
    WorkService::Start<int>(other, slow, [&](int&) { delivered = true; });
    other->Destroy();
    ASSERT_TRUE(Gone(other));
    release = true;
    ASSERT_TRUE(WaitFor([] { return WorkService::Threads() == 0; }));
    wxTheApp->ProcessPendingEvents(); // what the workers handed over runs now
    EXPECT_FALSE(delivered);

    // The end stops work that would never finish on its own and joins it.
    WorkService::Start<int>(
        frame,
        [](LongWork::Control& control) {
            while (!control.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        },
        [&](int&) { delivered = true; });
    const auto start = std::chrono::steady_clock::now();
    WorkService::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(WorkService::Threads(), 0u);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(delivered);
    frame->Destroy();
}

// A wait behind a progress window takes its worker from the service: the
// task runs off this thread, the waiter wakes at the task's end (not at its
// next tick), a failure comes back in words and a waiter that gives up
// stops the task.
TEST(WorkService, AWaitRunsOnAServiceThreadAndWakesAtItsEnd)
{
    const std::thread::id gui = std::this_thread::get_id();
    bool offThread = false;
    size_t threads = 0;
    const auto start = std::chrono::steady_clock::now();
    LongWork::Result done = WorkService::Wait(
        [&](LongWork::Control&) {
            offThread = std::this_thread::get_id() != gui;
            threads = WorkService::Threads();
        },
        [](const LongWork::Control&) { return true; }, 60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "woken by the tick, not the end";
    EXPECT_EQ(done.status, LongWork::Status::Done);
    EXPECT_TRUE(offThread);
    EXPECT_EQ(threads, 1u);

    const LongWork::Result failed = WorkService::Wait(
        [](LongWork::Control&) { throw std::runtime_error("сеть недоступна"); }, [](const LongWork::Control&) { return true; });
    EXPECT_EQ(failed.status, LongWork::Status::Failed);
    EXPECT_EQ(failed.failure, "сеть недоступна");

    int ticks = 0;
    const LongWork::Result stopped = WorkService::Wait(
        [](LongWork::Control& control) {
            while (!control.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&](const LongWork::Control&) { return ++ticks < 3; }, 5);
    EXPECT_EQ(stopped.status, LongWork::Status::Cancelled);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(WaitFor([] { return WorkService::Threads() == 0; }));
}
