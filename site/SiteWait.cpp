#include "site/SiteWait.h"

#include <thread>
#include <wx/progdlg.h>
#include <wx/utils.h>

SiteWait::SiteWait(tcOptions& options, wxProgressDialog& progress)
    : m_options(options), m_saved(options.runTransfer)
{
    options.runTransfer = [&progress](const tcOptions::Transfer& transfer) { Run(progress, transfer); };
}

SiteWait::~SiteWait()
{
    m_options.runTransfer = m_saved;
}

void SiteWait::Run(wxProgressDialog& progress, const tcOptions::Transfer& transfer)
{
    std::atomic<bool> cancel{false}, done{false};
    std::thread worker([&] {
        try {
            transfer(cancel);
        } catch (...) {
            // Out of memory on the worker: the exchange simply has no answer.
        }
        done = true;
    });
    while (!done) {
        if (!progress.Pulse()) cancel = true; // the user pressed Cancel
        wxMilliSleep(30);
    }
    worker.join();
}
