#include <filesystem>
#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <atomic>
#include <mutex>
#include <wx/eventfilter.h>
#include <stdexcept>
#include <thread>

#include "site/SiteLink.h"
#include "gui/MessageBoxSink.h"
#include "model/PlayKit.h"
#include "common/Artifacts.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "common/Puzzles.h"
#include "common/LocalHttpServer.h"
#include "common/RealBoxAnswerer.h"
#include "common/RecordingSink.h"
#include "common/ExpectBox.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "common/UserScript.h"
#include "common/EditorInput.h"
#include "gui/WorkWindow.h"
#include "library/NGFileDlg.h"
#include "library/NGPageDlg.h"
#include "library/PageCanvas.h"
#include "library/tcNumberTree.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

namespace fs = std::filesystem;

namespace {

std::string Pages(int count)
{
    std::string xml;
    for (int i = 0; i < count; ++i) xml += "<page sizex=\"2\" sizey=\"1\" name=\"\xD0\x82\">10</page>";
    return xml;
}

void Issue(const char* name, const char* date, uint32_t n1, uint32_t n3, int pages = 1)
{
    IssueHeader h;
    h.n1 = n1;
    h.n2 = 1;
    h.n3 = n3;
    h.name = wxString::FromUTF8(name);
    h.date = date;
    IssueFiles::Write(IssueFiles::Info(std::to_string(n1), "1", std::to_string(n3)), IssueFiles::XmlIssue(h, Pages(pages)));
}

// A twelve-crossword issue put in the library and opened for play (it is
// never saved back).
void OpenTwelve(NGNumber& issue, uint32_t n3)
{
    Issue("Журнал", "05.03.16", 1, n3, 12);
    tcNumberInfo info = IssueFiles::Info("1", "1", std::to_string(n3));
    ASSERT_TRUE(issue.Load(info, true) && issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false;
}

// The texts of an item's children, in display order.
std::vector<std::string> Children(tcNumberTree& tree, wxTreeListItem item)
{
    std::vector<std::string> out;
    for (wxTreeListItem c = tree.GetFirstChild(item); c.IsOk(); c = tree.GetNextSibling(c))
        out.push_back(tree.GetItemText(c, 0).utf8_string());
    return out;
}

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& e : fs::directory_iterator(IssueFiles::UserDir()))
            if (e.path().extension() == ".ngrm") fs::remove(e.path());
        fs::remove(IssueFiles::UserDir() + "/numbers.lst");
        GetOptions().YearFolding = true;
        GetOptions().LastNumber = 2777;
        frame = new wxFrame(nullptr, wxID_ANY, "t", wxPoint(0, 0), wxSize(800, 700));
        frame->Show();
        // The dialogs size themselves from the main window: as in the
        // program, it is on screen with its size before any dialog opens.
        WaitUntilPlaced(frame);
    }
    void TearDown() override
    {
        frame->Destroy();
        EXPECT_TRUE(Gone(frame));
    }
    wxFrame* frame = nullptr;
    MessageBoxSink boxes; // the program's own boxes, answered by wxTEST_DIALOG
    BoxLog sink;
};

} // namespace

