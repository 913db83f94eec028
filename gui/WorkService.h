#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

// Work off the GUI thread for a window that goes on being used meanwhile
// (the editor's check of its picture): the work gets a cancel flag, and its
// result, or the failure it threw, comes back on the GUI thread to the window
// that asked, never to one that is gone or to work cancelled since. Every
// thread is joined: finished ones as new work starts, the rest (cancelled)
// when the program ends.
class WorkService {
public:
    using Cancel = std::shared_ptr<std::atomic<bool>>;

    // Starts `work` on a worker thread; returns its cancel flag.
    template <class R>
    static Cancel Start(wxWindow* window, std::function<R(const std::atomic<bool>&)> work,
                        std::function<void(R&)> done, std::function<void(const std::string&)> failed = {})
    {
        Cancel cancel = std::make_shared<std::atomic<bool>>(false);
        wxWeakRef<wxWindow> asker(window);
        Launch(cancel, [asker, cancel, work = std::move(work), done = std::move(done), failed = std::move(failed)] {
            std::shared_ptr<R> result;
            std::string failure;
            try {
                result = std::make_shared<R>(work(*cancel));
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown failure";
            }
            if (*cancel) return;
            Deliver([asker, cancel, result, failure, done, failed] {
                if (!asker || *cancel) return; // the window is gone, or the work no longer wanted
                if (result)
                    done(*result);
                else if (failed)
                    failed(failure);
            });
        });
        return cancel;
    }
    // Sets every unfinished job's cancel flag and waits for its thread; no
    // result is delivered after. The program calls it as it ends, before the
    // toolkit goes.
    static void Shutdown();
    // Worker threads still working (the finished ones are joined first).
    static size_t Threads();

private:
    static void Launch(const Cancel& cancel, std::function<void()> body);
    // To the GUI thread, unless the service is shutting down.
    static void Deliver(std::function<void()> call);
};
