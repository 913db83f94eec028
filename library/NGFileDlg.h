#pragma once
#include "library/tcFileDlg.h"

// The issue selection dialog of this program's issue files.
class NGFileDlg : public tcFileDlg {
public:
    NGFileDlg(wxWindow* parent, MessageSink& sink);

protected:
    void PrepareOpenedIssue(const tcNumberInfo& record) override;
    void DeleteCompanionFiles(const wxString& path) override;
    wxString GetFileType() const override { return "ngrm"; }
    std::unique_ptr<tcNumberBase> CreateIssueObject() override;
};