TEST_F(LibraryFixture, TreeGroupsBySectionAndYearInTheirOrder)
{
    const int year = wxDateTime::Now().GetYear() % 100;
    const std::string now = wxString::Format("05.03.%02d", year).utf8_string();
    const std::string past = wxString::Format("05.03.%02d", year - 2).utf8_string();
    const std::string older = wxString::Format("05.03.%02d", year - 3).utf8_string();
    Issue("Журнал", now.c_str(), 9, 309);
    Issue("Журнал", past.c_str(), 5, 305);
    Issue("Журнал", older.c_str(), 4, 304);
    Issue("Журнал", past.c_str(), 6, 306);
    Issue("Лучшее", now.c_str(), 0, 400);
    NGFileDlg dlg(frame, boxes);
    tcNumberTree& tree = *dlg.tree();
    EXPECT_EQ(Children(tree, tree.GetRootItem()), (std::vector<std::string>{"Номера на компьютере", "Номера на сайте"}));
    const wxTreeListItem local = tree.LocalRoot();
    auto sections = Children(tree, local);
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{"Журнал", "Мурл - Японские кроссворды. Лучшее"}));
    const wxTreeListItem journal = tree.FindChild(local, wxString::FromUTF8("Журнал"));
    const std::string y2 = std::to_string(2000 + year - 2), y3 = std::to_string(2000 + year - 3);
    // The view sorts with the comparator: issues (higher numbers first)
    // before groups, year groups latest first.
    auto sorted = [&](wxTreeListItem parent) {
        std::vector<wxTreeListItem> items;
        for (wxTreeListItem c = tree.GetFirstChild(parent); c.IsOk(); c = tree.GetNextSibling(c)) items.push_back(c);
        tcNumberTree::tcComparator cmp;
        std::sort(items.begin(), items.end(),
                  [&](wxTreeListItem a, wxTreeListItem b) { return cmp.Compare(&tree, 0, a, b) < 0; });
        std::vector<std::string> out;
        for (auto i : items) out.push_back(tree.GetItemText(i, 0).utf8_string());
        return out;
    };
    EXPECT_EQ(sorted(journal), (std::vector<std::string>{"Журнал №9", y2, y3}));
    EXPECT_EQ(sorted(tree.FindChild(journal, wxString::FromUTF8(y2))), (std::vector<std::string>{"Журнал №6", "Журнал №5"}));
    tcNumberTree::tcComparator cmp;
    EXPECT_LT(cmp.Compare(&tree, 0, tree.LocalRoot(), tree.SiteRoot()), 0);
    EXPECT_GT(cmp.Compare(&tree, 0, tree.SiteRoot(), tree.LocalRoot()), 0);
    EXPECT_EQ(tree.GetItemText(journal, 1), wxString::FromUTF8(now)); // the latest date below it
    EXPECT_EQ(Children(tree, tree.FindChild(local, wxString::FromUTF8("Мурл - Японские кроссворды. Лучшее"))),
              (std::vector<std::string>{"Лучшее"})); // n1 "0": the name alone

    GetOptions().YearFolding = false;
    tree.LoadLocalIssues();
    EXPECT_EQ(Children(tree, tree.FindChild(tree.LocalRoot(), wxString::FromUTF8("Журнал"))).size(), 4u);
}

// After an error box the keyboard is back in the dialog beneath: Esc
// closes the issue selection at once, as it did before the box.
TEST_F(LibraryFixture, TheKeyboardComesBackAfterAnErrorBox)
{
    Issue("Журнал", "05.03.16", 1, 503, 1);
    GetOptions().LastNumber = 503;
    NGFileDlg dlg(frame, boxes);
    ASSERT_NE(dlg.tree()->GetSelectedIssue(), nullptr);
    TempDir::WriteFile(IssueFiles::UserDir() + "/1-1-503.ngrm", "damaged since the list was read");
    RealBoxAnswerer answers({WXK_RETURN});
    UserScript script;
    script.Then("the issue selection", [&] { return dlg.IsShownOnScreen() && UserKeys::ActiveTitle() == "Выбор номера"; },
                [&] { UserScript::Click(dlg.FindWindow(tcFileDlg::ID_OPEN)); });
    script.Then("the box answered, the selection active again",
                [&] { return answers.shown.size() == 1 && ModalGuard::Innermost() == &dlg &&
                             UserKeys::ActiveTitle() == "Выбор номера"; },
                [] { UserScript::Key(WXK_ESCAPE); });
    script.Start();
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL) << "Esc did nothing";
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(answers.shown.size(), 1u) << "one box for one damaged file";
    EXPECT_EQ(answers.shown[0].message.rfind("Не могу открыть файл!\n1-1-503.ngrm", 0), 0u) << answers.shown[0].message;
}

