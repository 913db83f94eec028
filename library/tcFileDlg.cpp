#include "library/tcFileDlg.h"
#include <wx/wrapsizer.h>
#include "library/EditorDlg.h"
#include "library/RandomDlg.h"
#include "library/StatsDlg.h"
#include "gui/WorkWindow.h"
#include "library/PuzzleImport.h"
#include "gui/LibraryIcons.h"
#include "library/tcNumberTree.h"
#include "base/MessageSink.h"
#include "model/tcNumberBase.h"
#include "settings/NGOptions.h"
#include "settings/tcProfileDlg.h"
#include "site/SiteClient.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>

tcFileDlg::tcFileDlg(wxWindow* parent, MessageSink& sink)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Выбор номера"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER, "dialog"),
      m_sink(sink)
{
    Bind(wxEVT_MAXIMIZE, &tcFileDlg::OnMaximize, this);
}

tcFileDlg::~tcFileDlg()
{
    if (!m_tree) return;
    const tcNumberInfo* selected = m_tree->GetSelectedIssue();
    if (selected && selected->local) {
        NGOptions& options = GetOptions();
        options.LastNumber = int32_t(selected->IdentifierNumber());
        options.MaximizeFileDialog = m_column;
        options.Save();
    }
}

void tcFileDlg::CreateLayout()
{
    // Half the main window's height; never less than a usable tree, even
    // when the main window is still being placed.
    const int H = std::max(GetParent() ? GetParent()->GetSize().y / 2 : 400, 200);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    outer->AddSpacer(4);
    outer->Add(column, 1, wxEXPAND);
    column->AddSpacer(4);
    m_tree = new tcNumberTree(this, wxSize(300, H), m_sink);
    m_tree->loadSiteCatalogue = [this](tcNumberTree& tree) {
        SiteClient client(this, m_sink);
        client.LoadSiteCatalogue(tree);
    };
    column->Add(m_tree, 1, wxEXPAND);
    // The buttons in one row where it fits, in two on a narrow screen (800
    // pixels): every one stays reachable.
    auto* row = new wxWrapSizer(wxHORIZONTAL, wxEXTEND_LAST_ON_EACH_LINE | wxREMOVE_LEADING_SPACES);
    m_rowWidth = 0;
    auto button = [&](int id, const char* label, const char* icon, int proportion) {
        auto* b = new wxButton(this, id, wxString::FromUTF8(label));
        b->SetBitmap(LibraryIcons::Button(icon), wxLEFT);
        row->Add(b, proportion, wxEXPAND | wxBOTTOM, 2);
        m_rowWidth += b->GetBestSize().x + 8;
        return b;
    };
    wxButton* open = button(ID_OPEN, "Выбрать", "open", 1);
    row->AddSpacer(8);
    if (GetFileType() == "ngrm") {
        button(ID_DIGITAL, "Цифровой", "digital", 0);
        row->AddSpacer(8);
    }
    button(ID_PROFILE, "Профиль", "profile", 0);
    row->AddSpacer(8);
    button(ID_ADD, "Добавить", "add", 0);
    row->AddSpacer(8);
    button(ID_NEW, "Новый кроссворд", "add", 0);
    row->AddSpacer(8);
    button(ID_RANDOM, "Случайный кроссворд", "random", 0);
    row->AddSpacer(8);
    button(ID_STATS, "Статистика", "stats", 0);
    row->AddSpacer(8);
    button(ID_DELETE, "Удалить", "delete", 0);
    row->AddSpacer(8);
    button(wxID_CANCEL, "Закрыть", "close", 1);
    column->Add(row, 0, wxEXPAND);
    SetSizer(outer);
    outer->SetSizeHints(this);
    open->SetDefault();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenSelected(false); }, ID_OPEN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenSelected(true); }, ID_DIGITAL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (showProfile) {
            showProfile(this);
            return;
        }
        tcProfileDlg profile(this, GetOptions());
        profile.ShowModal();
    }, ID_PROFILE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddIssue(); }, ID_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewCrossword(); }, ID_NEW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, ID_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RandomCrossword(); }, ID_RANDOM);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        StatsDlg stats(this, m_sink);
        stats.ShowModal();
    }, ID_STATS);
    m_tree->Bind(wxEVT_TREELIST_ITEM_ACTIVATED, [this](wxTreeListEvent&) { OpenSelected(false); });
    // The tree view keeps Esc for itself: the dialog closes on it wherever the focus is.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });

    const int32_t last = GetOptions().LastNumber;
    if (!m_tree->SelectIssue(m_tree->LocalRoot(), last) && !m_tree->SelectIssue(m_tree->SiteRoot(), last))
        m_tree->SelectNewestLocal(); // a first start: the issue that came with the program
    // Asked to be maximized; for this dialog that means the column as tall as
    // the main window (see OnMaximize), laid out already for a window manager
    // that does not answer.
    Maximize(true);
    Centre(wxBOTH);
    FitColumn();
    m_tree->Resort();
    // The view expands rows only once it is shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        CallAfter([this] { m_tree->ExpandToSelection(); });
        // The window manager maps the dialog where it likes and sizes the
        // main window only at the program's start: for a moment after
        // showing, the column is placed again until it stands where it should.
        m_settle = 0;
        m_placer.Start(150);
    });
    m_placer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!m_column || ++m_settle > 20) {
            m_placer.Stop();
            return;
        }
        const wxRect want = ColumnRect();
        if (GetRect() != want) FitColumn();
    });
}

