#pragma once
#include <optional>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <wx/app.h>

#include "base/LongWork.h"
#include <wx/weakref.h>
#include <wx/window.h>

// Work off the GUI thread: for a window that goes on being used meanwhile
// (the editor's check of its picture), or waited for behind a progress
// window (Wait). The work runs as LongWork runs it
// behind a progress window: with a control to report to and to be
// cancelled through, what it throws turned into words. Its result, or that
// failure, comes back on the GUI thread to the window that asked, never to
// one that is gone or for work cancelled since. Every thread is joined:
// finished ones as new work starts, the rest (cancelled) when the program
// ends.
class WorkService {
public:
    using Control = std::shared_ptr<LongWork::Control>;

    // Starts `work` on a worker thread; returns its control (Cancel() it
    // when the result is no longer wanted).
    template <class R>
    static Control Start(wxWindow* window, std::function<R(LongWork::Control&)> work, std::function<void(R&)> done,
                         std::function<void(const std::string&)> failed = {})
    {
        Control control = std::make_shared<LongWork::Control>();
        wxWeakRef<wxWindow> asker(window);
        Launch(control, [asker, control, work = std::move(work), done = std::move(done), failed = std::move(failed)] {
            auto result = std::make_shared<std::optional<R>>();
            const LongWork::Result run =
                LongWork::Perform([&](LongWork::Control& c) { result->emplace(work(c)); }, *control);
            if (run.status == LongWork::Status::Cancelled) return;
            Deliver([asker, control, result, run, done, failed] {
                // The window is gone, or the work no longer wanted.
                if (!asker || control->Cancelled()) return;
                if (run.status == LongWork::Status::Done && *result)
                    done(**result);
                else if (failed)
                    failed(run.failure);
            });
        });
        return control;
    }
    // Runs `task` on a worker thread and waits for it here, waking as soon
    // as it ends; meanwhile `wait` runs every `tickMs` (the progress window
    // keeps itself alive), and answering false asks the task to stop.
    static LongWork::Result Wait(const LongWork::Task& task, const std::function<bool(const LongWork::Control&)>& wait,
                                 int tickMs = 20);
    // Sets every unfinished job's cancel flag and waits for its thread; no
    // result is delivered after. The program calls it as it ends, before the
    // toolkit goes.
    static void Shutdown();
    // Worker threads still working (the finished ones are joined first).
    static size_t Threads();

private:
    static void Launch(const Control& control, std::function<void()> body);
    // To the GUI thread, unless the service is shutting down.
    static void Deliver(std::function<void()> call);
};