TEST_F(LibraryFixture, OpeningInBothModesDeletingAndAdding)
{
    Issue("Журнал", "05.03.16", 1, 501, 2);
    Issue("Журнал", "05.04.16", 2, 502, 2);
    GetOptions().LastNumber = 502;
    // Rebuilding the local issues must never wander onto the site root and
    // ask the site for its catalogue.
    LocalHttpServer site("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const std::string savedHost = SiteLink::Get().host;
    const wxString savedLogin = GetOptions().Login;
    SiteLink::Get().host = site.Address();
    GetOptions().Login = "reader";
    for (bool digital : {false, true}) {
        NGFileDlg dlg(frame, boxes);
        ASSERT_NE(dlg.tree()->GetSelectedIssue(), nullptr); // LastNumber is selected
        EXPECT_EQ(dlg.tree()->GetSelectedIssue()->n3, "502");
        dlg.CallAfter([&dlg, digital] { dlg.OpenSelected(digital); });
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
        auto issue = dlg.TakeIssue();
        auto* number = dynamic_cast<NGNumber*>(issue.get());
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->loaded);
        EXPECT_EQ(GetOptions().CurType, digital ? 1 : 0);
        EXPECT_TRUE(number->progressPath.EndsWith(digital ? "/2-1-502.xjs" : "/2-1-502.pjs"));
        number->loaded = false;
    }
    GetOptions().CurType = 0;

    // Deleting asks, then removes the file, its companions and the item.
    TempDir::WriteFile(IssueFiles::UserDir() + "/2-1-502.pjs", "x");
    TempDir::WriteFile(IssueFiles::UserDir() + "/2-1-502.xjs.rt", "x");
    {
        NGFileDlg dlg(frame, boxes);
        wxTEST_DIALOG(dlg.DeleteSelected(), ExpectBox(sink, wxID_NO));
        EXPECT_TRUE(fs::exists(IssueFiles::UserDir() + "/2-1-502.ngrm"));
        wxTEST_DIALOG(dlg.DeleteSelected(), ExpectBox(sink, wxID_YES));
        EXPECT_FALSE(fs::exists(IssueFiles::UserDir() + "/2-1-502.ngrm"));
        EXPECT_FALSE(fs::exists(IssueFiles::UserDir() + "/2-1-502.pjs"));
        EXPECT_FALSE(fs::exists(IssueFiles::UserDir() + "/2-1-502.xjs.rt"));
        EXPECT_EQ(dlg.tree()->GetSelectedIssue(), nullptr);
        ASSERT_EQ(sink.asked.size(), 2u);
        EXPECT_EQ(sink.asked[0].text, "Вы уверены,\nчто хотите удалить номер?");

        // Adding from elsewhere: stored under its library name and selected.
        TempDir elsewhere;
        IssueHeader h;
        h.n1 = 7;
        h.n2 = 1;
        h.n3 = 900;
        h.name = "Added";
        h.date = "01.01.16";
        TempDir::WriteFile(elsewhere / "07-01-0900.ngrm", IssueFiles::XmlIssue(h, Pages(1)));
        dlg.chooseFiles = [&] { return wxArrayString(1, wxString::FromUTF8(elsewhere / "07-01-0900.ngrm")); };
        dlg.AddIssue();
        EXPECT_TRUE(fs::exists(IssueFiles::UserDir() + "/7-1-900.ngrm"));
        ASSERT_NE(dlg.tree()->GetSelectedIssue(), nullptr);
        EXPECT_EQ(dlg.tree()->GetSelectedIssue()->n3, "900");

        // The real question: Enter answers "Нет" and the issue stays.
        {
            MessageBoxSink real(&dlg);
            NGFileDlg boxed(frame, real);
            ASSERT_NE(boxed.tree()->GetSelectedIssue(), nullptr);
            const std::string file = IssueFiles::UserDir() + "/" + boxed.tree()->GetSelectedIssue()->FileName().utf8_string();
            boxed.Show();
            RealBoxAnswerer boxes({WXK_RETURN});
            boxed.DeleteSelected();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].caption, "Удаление");
            EXPECT_TRUE(fs::exists(file));
        }
    }
    EXPECT_EQ(GetOptions().LastNumber, 900); // closing keeps the selected issue on the computer
    {
        // A damaged file found by the rebuild is reported and removed; still
        // no request.
        NGFileDlg dlg(frame, boxes);
        TempDir::WriteFile(IssueFiles::UserDir() + "/3-1-503.ngrm", "not an issue");
        wxTEST_DIALOG(dlg.tree()->LoadLocalIssues(), ExpectBox(sink));
        EXPECT_FALSE(fs::exists(IssueFiles::UserDir() + "/3-1-503.ngrm"));
    }
    InputTaken(); // whatever the dialog left queued has run
    EXPECT_TRUE(site.Requests().empty());
    SiteLink::Get().host = savedHost;
    GetOptions().Login = savedLogin;
}

