#pragma once
#include "settings/tcOptions.h"

class wxProgressDialog;

// While it lives, every site request runs on a worker thread; the GUI
// thread keeps the progress dialog alive (pulsing it) and its Cancel button
// stops the transfer. The window never freezes on a slow or silent site.
class SiteWait {
public:
    SiteWait(tcOptions& options, wxProgressDialog& progress);
    ~SiteWait();
    SiteWait(const SiteWait&) = delete;
    SiteWait& operator=(const SiteWait&) = delete;

    static void Run(wxProgressDialog& progress, const tcOptions::Transfer& transfer);

private:
    tcOptions& m_options;
    std::function<void(const tcOptions::Transfer&)> m_saved;
};
