#include "base/LongWork.h"

#include <chrono>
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
        return *e.what() ? e.what() : "внутренняя ошибка";
    } catch (...) {
        return "внутренняя ошибка";
    }
}

LongWork::Result Outcome(const std::string& failure, const LongWork::Control& control)
{
    if (!failure.empty()) return {LongWork::Status::Failed, failure};
    return {control.Cancelled() ? LongWork::Status::Cancelled : LongWork::Status::Done, std::string()};
}

} // namespace

LongWork::Result LongWork::Perform(const Task& task, Control& control)
{
    const std::string failure = Attempt(task, control);
    return Outcome(failure, control);
}

LongWork::Result LongWork::Run(const Task& task, const std::function<bool(const Control&)>& wait, int tickMs)
{
    Control control;
    std::atomic<bool> finished{false};
    Result result;
    std::thread worker([&] {
        result = Perform(task, control);
        finished = true;
    });
    while (!finished) {
        if (!wait(control)) control.Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(tickMs));
    }
    worker.join();
    return result;
}

LongWork::Result LongWork::RunHere(const Task& task)
{
    Control control;
    return Perform(task, control);
}