// Under a window manager the dialog opens as the column: its own narrow
// width, as tall as the main window, never the whole screen; the maximize
// button gives the column again.
TEST_F(LibraryFixture, IssueDialogIsAColumnUnderAWindowManager)
{
    Issue("Журнал", "05.03.16", 1, 501, 2);
    Issue("Японские кроссворды. Большой тематический сборник", "05.04.16", 12, 502, 2);
    frame->SetSize(1400, 900); // a main window of a desktop, not the fixture's small one
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(1400, 900); }));
    NGFileDlg dlg(frame, boxes);
    dlg.Show();
    ASSERT_TRUE(WaitUntilPlaced(&dlg));
    auto isColumn = [&] {
        const wxSize size = dlg.GetSize(), client = frame->GetClientSize();
        return !dlg.IsMaximized() && size.x < client.x && std::abs(size.y - client.y) < 40;
    };
    EXPECT_TRUE(isColumn()) << dlg.GetSize().x << "x" << dlg.GetSize().y;
    dlg.Maximize(true);
    EXPECT_TRUE(WaitFor(isColumn)) << dlg.GetSize().x << "x" << dlg.GetSize().y;

    // Every name fits its column (at its depth), and the column fits the dialog.
    tcNumberTree& tree = *dlg.tree();
    tree.ExpandToSelection();
    const int nameWidth = tree.GetColumnWidth(0);
    for (const tcNumberInfo& i : tree.library().Issues())
        EXPECT_GE(nameWidth, tree.WidthFor(i.DisplayTitle()) + 3 * 24) << i.DisplayTitle();
    EXPECT_LE(tree.NeededWidth(), tree.GetClientSize().x + 30);
    Painted(&dlg);
    const wxRect r = dlg.GetScreenRect();
    ScreenShot(r.x, r.y, r.width, r.height, "issue-dialog.png");

    // While the window manager places or closes the dialog the toolkit may
    // lay it out in a few pixels: the tree keeps rows enough for GTK's
    // scroll bars, which warn (and fail the test) at less.
    dlg.GetSizer()->SetDimension(wxPoint(0, 0), wxSize(2, 1));
    EXPECT_GE(tree.GetSize().y, 40);
    EXPECT_GE(tree.GetSize().x, 40);
    tree.Refresh();
    Painted(&dlg);
    dlg.Layout();
    EXPECT_TRUE(WaitFor([&] { return tree.GetSize().y > 200; })) << "the tree did not come back";
    dlg.Hide();
}

// The sample's eleven crosswords: a scroll bar that is always there tells
// that more cards exist than the two rows show, and badges 10 and 11 hold
// their numbers.
TEST_F(LibraryFixture, CrosswordSelectionShowsThatMoreExistAndFitsTwoDigits)
{
    MessageBoxSink s;
    NGNumber issue(s, GetOptions().UserDir());
    tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    ASSERT_TRUE(issue.Load(info, true) && issue.OpenForPlay(IssueFiles::OptionsKit()));
    issue.loaded = false;
    ASSERT_EQ(issue.pages.size(), 11u);
    NGPageDlg dlg(frame, &issue);
    dlg.Show();
    ASSERT_TRUE(WaitUntilPlaced(&dlg));
    PageCanvas& cards = *dlg.cards();
    EXPECT_GE(cards.GetSize().x - cards.GetClientSize().x, 6) << "a classic scroll bar takes its room";
    EXPECT_GT(cards.GetVirtualSize().y, cards.GetClientSize().y);

    wxClientDC dc(&cards);
    const int ppi = std::max(wxScreenDC().GetPPI().y, 1);
    dc.SetFont(wxFont(wxFontInfo(std::max(1152 / ppi, 1)).FaceName("Tahoma").Family(wxFONTFAMILY_SWISS).Bold()));
    for (int n = 1; n <= 99; ++n) {
        const wxString text = wxString::Format("%d", n);
        const wxSize e = dc.GetTextExtent(text);
        const wxRect badge = PageCanvas::BadgeRect(8, 8, e.x);
        const wxRect textRect(8 + 6 - e.x / 2, 8 - 4, e.x, e.y);
        EXPECT_GE(textRect.x, badge.x + 2) << n;
        EXPECT_LE(textRect.GetRight(), badge.GetRight() - 2) << n;
        if (n < 10) {
            EXPECT_EQ(badge.width, 22) << n; // one digit: the circle as it was
        }
    }
    Painted(&dlg);
    const wxRect r = dlg.GetScreenRect();
    ScreenShot(r.x, r.y, r.width, r.height, "crossword-selection.png");
    cards.Scroll(0, 1);
    Painted(&dlg);
    ScreenShot(r.x, r.y, r.width, r.height, "crossword-selection-scrolled.png");
    dlg.Hide();
}

