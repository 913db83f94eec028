#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Long work (solving puzzles, an exchange with the site) runs on a worker
// thread while the waiting thread keeps its window alive: the work reports
// how far it is, the reader may ask it to stop, and a failure of the work
// comes back to the waiter instead of being lost. Knows no window: the
// program's progress window and the tests' waiters sit on top of it.
class LongWork {
public:
    // What the work and its waiter share.
    class Control {
    public:
        bool Cancelled() const { return m_cancel.load(); }
        void Cancel() { m_cancel = true; }
        // The flag itself, for work that polls it directly.
        std::atomic<bool>& cancelFlag() { return m_cancel; }
        // How far the work is, 0 to 1 (below 0: not known), and what it is
        // doing now (UTF-8, for the reader).
        void Report(double done, const std::string& note = std::string());
        double done() const;
        std::string note() const;

    private:
        std::atomic<bool> m_cancel{false};
        mutable std::mutex m_mutex;
        double m_done = -1;
        std::string m_note;
    };
    using Task = std::function<void(Control&)>;
    enum class Status { Done, Cancelled, Failed };
    struct Result {
        Status status = Status::Done;
        std::string failure; // for Failed: what went wrong, for the reader (UTF-8)
    };
    // Starts a body on a thread of the caller's (the program's work
    // service, which joins its threads at the end).
    using Launcher = std::function<void(const std::shared_ptr<Control>&, std::function<void()>)>;
    // Runs `task` on a worker thread (a thread of its own without
    // `launch`); `wait` runs on this thread every `tickMs` until the task
    // ends, and answering false asks it to stop. The waiter wakes the
    // moment the task ends, not at its next tick.
    static Result Run(const Task& task, const std::function<bool(const Control&)>& wait, int tickMs = 20,
                      const Launcher& launch = {});
    // The same without a waiter, on this thread (tools, tests).
    static Result RunHere(const Task& task);
    // Runs the task on this thread with the given control: what it throws
    // is turned into words. The one way work is run, whoever waits for it.
    static Result Perform(const Task& task, Control& control);
    // How a caller has its work run: behind a window, or here.
    using Runner = std::function<Result(const Task&)>;
};
