/*
 * Fits the common issue dialog to this program's issues: it creates their object, opens it for
 * play in the chosen mode and deletes companion files.
 */
#include "library/NGFileDlg.h"
#include "model/PlayKit.h"
#include "library/IssueLibrary.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"


NGFileDlg::NGFileDlg(wxWindow* parent, MessageSink& sink) : tcFileDlg(parent, sink)
{
    CreateLayout();
}

void NGFileDlg::PrepareOpenedIssue(const tcNumberInfo&)
{
    GetOptions().CurType = m_digital ? 1 : 0;
    auto* issue = static_cast<NGNumber*>(m_issue.get());
    // An issue that does not open for play is dropped, leaving m_issue null.
    if (!issue->OpenForPlay(PlayKit{m_digital, GetOptions().Rotate})) m_issue.reset();
}

void NGFileDlg::DeleteCompanionFiles(const wxString& path)
{
    IssueLibrary::DeleteCompanions(path);
}

std::unique_ptr<tcNumberBase> NGFileDlg::CreateIssueObject()
{
    return std::make_unique<NGNumber>(m_sink, GetOptions().UserDir());
}