// The crossword selection is sized by the reader through the window
// manager: the cards fill the rows it gives, the next opening keeps the
// size, and a solved crossword's card carries its green mark.
TEST_F(LibraryFixture, CrosswordSelectionIsSizedByTheReaderAndMarksTheSolved)
{
    MessageBoxSink s;
    NGNumber issue(s, GetOptions().UserDir());
    ASSERT_NO_FATAL_FAILURE(OpenTwelve(issue, 701));
    issue.pages[1].title = wxString::FromUTF8("Я"); // its keyword found: solved
    GetOptions().PageDlgWidth = GetOptions().PageDlgHeight = 0;
    {
        NGPageDlg dlg(frame, &issue);
        dlg.Show();
        ASSERT_TRUE(WaitUntilPlaced(&dlg));
        PageCanvas& cards = *dlg.cards();
        EXPECT_EQ(cards.Columns(), 4);
        UserKeys::Run("wmctrl -r 'Выбор кроссворда' -e 0,-1,-1,880,720");
        ASSERT_TRUE(WaitFor([&] { return cards.Columns() == 6; }, 5000)) << cards.GetClientSize().x;
        ASSERT_TRUE(WaitUntilPlaced(&dlg));
        // Card 2 (solved) in the first row at its new place; card 7 is in the
        // second row now.
        const int markX = PageCanvas::kCardWidth + 8 + 104, markY = 8 + 176;
        EXPECT_GT(ScreenPixelsOf(&cards, wxRect(markX - 8, markY - 8, 16, 16), wxColour(0, 140, 60)), 20);
        EXPECT_EQ(ScreenPixelsOf(&cards, wxRect(8 + 104 - 8, markY - 8, 16, 16), wxColour(0, 140, 60)), 0);
        EXPECT_EQ(PageCanvas::CardIndex(10, 8 + 220 + 5, 0, 0, cards.Columns()), 6);
        dlg.Hide();
    }
    EXPECT_NEAR(GetOptions().PageDlgWidth, 880, 30);
    NGPageDlg again(frame, &issue);
    EXPECT_NEAR(again.GetSize().x, GetOptions().PageDlgWidth, 2);
    EXPECT_NEAR(again.GetSize().y, GetOptions().PageDlgHeight, 2);
    GetOptions().PageDlgWidth = GetOptions().PageDlgHeight = 0;
}

TEST_F(LibraryFixture, CrosswordCardsFollowMouseAndKeys)
{
    MessageBoxSink s;
    NGNumber issue(s, GetOptions().UserDir());
    ASSERT_NO_FATAL_FAILURE(OpenTwelve(issue, 700));
    issue.pages[4].title = wxString::FromUTF8("КОТ");
    EXPECT_EQ(NGPageDlg::SolvedCount(issue), 1);

    EXPECT_EQ(PageCanvas::CardIndex(10, 10, 0, 0), 0);
    EXPECT_EQ(PageCanvas::CardIndex(8 + 3 * 138 + 5, 10, 0, 0), 3);
    EXPECT_EQ(PageCanvas::CardIndex(8 + 4 * 138 + 5, 10, 0, 0), 4); // beyond the fourth column: next row
    EXPECT_EQ(PageCanvas::CardIndex(10, 8 + 220 + 5, 1, 0), 8);

    NGPageDlg dlg(frame, &issue);
    PageCanvas& cards = *dlg.cards();
    auto key = [&](int code) {
        wxKeyEvent ev(wxEVT_KEY_DOWN);
        ev.m_keyCode = code;
        cards.OnKey(ev);
    };
    cards.Select(2);
    key(WXK_UP); // first row: nothing
    EXPECT_EQ(cards.selected(), 2);
    key(WXK_PAGEDOWN);
    EXPECT_EQ(cards.selected(), 10);
    EXPECT_GT(cards.GetViewStart().y, 0); // scrolled towards its row (as far as the window goes)
    key(WXK_PAGEDOWN); // beyond the last card: nothing
    EXPECT_EQ(cards.selected(), 10);
    cards.Select(4);
    EXPECT_EQ(cards.GetToolTipText(), wxString::FromUTF8("кот"));
    cards.Select(5);
    EXPECT_EQ(cards.GetToolTipText(), "");
    dlg.CallAfter([&] { key(WXK_RETURN); });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(issue.currentPage, &issue.pages[5]);

    // The contest button opens the contest form for this issue, modally.
    wxString formTitle;
    dlg.CallAfter([&] {
        wxCommandEvent click(wxEVT_BUTTON, 5001);
        dlg.CallAfter([&] {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* form = dynamic_cast<wxDialog*>(top); form && form != &dlg && form->IsModal()) {
                    formTitle = form->GetTitle();
                    form->EndModal(wxID_CANCEL);
                }
        });
        dlg.ProcessWindowEvent(click);
        dlg.EndModal(wxID_OK);
    });
    dlg.ShowModal();
    EXPECT_EQ(formTitle, wxString::FromUTF8("Форма заявки на конкурс"));
}

