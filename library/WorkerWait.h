#pragma once
#include <atomic>
#include <functional>

// Runs work on a worker thread while the GUI thread calls `pulse` every
// 20 ms to keep its progress window alive; `pulse` answering false (the
// user pressed Cancel) raises the work's cancel flag. Work that throws (out
// of memory on the worker) simply ends.
class WorkerWait {
public:
    static void Run(const std::function<void(std::atomic<bool>& cancel)>& work, const std::function<bool()>& pulse);
};