wxRect tcFileDlg::ColumnRect() const
{
    wxWindow* parent = GetParent();
    if (!parent) return GetRect();
    wxSize client = parent->GetClientSize();
    wxPoint origin;
    // A main window not on screen yet has no place to ask about.
    if (parent->IsShownOnScreen()) origin = parent->ClientToScreen(wxPoint(0, 0));
    if (!parent->IsShownOnScreen() || client.x < GetMinSize().x || client.y < 300) {
        // The main window has no real size yet: the screen's work area stands in.
        const wxRect work = wxDisplay(parent).GetClientArea();
        client = work.GetSize();
        origin = work.GetPosition();
    }
    // Wide enough for the names and the other columns and for the row of
    // buttons (as the sizer asks, the same before and after the window
    // manager has framed the window), within the main window.
    const int sizerLeast = GetSizer() ? ClientToWindowSize(GetSizer()->GetMinSize()).x : 0;
    const int oneRow = ClientToWindowSize(wxSize(m_rowWidth + 8, 0)).x;
    const int least = std::max({GetMinSize().x, sizerLeast, std::min(oneRow, client.x)});
    const int width = std::min(std::max(least, m_tree->NeededWidth() + 8), std::max(client.x, least));
    return wxRect(origin.x + (client.x - width) / 2, origin.y, width, client.y);
}

void tcFileDlg::FitColumn()
{
    wxWindow* parent = GetParent();
    if (!parent) return;
    parent->Freeze();
    // Forced: the toolkit skips a size it believes it has, while the window
    // manager may have placed the window elsewhere when it mapped it.
    SetSize(ColumnRect(), wxSIZE_FORCE);
    parent->Thaw();
    m_column = true;
}

void tcFileDlg::OnMaximize(wxMaximizeEvent&)
{
    // A window manager would make it the whole screen: it becomes the column
    // instead, on opening and from the maximize button alike.
    if (IsMaximized()) Maximize(false);
    FitColumn();
}

void tcFileDlg::OpenSelected(bool digital)
{
    m_digital = digital;
    const tcNumberInfo* selected = m_tree->GetSelectedIssue();
    if (!selected) return;
    const tcNumberInfo record = *selected;
    tcNumberInfo info = record;
    if (record.local) {
        std::unique_ptr<tcNumberBase> probe = CreateIssueObject();
        const int said = m_sink.said();
        if (!probe->Load(info, false)) {
            // One box: the reader has been told already when the file said why.
            if (m_sink.said() == said) m_sink.Show(wxString::FromUTF8("Номер поврежден!"), wxString::FromUTF8("Ошибка"));
            probe.reset();
            GetOptions().LastNumber = int32_t(record.IdentifierNumber());
            m_tree->LoadLocalIssues();
            if (!m_tree->SelectIssue(m_tree->LocalRoot(), GetOptions().LastNumber))
                m_tree->SelectIssue(m_tree->SiteRoot(), GetOptions().LastNumber);
            return;
        }
    }
    if (!record.local) {
        SiteClient client(this, m_sink);
        client.DownloadIssues({record.SiteFilePath()});
    }
    m_issue.reset();
    std::unique_ptr<tcNumberBase> issue = CreateIssueObject();
    info = record;
    if (issue->Load(info, true)) {
        m_issue = std::move(issue);
        PrepareOpenedIssue(record);
        if (m_issue) {
            EndModal(wxID_OK);
            return;
        }
    }
    GetOptions().LastNumber = int32_t(record.IdentifierNumber());
    m_tree->LoadLocalIssues();
    if (!m_tree->SelectIssue(m_tree->LocalRoot(), GetOptions().LastNumber))
        m_tree->SelectIssue(m_tree->SiteRoot(), GetOptions().LastNumber);
}

