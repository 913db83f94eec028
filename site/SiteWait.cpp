/*
 * Puts its own runner into the options while it lives and restores the former one at the end, so
 * such waits can be nested.
 */
#include "site/SiteWait.h"
#include "library/WorkerWait.h"

#include <wx/progdlg.h>

SiteWait::SiteWait(tcOptions& options, wxProgressDialog& progress)
    : m_options(options), m_saved(options.runTransfer)
{
    // The dialog is captured by reference and must outlive this object.
    options.runTransfer = [&progress](const tcOptions::Transfer& transfer) { Run(progress, transfer); };
}

SiteWait::~SiteWait()
{
    m_options.runTransfer = m_saved;
}

void SiteWait::Run(wxProgressDialog& progress, const tcOptions::Transfer& transfer)
{
    WorkerWait::Run(transfer, [&progress] { return progress.Pulse(); });
}
