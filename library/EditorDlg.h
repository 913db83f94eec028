#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include <wx/dialog.h>

#include "base/LongWork.h"
#include "library/EditorPicture.h"
#include "solver/NonogramSolver.h"

class EditorCanvas;
class MessageSink;
class SwatchBar;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// "Новый кроссворд": the reader draws a crossword (or starts from a
// picture) and sees at once whether it has exactly one solution and how hard
// it is: the solver runs on a worker thread, and a new stroke cancels the
// run before it. Saved into "Мои кроссворды" (a new personal issue, the end
// of one, or in place of the crossword it was opened from with "Изменить");
// exported as .non or webpbn XML.
class EditorDlg : public wxDialog {
public:
    EditorDlg(wxWindow* parent, MessageSink& sink);
    ~EditorDlg() override;

    EditorPicture& picture() { return m_picture; }
    EditorCanvas* canvas() const { return m_canvas; }
    wxString Status() const;
    bool Checking() const { return m_checking; }
    // Opens crossword `page` of a personal issue for a change; false (said
    // to the reader) when it cannot be read.
    bool Edit(const wxString& issue, size_t page);
    // The issue file the crossword was saved into, or empty.
    const wxString& savedIssue() const { return m_saved; }
    // Every issue file a save changed.
    const std::vector<wxString>& changedIssues() const { return m_changed; }
    // Where "Сохранить" puts the crossword: the choice's entries.
    struct Target {
        wxString issue; // empty: a new issue
        long page = -1; // the crossword replaced; below 0: appended
        wxString name;  // the issue's name as the library shows it
    };
    const std::vector<Target>& targets() const { return m_targets; }
    // Asks for a file to open (save false) or to write; tests answer it.
    std::function<wxString(bool save, const wxString& wildcard)> chooseFile;

    // What the check says of a result ("Одно решение …", "Несколько решений …").
    static wxString StatusText(const NonogramSolver::Result& result);

    // False when nothing was saved (refused, failed, or the reader kept a
    // crossword of several solutions from being saved).
    bool Save();
    void Export(bool xml);
    void FromPicture();
    // Whether the picture, name or author changed since the last save (or opening).
    bool Modified() const;
    // Asks about unsaved changes; true when the editor may close.
    bool MayClose();
    SwatchBar* swatches() const { return m_swatches; }
    // Colour k (from 1) changed by the toolkit's colour chooser.
    void EditColour(int k);

private:
    void Changed();
    void CheckDone(const NonogramSolver::Result& result);
    void ShowVerdict(const wxString& text);
    void ShowColours();
    void ShowTargets();
    void ColoursChanged();
    void MarkSaved();
    wxString Choose(bool save, const wxString& wildcard);

    MessageSink& m_sink;
    EditorPicture m_picture;
    EditorCanvas* m_canvas = nullptr;
    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    wxSpinCtrl* m_colourCount = nullptr;
    SwatchBar* m_swatches = nullptr;
    std::vector<uint32_t> m_palette; // all fifteen: a colour hidden and shown again comes back as it was
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_author = nullptr;
    wxStaticText* m_status = nullptr;
    wxChoice* m_target = nullptr;
    std::vector<Target> m_targets;
    Target m_kept; // where the crossword is kept now (opened from, or saved to)
    std::vector<wxString> m_changed;
    std::shared_ptr<LongWork::Control> m_cancel; // of the check under way
    bool m_checking = false;
    wxString m_saved;
    wxString m_savedTitle, m_savedAuthor;
};
