/*
 * Polls on the calling thread until the work has ended, then joins, so the flags and `work`
 * outlive the thread that refers to them.
 */
#include "library/WorkerWait.h"

#include <thread>
#include <wx/utils.h>

void WorkerWait::Run(const std::function<void(std::atomic<bool>& cancel)>& work, const std::function<bool()>& pulse)
{
    std::atomic<bool> cancel{false}, done{false};
    std::thread worker([&] {
        try {
            work(cancel);
        } catch (...) {
        }
        done = true;
    });
    while (!done) {
        // Cancelling is only a request: the loop goes on pulsing until the work returns.
        if (!pulse()) cancel = true;
        wxMilliSleep(20);
    }
    worker.join();
}
