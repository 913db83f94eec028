/*
 * Runs a task on a worker thread while the calling thread ticks a progress window, whose answer to
 * each tick decides whether the task goes on. Run makes the window itself once the quiet time has
 * passed, Pulsing drives one already shown, and Behind wraps Run as a runner.
 */
#include "gui/WorkWindow.h"
#include "gui/ProgressBox.h"
#include "gui/ModalGuard.h"
#include "gui/WorkService.h"

#include <chrono>
#include <memory>
#include <wx/progdlg.h>

LongWork::Result WorkWindow::Run(wxWindow* parent, const wxString& title, const wxString& message,
                                 const LongWork::Task& task, int quietMs)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    return WorkService::Wait(task, [&](const LongWork::Control& control) {
        if (!progress) {
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(quietMs)) return true;
            progress = std::make_unique<ProgressBox>(
                title, message, 1000, ModalGuard::Over(parent),
                wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        }
        const double done = control.done();
        const std::string note = control.note();
        const wxString text = note.empty() ? message : wxString::FromUTF8(note);
        // Nothing measured yet (the one crossword of one being solved): the
        // bar moves and the time runs, so the reader sees the work going on.
        if (done <= 0) return progress->Pulse(text);
        // The window hides itself when it reaches its maximum of 1000, so the bar stops at 999
        // until the task has ended: 0.5 shows 500, 1.0 shows 999.
        return progress->Update(std::min(int(done * 1000), 999), text);
    });
}

LongWork::Runner WorkWindow::Pulsing(wxProgressDialog& progress)
{
    // Only a reference is kept: the progress window must outlive the runner.
    return [&progress](const LongWork::Task& task) {
        return WorkService::Wait(task, [&progress](const LongWork::Control&) { return progress.Pulse(); });
    };
}

LongWork::Runner WorkWindow::Behind(wxWindow* parent, const wxString& title, const wxString& message, int quietMs)
{
    // The words are copied into the runner, the parent only as a pointer, so it must still exist
    // whenever the runner is used.
    return [=](const LongWork::Task& task) { return Run(parent, title, message, task, quietMs); };
}
