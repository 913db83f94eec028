#include "library/SolveWait.h"

#include <chrono>
#include <memory>
#include <thread>
#include <wx/progdlg.h>
#include <wx/utils.h>

void SolveWait::Run(wxWindow* parent, const PuzzleImport::Work& work)
{
    std::atomic<bool> cancel{false}, done{false};
    std::thread worker([&] {
        try {
            work(cancel);
        } catch (...) {
            // Out of memory on the worker: nothing is added.
            cancel = true;
        }
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> progress;
    while (!done) {
        if (!progress && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kQuietMs))
            progress = std::make_unique<wxProgressDialog>(
                wxString::FromUTF8("Решение кроссворда"),
                wxString::FromUTF8("Программа решает кроссворды из файла: ищет решение,\n"
                                   "проверяет, что оно единственное, и оценивает сложность."),
                100, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        if (progress && !progress->Pulse()) cancel = true; // the user pressed Cancel
        wxMilliSleep(20);
    }
    worker.join();
}
