/*
 * Passes the work to WorkerWait together with a callback that creates the progress dialog once the
 * quiet time has passed and pulses it from then on. The dialog belongs to this call and is
 * destroyed when it returns.
 */
#include "library/SolveWait.h"
#include "app/ModalGuard.h"
#include "library/WorkerWait.h"

#include <chrono>
#include <memory>
#include <wx/progdlg.h>

void SolveWait::Run(wxWindow* parent, const PuzzleImport::Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    WorkerWait::Run(work, [&] {
        if (!progress && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kQuietMs))
            progress = std::make_unique<wxProgressDialog>(
                wxString::FromUTF8("Решение кроссворда"),
                wxString::FromUTF8("Программа решает кроссворды из файла: ищет решение,\n"
                                   "проверяет, что оно единственное, и оценивает сложность."),
                100, ModalGuard::Over(parent), wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        // Before the dialog exists the answer is true; afterwards Pulse gives false once Cancel
        // was pressed.
        return !progress || progress->Pulse();
    });
}
