#pragma once
#include <map>
#include <set>
#include <wx/bmpbndl.h>
#include <functional>
#include <memory>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/timer.h>

class DrawBase;

class KeywordDlg;
class NGCanvas;
class NGNumber;
class TutorPanel;
class Watch;
class wxDialog;
class wxHtmlHelpController;

// The main window: the board, the column of tool buttons with the
// stopwatch, the flows that choose an issue and a crossword, autosave.
class NGFrm : public wxFrame {
public:
    enum { ID_ISSUE = 6000, ID_CROSSWORD, ID_SETTINGS, ID_SCALE, ID_MARKS, ID_CLEAR, ID_UNDO, ID_HELP, ID_PRINT,
           ID_SMALLER, ID_LARGER, ID_FIT, ID_COMFORT, ID_FIT_VERTICAL, ID_FIT_HORIZONTAL, ID_ACCEPT, ID_BACK,
           ID_SAVE, ID_HELP_KEY, ID_AUTOSAVE, ID_WATCH };
    // Past the palette's identifiers (from 6021). Each tool is a row of ToolTable.
    enum { ID_TUTOR = 6040, ID_TUTOR_KEY };

    NGFrm();
    ~NGFrm() override;

    void ChooseIssue();
    // An issue file from outside (the command line, a later start): into the
    // library, made the one to open. False when it was not taken.
    bool AddFile(const wxString& file);
    // From a later start while this one runs: added, selected in the issue
    // dialog, and the window comes to the front.
    void TakeFile(const wxString& file);
    // True when the reader chose a crossword (rather than closing the dialog).
    bool ChooseCrossword();
    void OpenCrossword();
    void RestartAutosave();
    void SetToolMode(int mode);
    void Command(int id);

    int toolMode() const { return m_toolMode; }
    NGCanvas* canvas() const { return m_canvas; }
    NGNumber* issue() const { return m_issue.get(); }
    Watch* watch() const { return m_watch; }
    wxTimer& autosave() { return m_autosave; }
    wxBitmapButton* ToolButton(int id) const
    {
        const auto found = m_buttons.find(id);
        return found == m_buttons.end() ? nullptr : found->second;
    }
    TutorPanel* tutor() const { return m_tutor; }
    // A tool button's face at one and two times the size, for any screen scale.
    static wxBitmapBundle Face(const wxImage& icon);
    static wxBitmap FaceAt(const wxImage& icon, int scale);
    // A tool's icon in the program's colours.
    static wxImage ThemedIcon(int id);
    // Runs the modal dialogs of the flows; tests answer them.
    std::function<int(wxDialog&)> runDialog;
    std::function<int(KeywordDlg&)> runKeywordDialog;

private:
    friend class ToolTable; // its rows name what each tool runs
    void RunIssue(int) { ChooseIssue(); }
    void RunCrossword(int) { ChooseCrossword(); }
    void RunSettingsTool(int);
    void RunScale(int) { SetToolMode(1); }
    void RunMarks(int);
    void RunClear(int);
    void RunUndo(int);
    void RunTutor(int);
    void RunHelp(int) { ShowHelp(); }
    void RunPrint(int);
    void RunZoom(int id);
    void RunFitDirection(int id);
    void RunAccept(int);
    void RunBack(int);
    void RunSave(int) { SaveIssue(true); }
    void BuildButtons();
    void OnCommand(wxCommandEvent& event);
    void OnAutosave(wxTimerEvent& event);
    void OnWatch(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The tool column's buttons in the order the keyboard visits them.
    std::vector<wxWindow*> KeyboardColumn() const;
    // The distance between the tool buttons for the window's height.
    int ButtonStep() const;
    // The seconds since the last count added to the crossword on the board.
    void CountTime();
    // A crossword solved just now, into the reader's statistics.
    void RecordSolved(DrawBase& renderer);
    void StopAutosave();
    // Saves the progress; a failure is said once (every time when the user
    // asked with `always`) until a save succeeds again.
    bool SaveIssue(bool always);
    // The open issue's file was rewritten by the editor: read again, the
    // same crossword current; false (the issue closed) when it no longer opens.
    bool ReloadIssue();
    bool IssueChanged(const std::vector<wxString>& changed) const;
    void OnClose(wxCloseEvent& event);
    void ShowHelp();
    int Run(wxDialog& dialog);
    bool RunSettings();

    NGCanvas* m_canvas = nullptr;
    std::unique_ptr<NGNumber> m_issue;
    int m_toolMode = 0;
    bool m_saveFailureSaid = false;
    wxTimer m_autosave;
    std::map<int, wxBitmapButton*> m_buttons; // by tool
    TutorPanel* m_tutor = nullptr;
    Watch* m_watch = nullptr;
    long m_timeMark = 0;
    int m_buttonStep = 50;
    std::set<wxString> m_taking; // files handed over whose adding is under way
    std::unique_ptr<wxHtmlHelpController> m_help;
};