void tcFileDlg::DeleteSelected()
{
    const tcNumberInfo* selected = m_tree->GetSelectedIssue();
    if (!selected || !selected->local) return;
    if (!m_sink.Ask(wxString::FromUTF8("Вы уверены,\nчто хотите удалить номер?"), wxString::FromUTF8("Удаление")))
        return;
    const wxString path = selected->FilePath(GetOptions().UserDir());
    if (path.empty()) return;
    IssueLibrary::DeleteIssue(path);
    DeleteCompanionFiles(path);
    m_tree->RemoveSelectedIssue();
}

void tcFileDlg::ShowLastAdded()
{
    m_tree->LoadLocalIssues();
    if (m_tree->SelectIssue(m_tree->LocalRoot(), GetOptions().LastNumber)) m_tree->ExpandToSelection();
}

void tcFileDlg::NewCrossword()
{
    EditorDlg editor(this, m_sink);
    if (runEditor) runEditor(editor);
    else editor.ShowModal();
    m_changed.insert(m_changed.end(), editor.changedIssues().begin(), editor.changedIssues().end());
    if (!editor.savedIssue().empty()) m_tree->SelectIssueByFile(editor.savedIssue());
}

void tcFileDlg::RandomCrossword()
{
    RandomDlg random(this, m_sink);
    const int answer = runRandom ? runRandom(random) : random.ShowModal();
    if (answer != wxID_OK || random.place().page < 0) return;
    m_tree->LoadLocalIssues();
    m_tree->SelectIssueByFile(random.place().path);
    const tcNumberInfo* selected = m_tree->GetSelectedIssue();
    if (!selected || !selected->local) return;
    m_openPage = random.place().page;
    OpenSelected(false);
    if (!m_issue) m_openPage = -1;
}

void tcFileDlg::AddIssue()
{
    wxArrayString chosen;
    if (chooseFiles) {
        chosen = chooseFiles();
    } else {
        const wxString type = GetFileType();
        // Issues, and puzzles from open formats, which become a personal issue.
        const wxString issues = PuzzleImport::AnyCase(type), puzzles = PuzzleImport::Patterns(),
                       all = issues + ";" + puzzles;
        // The labels name the extensions plainly; the patterns take them in any case.
        wxString named;
        for (const char* e : {"non", "xml", "g", "nin", "pbn"}) named << (named.empty() ? "*." : ", *.") << e;
        wxFileDialog dialog(this, wxString::FromUTF8("Добавить номер или кроссворды"), wxString(), wxString(),
                            wxString::FromUTF8("Номера и кроссворды|") + all + "|" +
                                wxString::FromUTF8("Номера (*.") + type + ")|" + issues + "|" +
                                wxString::FromUTF8("Кроссворды (") + named + ")|" + puzzles + "|" +
                                wxString::FromUTF8("Все файлы|*"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize,
                            "filedlg");
        if (dialog.ShowModal() == wxID_OK) dialog.GetPaths(chosen);
    }
    const wxString added = PuzzleImport::AddFiles(
        std::vector<wxString>(chosen.begin(), chosen.end()), GetOptions().UserDir(), m_sink,
        WorkWindow::Behind(this, wxString::FromUTF8(PuzzleImport::kWorkTitle),
                                           wxString::FromUTF8(PuzzleImport::kWorkMessage), PuzzleImport::kQuietMs));
    if (!added.empty()) m_tree->SelectIssueByFile(added);
}
