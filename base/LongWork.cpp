/*
 * Runs a task beside a waiting thread and turns whatever the task throws into a result. Run hands
 * a body to the launcher or to a thread of its own; the body goes through Perform, which makes
 * failure text of an exception, then a status of that text and the cancel flag. The waiter learns
 * of the end through a condition variable. It asks for a stop only by setting the flag, so a task
 * that never looks at the flag runs to its end.
 */
#include "base/LongWork.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <new>
#include <thread>

void LongWork::Control::Report(double done, const std::string& note)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = done;
    m_note = note;
}

double LongWork::Control::done() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

std::string LongWork::Control::note() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_note;
}

namespace {

// The task, with whatever it throws turned into words.
std::string Attempt(const LongWork::Task& task, LongWork::Control& control)
{
    try {
        task(control);
        return std::string();
    } catch (const std::bad_alloc&) {
        return "не хватило памяти";
    } catch (const std::exception& e) {
        // Empty text would be taken for success by Outcome, so an exception without words gets
        // some.
        return *e.what() ? e.what() : "внутренняя ошибка";
    } catch (...) {
        return "внутренняя ошибка";
    }
}

LongWork::Result Outcome(const std::string& failure, const LongWork::Control& control)
{
    // A failure outranks a cancel; a task that returns normally after a cancel counts as
    // Cancelled, even if it had finished its work.
    if (!failure.empty()) return {LongWork::Status::Failed, failure};
    return {control.Cancelled() ? LongWork::Status::Cancelled : LongWork::Status::Done, std::string()};
}

} // namespace

LongWork::Result LongWork::Perform(const Task& task, Control& control)
{
    const std::string failure = Attempt(task, control);
    return Outcome(failure, control);
}

LongWork::Result LongWork::Run(const Task& task, const std::function<bool(const Control&)>& wait, int tickMs,
                              const Launcher& launch)
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
        Result result;
    };
    // Shared with the body: a launched thread is not joined here, so Run may return while that
    // thread is still releasing the mutex.
    auto outcome = std::make_shared<Outcome>();
    auto control = std::make_shared<Control>();
    // The task may hold the caller's locals: this thread waits for its end.
    std::function<void()> body = [outcome, control, &task] {
        Result result = Perform(task, *control);
        std::lock_guard<std::mutex> lock(outcome->mutex);
        outcome->result = std::move(result);
        outcome->finished = true;
        outcome->ended.notify_all();
    };
    std::thread own;
    if (launch)
        launch(control, std::move(body));
    else
        own = std::thread(std::move(body));
    {
        std::unique_lock<std::mutex> lock(outcome->mutex);
        while (!outcome->ended.wait_for(lock, std::chrono::milliseconds(tickMs), [&] { return outcome->finished; })) {
            // The lock is off during the tick so that the task can post its end meanwhile; the
            // flag is tested again before the next sleep, so that end is not missed.
            lock.unlock();
            if (!wait(*control)) control->Cancel();
            lock.lock();
        }
    }
    if (own.joinable()) own.join();
    return outcome->result;
}

LongWork::Result LongWork::RunHere(const Task& task)
{
    Control control;
    return Perform(task, control);
}