// A clue-only puzzle that takes the solver long: the progress dialog comes
// up, Escape on it (through the window manager) stops the solving, and
// nothing is added or said.
// The progress window of long work: it shows what the work reports, and
// Escape on it (pressed through the window manager) stops work that would
// otherwise never end.
TEST_F(LibraryFixture, LongWorkShowsItsProgressAndStopsOnCancel)
{
    std::atomic<bool> pressed{false};
    std::thread user = UserKeys::EscapeWhenShown("Долгая работа", pressed);
    wxString seen;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxGenericProgressDialog*>(w)) seen = p->GetMessage();
    });
    look.Start(50);
    const LongWork::Result r = WorkWindow::Run(frame, wxString::FromUTF8("Долгая работа"), "...",
                                               [](LongWork::Control& control) {
                                                   for (int step = 0; !control.Cancelled(); ++step) {
                                                       control.Report(0.25, "шаг " + std::to_string(step % 3));
                                                       std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                                   }
                                               });
    look.Stop();
    user.join(); // it has pressed Escape (the work may end before it says so), or found no window
    EXPECT_TRUE(pressed);
    EXPECT_EQ(r.status, LongWork::Status::Cancelled);
    EXPECT_TRUE(seen.StartsWith(wxString::FromUTF8("шаг "))) << seen.utf8_string();

    // Work that fails comes back failed, with its reason.
    const LongWork::Result failed =
        WorkWindow::Run(frame, "t", "t", [](LongWork::Control&) { throw std::runtime_error("сбой"); });
    EXPECT_EQ(failed.status, LongWork::Status::Failed);
    EXPECT_EQ(failed.failure, "сбой");
}

// Solving puzzle files added with "Добавить" runs behind that window,
// which names the puzzle being solved; Escape stops it and nothing is
// added. (255 of the hard puzzles: no solver finishes them in the time.)
TEST_F(LibraryFixture, SolvingPuzzleFilesShowsWhichAndCanBeCancelled)
{
    TempDir dir;
    std::string pack;
    for (int i = 0; i < 255; ++i) pack += (i ? "====\n" : "") + Puzzles::HardNon();
    TempDir::WriteFile(dir / "hard.non", pack);
    NGFileDlg dlg(frame, boxes);
    dlg.Show();
    dlg.chooseFiles = [&] { return wxArrayString(1, wxString::FromUTF8(dir / "hard.non")); };
    wxString seen;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxGenericProgressDialog*>(w)) seen = p->GetMessage();
    });
    look.Start(50);
    std::atomic<bool> pressed{false};
    std::thread user = UserKeys::EscapeWhenShown("Решение кроссворда", pressed);
    dlg.AddIssue(); // a message box would fail the test
    look.Stop();
    user.join(); // it has pressed Escape (the work may end before it says so), or found no window
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(seen.StartsWith(wxString::FromUTF8("Кроссворд 1 из 255"))) << seen.utf8_string();
    for (auto& e : fs::directory_iterator(IssueFiles::UserDir())) EXPECT_NE(e.path().extension(), ".ngrm") << e.path();
}

// A puzzle file that cannot be played is refused in the program's real
// message box, which names the file; the library keeps what it had.
TEST_F(LibraryFixture, APuzzleWithSeveralSolutionsIsRefusedInARealBox)
{
    TempDir dir;
    TempDir::WriteFile(dir / "two.non", "title \"Двойка\"\nwidth 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n");
    NGFileDlg dlg(frame, boxes);
    dlg.Show();
    dlg.chooseFiles = [&] { return wxArrayString(1, wxString::FromUTF8(dir / "two.non")); };
    wxTEST_DIALOG(dlg.AddIssue(), ExpectBox(sink));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Ошибка");
    EXPECT_EQ(sink.shown[0].text, "Кроссворд «Двойка» из файла\n" + (dir / "two.non") +
                                      "\nимеет больше одного решения: его нельзя решить однозначно.\n\nФайл не добавлен.");
    for (auto& e : fs::directory_iterator(IssueFiles::UserDir())) EXPECT_NE(e.path().extension(), ".ngrm") << e.path();
}

