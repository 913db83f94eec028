#pragma once
#include "base/CountingSink.h"
#include <functional>
#include <memory>
#include <vector>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "model/tcNumberBase.h"

#include "model/tcNumberInfo.h"

class MessageSink;
class tcNumberBase;
class tcNumberTree;
class EditorDlg;
class RandomDlg;
class wxButton;

// The issue selection dialog for one kind of issue file: the issue tree and
// the buttons to open, add and delete issues.
class tcFileDlg : public wxDialog {
public:
    enum { ID_TREE = 1100, ID_OPEN = 1101, ID_DIGITAL = 1102, ID_PROFILE = 1103, ID_ADD = 1104, ID_DELETE = 1105, ID_NEW = 1106, ID_RANDOM = 1107, ID_STATS = 1108 };

    tcFileDlg(wxWindow* parent, MessageSink& sink);
    ~tcFileDlg() override;

    // The issue the dialog opened; the caller takes it after wxID_OK.
    std::unique_ptr<tcNumberBase> TakeIssue() { return std::move(m_issue); }
    tcNumberTree* tree() const { return m_tree; }
    bool digital() const { return m_digital; }

    // Chooses the files to add (issues or puzzle files); tests replace the
    // file dialog.
    std::function<wxArrayString()> chooseFiles;
    // Runs the editor of "Новый кроссворд"; tests drive it.
    std::function<int(EditorDlg&)> runEditor;
    void NewCrossword();
    // The issue files the editor changed while the dialog was open: one of
    // them may be the issue the caller has open.
    const std::vector<wxString>& changedIssues() const { return m_changed; }
    // Runs "Случайный кроссворд"; tests may drive it.
    std::function<int(RandomDlg&)> runRandom;
    void RandomCrossword();
    // The crossword to open at once (a random one just made), or -1 for the
    // reader's choice.
    int openPage() const { return m_openPage; }
    // Shows the profile dialog; tests replace it.
    std::function<void(wxWindow*)> showProfile;

    void OpenSelected(bool digital);
    void DeleteSelected();
    void AddIssue();
    // The library changed behind the dialog (a file opened from outside):
    // the tree is read again and the issue last added is chosen.
    void ShowLastAdded();

protected:
    virtual void CreateLayout();
    virtual void PrepareOpenedIssue(const tcNumberInfo& record) = 0;
    virtual void DeleteCompanionFiles(const wxString& path) { (void)path; }
    virtual wxString GetFileType() const = 0;
    virtual std::unique_ptr<tcNumberBase> CreateIssueObject() = 0;

    std::unique_ptr<tcNumberBase> m_issue;
    bool m_digital = false;
    CountingSink m_sink; // the caller's, counted

private:
    int m_rowWidth = 0; // the buttons side by side
    void OnMaximize(wxMaximizeEvent& event);
    void FitColumn();
    wxRect ColumnRect() const;
    wxTimer m_placer;
    int m_settle = 0;
    bool m_column = false; // shown as the column, the "maximized" state of this dialog
    tcNumberTree* m_tree = nullptr;
    std::vector<wxString> m_changed;
    int m_openPage = -1;
};