// "Добавить" through GTK's own file chooser, as a reader uses it: Ctrl+L,
// the folder, Enter, Ctrl+A, Enter. Puzzle files of a Windows folder, their
// extensions in capitals, are offered and added; a text file beside them
// is not offered at all.
TEST_F(LibraryFixture, TheRealFileChooserOffersFilesOfAnyCase)
{
    TempDir dir;
    const std::string puzzles = NG_PUZZLES_DIR;
    fs::copy_file(puzzles + "/gnonograms-42.non", dir / "KOT.NON");
    fs::copy_file(puzzles + "/g/olsak-acorn.g", dir / "ACORN.G");
    fs::copy_file(puzzles + "/nin/wilk-data000.nin", dir / "DATA.NIN");
    TempDir::WriteFile(dir / "readme.txt", "не кроссворд");
    RecordingSink boxes;
    NGFileDlg dlg(frame, boxes);
    dlg.Show();
    ASSERT_TRUE(WaitFor([&] { return dlg.IsShownOnScreen(); }));
    std::atomic<bool> done{false};
    const std::string folder = dir.str();
    std::thread reader([&] {
        const std::string title = "Добавить номер или кроссворды";
        for (int i = 0; i < 200 && !done; ++i) {
            if (UserKeys::ActiveTitle() == title) {
                UserKeys::Run("xdotool key ctrl+l");
                UserKeys::Run("xdotool type --delay 5 '" + folder + "/'");
                UserKeys::Run("xdotool key Return");
                // The listing comes a moment later: all of it is chosen once it is there. A chooser
                // still open after the tries is closed, so that the test ends and fails.
                for (int tries = 0; tries < 20 && UserKeys::ActiveTitle() == title; ++tries) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    UserKeys::Run("xdotool key ctrl+a");
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    UserKeys::Run("xdotool key Return");
                }
                if (UserKeys::ActiveTitle() == title) UserKeys::Run("xdotool key Escape");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    dlg.AddIssue();
    done = true;
    reader.join();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    ASSERT_NE(dlg.tree()->GetSelectedIssue(), nullptr);
    NGNumber issue(boxes, IssueFiles::UserDir());
    tcNumberInfo info;
    ASSERT_TRUE(issue.LoadFrom(dlg.tree()->GetSelectedIssue()->FilePath(GetOptions().UserDir()), info, true));
    EXPECT_EQ(issue.pages.size(), 3u);
}

// The largest puzzle a reader may add, 255 x 255 by its clues alone: its
// solving shows the progress window, and a click on its Cancel button with
// the pointer, once the window has counted four seconds of work (the SAT
// back end by then), ends the work within a second; nothing is added or said.
TEST_F(LibraryFixture, CancelOnTheLargestPuzzleReturnsWithinASecond)
{
    TempDir dir;
    std::string rows, columns;
    std::vector<std::vector<int>> cells(255, std::vector<int>(255));
    uint32_t seed = 7;
    for (auto& row : cells)
        for (int& c : row) c = int((seed = seed * 1103515245u + 12345u) >> 16 & 1);
    auto clue = [](const std::vector<int>& line) {
        std::string out;
        int run = 0;
        for (size_t i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i]) ++run;
            else if (run) out += (out.empty() ? "" : ",") + std::to_string(run), run = 0;
        }
        return out.empty() ? std::string("0") : out;
    };
    for (int y = 0; y < 255; ++y) rows += clue(cells[size_t(y)]) + "\n";
    for (int x = 0; x < 255; ++x) {
        std::vector<int> column;
        for (int y = 0; y < 255; ++y) column.push_back(cells[size_t(y)][size_t(x)]);
        columns += clue(column) + "\n";
    }
    TempDir::WriteFile(dir / "big.non", "title \"Большой\"\nwidth 255\nheight 255\nrows\n" + rows + "columns\n" + columns);
    NGFileDlg dlg(frame, boxes);
    dlg.Show();
    dlg.chooseFiles = [&] { return wxArrayString(1, wxString::FromUTF8(dir / "big.non")); };
    // The program's thread waits in the progress window's loop, which takes
    // only the windows' own events: the pointer enters the window (found
    // through the window manager), the events it makes tell where the
    // Cancel button is, and the pointer goes there and clicks.
    struct CancelSpot : wxEventFilter {
        std::mutex lock;
        wxRect rect;
        int FilterEvent(wxEvent& event) override
        {
            auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
            auto* progress = window ? dynamic_cast<wxGenericProgressDialog*>(wxGetTopLevelParent(window)) : nullptr;
            wxWindow* cancel = progress && progress->IsShown() ? progress->FindWindow(wxID_CANCEL) : nullptr;
            if (cancel) {
                std::lock_guard<std::mutex> hold(lock);
                rect = cancel->GetScreenRect();
                for (wxWindow* child : progress->GetChildren()) // "Прошло времени": H:MM:SS
                    if (int h = 0, m = 0, sec = 0; dynamic_cast<wxStaticText*>(child) &&
                                                   std::sscanf(child->GetLabel().utf8_str().data(), "%d:%d:%d", &h, &m, &sec) == 3)
                        seconds = h * 3600 + m * 60 + sec;
            }
            return Event_Skip;
        }
        int seconds = 0;
    } spot;
    wxEvtHandler::AddFilter(&spot);
    std::atomic<bool> done{false};
    std::chrono::steady_clock::time_point clicked;
    std::thread user([&] {
        for (int i = 0; i < 600 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::string id =
                UserKeys::Run("xdotool search --onlyvisible --name '^Решение кроссворда$' 2>/dev/null | head -1");
            if (id.empty()) continue;
            UserKeys::Run("xdotool mousemove --window " + id + " " + std::to_string(10 + i % 2) + " 10");
            wxRect at;
            {
                std::lock_guard<std::mutex> hold(spot.lock);
                if (spot.seconds >= 4) at = spot.rect; // deep in the work, not at its start
            }
            if (at.IsEmpty()) continue;
            const wxPoint centre = at.GetPosition() + wxSize(at.width / 2, at.height / 2);
            // One command, so the click comes where the pointer went (--sync
            // would wait for ever on a pointer already there).
            clicked = std::chrono::steady_clock::now();
            done = true;
            UserKeys::Run("xdotool mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 1");
        }
    });
    dlg.AddIssue(); // a message box would fail the test
    const auto back = std::chrono::steady_clock::now();
    const bool wasClicked = done;
    done = true;
    user.join();
    wxEvtHandler::RemoveFilter(&spot);
    ASSERT_TRUE(wasClicked);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(back - clicked).count(), 1000);
    EXPECT_TRUE(WaitFor([] { // the progress window gone with its work
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<wxGenericProgressDialog*>(w) && w->IsShown()) return false;
        return true;
    }));
    for (auto& e : fs::directory_iterator(IssueFiles::UserDir())) EXPECT_NE(e.path().extension(), ".ngrm") << e.path();
}

// A progress window over a modal dialog stays above that dialog when the
// reader clicks the main window beneath (the window manager then raises the
// whole family): its Cancel stays within reach.
TEST_F(LibraryFixture, AProgressWindowStaysAboveItsDialogAfterAClickOnTheMainWindow)
{
    // Another program's window over the main one: raising the main window
    // then shows in the stacking order whatever the family's order is.
    auto* other = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Другая программа"), wxPoint(0, 0), wxSize(300, 300));
    other->Show();
    ASSERT_TRUE(WaitFor([&] { return other->IsShownOnScreen(); }));
    wxDialog dialog(frame, wxID_ANY, wxString::FromUTF8("Диалог"), wxPoint(400, 100), wxSize(500, 400));
    std::atomic<bool> finished{false};
    bool above = false, restacked = false;
    auto stacking = [] { return UserKeys::Run("xprop -root _NET_CLIENT_LIST_STACKING"); };
    auto position = [](const std::string& list, const std::string& title) {
        const std::string id = UserKeys::Run("xdotool search --onlyvisible --name '^" + title + "$' | head -1");
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", id.empty() ? 0ul : std::stoul(id));
        return list.find(hex);
    };
    std::thread user([&] {
        std::string before;
        for (int i = 0; i < 300 && !finished; ++i) {
            before = stacking();
            if (position(before, "Долгая работа") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A click on the main window, where the dialog does not cover it.
        // The other program comes up over the family, then the main window is clicked.
        UserKeys::Run("xdotool search --name '^Другая программа$' windowraise");
        for (int i = 0; i < 150 && stacking() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        before = stacking();
        UserKeys::Run("xdotool mousemove 60 650 click 1");
        std::string after = before;
        for (int i = 0; i < 150 && after == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            after = stacking();
        }
        restacked = after != before;
        above = position(after, "Долгая работа") > position(after, "Диалог") &&
                position(after, "Долгая работа") != std::string::npos;
        UserKeys::Press("Долгая работа", "Escape");
    });
    dialog.CallAfter([&] {
        WorkWindow::Run(&dialog, wxString::FromUTF8("Долгая работа"), "...", [](LongWork::Control& control) {
            while (!control.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        finished = true;
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    finished = true;
    user.join();
    EXPECT_TRUE(restacked); // the click reached the window manager
    EXPECT_TRUE(above);
    other->Destroy();
}
