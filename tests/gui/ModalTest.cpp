/*
 * Drives the program's dialogs with simulated clicks and keys and checks that modality and the
 * hand-over of files hold. In the first two tests the steps are queued in a UserScript, the script
 * is started, and ChooseIssue then runs the dialogs while the steps play out inside it; the
 * results are checked once it returns. A DialogSpy records which modal dialogs started, and
 * ReachForTheMainWindow adds steps that poke the main window beneath them. The last test starts
 * the program as a separate process with its own directories and reaches it through its socket,
 * second starts and xdotool. The in-process tests change the global options, site host or
 * application name, so those must be set before the dialogs run.
 */
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include "site/SiteLink.h"
#include "gui/ModalGuard.h"
#include "app/NGFrm.h"
#include "app/SingleInstance.h"
#include "board/NGCanvas.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "common/LocalHttpServer.h"
#include "common/Puzzles.h"
#include "common/RealBoxAnswerer.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "common/OpenDialogs.h"
#include "common/UserScript.h"
#include "contest/SendDlg.h"
#include "library/NGFileDlg.h"
#include "library/NGPageDlg.h"
#include "library/tcNumberTree.h"
#include "model/NGNumber.h"
#include "base/RawDeflate.h"
#include "settings/NGOptions.h"
#include "settings/tcProfileDlg.h"

namespace {

// The length counts bytes, not characters, so Cyrillic text and compressed bodies with zero bytes
// both go through whole: a body of "abc" gets Content-Length: 3.
std::string Http(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Every dialog that starts a modal run, and every window that appears.
class DialogSpy : public wxModalDialogHook {
public:
    // wxWidgets calls a hook only between Register and Unregister, so the spy records just the
    // dialogs that start during its own lifetime.
    DialogSpy() { Register(); }
    ~DialogSpy() override { Unregister(); }
    // Titles in UTF-8, in the order the modal runs began; a dialog run twice is listed twice.
    std::vector<std::string> started;

protected:
    int Enter(wxDialog* dialog) override
    {
        // A message box is asked for its caption, because a native box need not have its text in
        // GetTitle.
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        started.push_back((box ? box->GetCaption() : dialog->GetTitle()).utf8_string());
        // wxID_NONE lets the dialog run as usual; any other value would become the result of
        // ShowModal and the dialog would never appear.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Looks through the live top-level windows because a wxGenericProgressDialog is shown without
// ShowModal, so DialogSpy never hears of it.
bool ProgressShown(const char* title)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxGenericProgressDialog*>(w);
            p && p->IsShownOnScreen() && p->GetTitle() == wxString::FromUTF8(title))
            return true;
    return false;
}

// The reader reaches for the main window while a dialog is open: clicks
// "Настройки" and "Выбор номера" on its tool column, clicks the window
// itself and presses F1 and Tab. None of it may do anything.
void ReachForTheMainWindow(UserScript& script, NGFrm* frame, DialogSpy& spy, const std::string& when)
{
    // The steps run long after this function has returned, so the values they share live in shared
    // pointers copied into the lambdas. The spy is captured by reference and must outlive the
    // script.
    auto before = std::make_shared<size_t>(0);
    auto windows = std::make_shared<size_t>(0);
    auto mode = std::make_shared<int>(0);
    script.Do("the main window's buttons and keys under " + when, [=, &spy] {
        *before = spy.started.size();
        *windows = wxTopLevelWindows.size();
        *mode = frame->toolMode();
        UserScript::Click(frame->ToolButton(NGFrm::ID_SETTINGS));
        UserScript::Click(frame->ToolButton(NGFrm::ID_ISSUE));
        // Aims 20 pixels in from the bottom right corner, away from the tool buttons: a window at
        // 0,0 sized 1400 by 1000 has its right edge at 1399 and bottom at 999, so the click lands
        // at 1379,979.
        const wxRect r = frame->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetRight() - 20, r.GetBottom() - 20);
        // Lets the pointer movement be processed before the button goes down.
        wxYield();
        sim.MouseClick();
        UserScript::Key(WXK_F1);
        UserScript::Key(WXK_TAB);
    });
    // Zero means the clock has not started. The first poll stores the time and later polls wait
    // until more than 400 ms have passed, since a dialog opened by mistake would need a moment to
    // appear and an immediate check would miss it.
    auto settled = std::make_shared<wxLongLong>(0);
    script.Then(
        "a moment for the window to answer under " + when,
        [settled] {
            if (*settled == 0) *settled = wxGetLocalTimeMillis();
            return wxGetLocalTimeMillis() - *settled > 400;
        },
        [=, &spy] {
            // The message is built only on failure, when the list has grown, so back() is not
            // called on an empty list.
            EXPECT_EQ(spy.started.size(), *before) << "a dialog opened from the main window under " << when << ": "
                                                   << spy.started.back();
            // The spy sees only modal runs; the window count catches modeless windows, and the
            // tool mode below catches a click that changed the tool without opening anything.
            EXPECT_EQ(wxTopLevelWindows.size(), *windows) << "a window appeared under " << when;
            EXPECT_EQ(frame->toolMode(), *mode) << when;
        });
}

// Copies the settings when constructed and puts them back when destroyed, which also happens if an
// ASSERT leaves the test early. The reference o has to stay the first member, because the
// initializers after it read through it.
struct SiteOptions {
    NGOptions& o = GetOptions();
    std::string host = SiteLink::Get().host;
    wxString login = o.Login, pass = o.Pass, fio = o.Fio, address = o.Address, news = o.LastCheckedNews;
    ~SiteOptions()
    {
        SiteLink::Get().host = host;
        o.Login = login;
        o.Pass = pass;
        o.Fio = fio;
        o.Address = address;
        o.LastCheckedNews = news;
        o.Save();
    }
};

} // namespace

// Every progress box the program shows over a dialog (the catalogue after
// the profile asked for, the news, solving a puzzle file, a download, a
// contest answer) gives the dialog beneath back as it was: modal, with the
// main window taking no click and no key until the dialog closes.
TEST(Modal, TheMainWindowTakesNothingUnderADialogAfterAnyProgressBox)
{
    // Declared before any option is changed, so it holds the old values, and destroyed after the
    // other locals.
    SiteOptions saved;
    IssueHeader h;
    h.n1 = 5;
    h.n2 = 12;
    h.n3 = 345;
    h.name = "Site";
    h.date = "01.12.26";
    const std::string issueBytes =
        IssueFiles::XmlIssue(h, "<page sizex=\"2\" sizey=\"1\" name=\"\xD0\x82\">10</page>");
    LocalHttpServer server("");
    // Answers by the path found in the request. Anything unmatched, such as the contest answer,
    // gets the "Конкурс закрыт" reply, whose text is checked at the end in the second message box.
    server.SetResponder([&](const std::string& request) {
        if (request.find("/auto/price_list.php") != std::string::npos)
            return Http("<list lastnews=\"fresh\"><s title=\"Журнал\"><i n1=\"5\" n2=\"12\" n3=\"345\" "
                        "date=\"01.12.26\" name=\"Site\" path=\"/a/\"/></s></list>");
        if (request.find("/auto/news.php") != std::string::npos)
            return Http(RawDeflate::Deflate("<html><body>Новости</body></html>", 15));
        if (request.find("/auto/download_bought.php") != std::string::npos) return Http(issueBytes);
        return Http("<r code=\"1\" message=\"Конкурс закрыт\"/>");
    });
    NGOptions& o = GetOptions();
    SiteLink::Get().host = server.Address();
    // The empty login and password are what bring up "Пустой профиль" and the profile dialog when
    // the site branch is chosen.
    o.Login = "";
    o.Pass = "";
    // Differs from the lastnews="fresh" in the catalogue above, so the news counts as unread and
    // its dialog appears.
    o.LastCheckedNews = "old";
    o.Fio = wxString::FromUTF8("Петров");
    o.Address = wxString::FromUTF8("Тверь");
    o.CurType = 0;
    o.ShowShuffleMessage = false;
    // Clears a copy left by an earlier run, so the issue has to come from the site.
    std::filesystem::remove(IssueFiles::UserDir() + "/5-12-345.ngrm");
    const tcNumberInfo sample = IssueFiles::Install(NG_SAMPLE_ISSUE);
    o.LastNumber = int32_t(sample.IdentifierNumber());
    TempDir dir;
    TempDir::WriteFile(dir / "hard.non", Puzzles::HardNon());

    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1400, 1000);
    frame->Show();
    // The clicks go to screen coordinates, so the window must have its final place first.
    ASSERT_TRUE(WaitUntilPlaced(frame));
    DialogSpy spy;
    RealBoxAnswerer boxes; // "Пустой профиль", then the contest answer: Enter each
    UserScript script;
    // Filled in by the first step and used by later ones; this works because the steps run in
    // order while ChooseIssue is still on the stack.
    NGFileDlg* issues = nullptr;
    script.Then("the issue dialog", [] { return Innermost("Выбор номера"); },
                [&] {
                    issues = Shown<NGFileDlg>();
                    // Replaces the file chooser, so "Добавить" gets the puzzle's path without
                    // another dialog opening.
                    issues->chooseFiles = [&] { return wxArrayString(1, wxString::FromUTF8(dir / "hard.non")); };
                    // The Down key in the next step goes to whatever has the focus, so the tree
                    // must have it.
                    issues->tree()->SetFocus();
                });
    // The site's list, with the profile asked for first: down onto "Номера на сайте".
    script.Do("the site branch chosen with the key", [] { UserScript::Key(WXK_DOWN); });
    script.Then("the profile dialog", [] { return Innermost("Личный профиль"); },
                [] { wxUIActionSimulator().Text("reader"); });
    script.Do("the password", [] {
        UserScript::Key(WXK_TAB);
        wxUIActionSimulator().Text("secret");
    });
    // Typed characters arrive as separate events. Waiting for the whole password keeps Enter from
    // saving a part of it.
    script.Then("the login typed", [] { return wxString(Shown<tcProfileDlg>()->pass->GetValue()) == "secret"; },
                [] { UserScript::Key(WXK_RETURN); }); // Enter saves
    script.Then("the news after the catalogue", [] { return Innermost("Новости Сетчатика"); },
                [] { UserScript::Key(WXK_ESCAPE); });
    script.Then("the issue dialog again", [] { return Innermost("Выбор номера"); }, [] {});
    ReachForTheMainWindow(script, frame, spy, "the issue dialog after the catalogue and the news");
    // Solving a puzzle file, stopped from its progress box.
    script.Do("Добавить", [&] { UserScript::Click(issues->FindWindow(tcFileDlg::ID_ADD)); });
    // The puzzle has to take long enough to solve for this box to be seen; Escape then stops the
    // solving.
    script.Then("the solving progress", [] { return ProgressShown("Решение кроссворда"); },
                [] { UserScript::Key(WXK_ESCAPE); });
    script.Then("the issue dialog after solving", [] { return !ProgressShown("Решение кроссворда"); }, [] {});
    ReachForTheMainWindow(script, frame, spy, "the issue dialog after solving");
    // A site issue: downloaded, then opened; the crossword dialog follows.
    script.Do("the site issue opened", [&] {
        tcNumberTree* tree = issues->tree();
        // An ASSERT inside a lambda leaves only that step, not the test.
        ASSERT_TRUE(tree->SelectIssue(tree->SiteRoot(), 345));
        UserScript::Click(issues->FindWindow(tcFileDlg::ID_OPEN));
    });
    script.Then("the crossword dialog", [] { return Innermost("Выбор кроссворда"); }, [] {});
    ReachForTheMainWindow(script, frame, spy, "the crossword dialog after the download");
    script.Do("the contest form", [] { UserScript::Click(Shown<NGPageDlg>()->FindWindow(5001)); });
    script.Then("the form", [] { return Innermost("Форма заявки на конкурс"); },
                [] { UserScript::Click(Shown<SendDlg>()->FindWindow(5002)); });
    // The first box was "Пустой профиль", so a count of two means the site's answer was shown; the
    // form being innermost again means that box has closed.
    script.Then("the site's answer said", [&] { return boxes.shown.size() == 2 && Innermost("Форма заявки на конкурс"); },
                [] {});
    ReachForTheMainWindow(script, frame, spy, "the contest form after the site's answer");
    script.Do("the form closed", [] { UserScript::Key(WXK_ESCAPE); });
    script.Then("the crossword dialog again", [] { return Innermost("Выбор кроссворда"); }, [] {});
    ReachForTheMainWindow(script, frame, spy, "the crossword dialog after the contest form");
    script.Do("the crossword dialog closed", [] { UserScript::Key(WXK_ESCAPE); });
    script.Start();
    // Returns only when the dialogs are over, so the script has to be started before this call.
    frame->ChooseIssue();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(script.Failed());
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Пустой профиль");
    EXPECT_EQ(boxes.shown[1].message, "Конкурс закрыт");
    EXPECT_EQ(o.Login, "reader");
    ASSERT_NE(frame->issue(), nullptr);
    EXPECT_EQ(frame->issue()->identifier, 345);
    // The dialogs the reader opened, and nothing the main window started.
    const std::vector<std::string> expected = {"Выбор номера", "Пустой профиль", "Личный профиль",
                                               "Новости Сетчатика", "Выбор кроссворда", "Форма заявки на конкурс",
                                               "Ответ сайта"};
    std::vector<std::string> started;
    // Merges only neighbouring repeats: A, A, B becomes A, B, while A, B, A stays as it is, so a
    // dialog coming back out of turn still fails the comparison.
    for (const std::string& t : spy.started)
        if (started.empty() || started.back() != t) started.push_back(t);
    EXPECT_EQ(started, expected);
    // Destroy only schedules a top-level window for deletion, hence the check that it really goes.
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
    std::filesystem::remove(IssueFiles::UserDir() + "/5-12-345.ngrm");
}

// A file opened from the file manager while the issue dialog is open: the
// program started a second time hands it over; the open dialog shows it
// chosen, and no second issue dialog comes up.
TEST(Modal, AFileHandedOverWhileTheIssueDialogIsOpenIsChosenThere)
{
    const wxString savedName = wxTheApp->GetAppName();
    wxTheApp->SetAppName("setchatik"); // the program's own lock and socket
    TempDir dir;
    const std::string file = dir / "номер 7-1-4444.ngrm";
    IssueHeader h;
    h.n1 = 7;
    h.n2 = 1;
    h.n3 = 4444;
    h.name = "Passed";
    h.date = "02.02.26";
    TempDir::WriteFile(file, IssueFiles::XmlIssue(h, "<page sizex=\"2\" sizey=\"1\">10</page>"));
    // Removed first, so that finding the file at the end proves this hand-over stored it.
    std::filesystem::remove(IssueFiles::UserDir() + "/7-1-4444.ngrm");
    // Any number but 4444 will do here: the handed file must not be the chosen one from the start.
    GetOptions().LastNumber = 2801;
    IssueFiles::Install(NG_SAMPLE_ISSUE);

    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1200, 900);
    frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(frame));
    {
        // The inner block ends the listener before the frame is destroyed, as its callback holds a
        // plain pointer to the frame.
        SingleInstance running;
        // Must be false, or the second start could hand its file to some other running copy
        // instead of this test.
        ASSERT_FALSE(running.AnotherRunning());
        ASSERT_TRUE(running.Listen([frame](const wxString& f) { frame->TakeFile(f); }));
        DialogSpy spy;
        // The override also keeps the object from being deleted: the default
        // wxProcess::OnTerminate deletes it when nobody handles the event, and this one lives on
        // the stack.
        struct Ended : wxProcess {
            bool done = false;
            void OnTerminate(int, int) override { done = true; }
        } second;
        UserScript script(20000);
        NGFileDlg* issues = nullptr;
        script.Then("the issue dialog", [] { return Innermost("Выбор номера"); },
                    [&] {
                        issues = Shown<NGFileDlg>();
                        // Started asynchronously, since this same process must keep handling
                        // events to receive the file. The quotes hold together a path with a space
                        // in it, and a result of 0 means the start failed.
                        ASSERT_GT(wxExecute(wxString::Format("%s \"%s\"", NG_SETCHATIK, wxString::FromUTF8(file)),
                                            wxEXEC_ASYNC, &second),
                                  0);
                    });
        script.Then("the handed file chosen in the open dialog",
                    [&] { return second.done && issues->tree()->IdOf(issues->tree()->GetSelection()) == 4444; },
                    [] { UserScript::Key(WXK_ESCAPE); });
        script.Start();
        frame->ChooseIssue();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(std::count(spy.started.begin(), spy.started.end(), "Выбор номера"), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(IssueFiles::UserDir() + "/7-1-4444.ngrm"));
    wxTheApp->SetAppName(savedName);
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
}

// The real program, attacked on its hand-over socket and handed a pipe:
// a message that declares 4 GB is dropped without the memory, a thousand
// idle connections shut nothing, a FIFO named like an issue is refused in a
// box instead of freezing the window, and a real issue handed over after
// all that still arrives.
TEST(Modal, TheRunningProgramHoldsAgainstItsSocketAndPipes)
{
    // Separate home, data and runtime directories keep this copy's files and socket apart from
    // those of the user running the tests.
    TempDir home, runtime, files;
    ::chmod(runtime.str().c_str(), 0700);
    // The given environment replaces the inherited one, so it is first filled with the current
    // variables; without them the child would lose such things as DISPLAY.
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = wxString::FromUTF8(home.str());
    env.env["XDG_DATA_HOME"] = wxString::FromUTF8(home / "data");
    env.env["XDG_RUNTIME_DIR"] = wxString::FromUTF8(runtime.str());
    struct Ended : wxProcess {
        bool done = false;
        // Stays -1 until the process ends, so it cannot be mistaken for a clean exit with 0.
        int code = -1;
        void OnTerminate(int, int status) override { done = true, code = status; }
    };
    Ended program;
    const long pid = wxExecute(wxString(NG_SETCHATIK), wxEXEC_ASYNC, &program, &env);
    ASSERT_GT(pid, 0);
    const std::string socket = runtime / "setchatik.socket";
    // Both are needed: the socket shows that the program listens, the window that its interface is
    // up. The ^ and $ make xdotool match the whole title.
    ASSERT_TRUE(WaitFor(
        [&] {
            return std::filesystem::exists(socket) &&
                   !UserKeys::Run("xdotool search --onlyvisible --name '^Выбор номера$'").empty();
        },
        15000));
    // Resident memory in megabytes. The kernel gives VmRSS in kB, and the 6 skips the label
    // itself: "VmRSS: 204800 kB" yields 200.
    auto residentMb = [pid] {
        const std::string status = TempDir::ReadFile("/proc/" + std::to_string(pid) + "/status");
        const size_t at = status.find("VmRSS:");
        return at == std::string::npos ? -1L : std::atol(status.c_str() + at + 6) / 1024;
    };
    // Returns a connected descriptor, which the caller must close, or -1 if the connection was
    // refused.
    auto connectTo = [&] {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
        return fd;
    };
    // 13 bytes that declare a length of 0xFFFFFFF0.
    const int evil = connectTo();
    ASSERT_GE(evil, 0);
    // The low byte comes first, so F0 FF FF FF reads as 0xFFFFFFF0; nine more bytes make 13. The
    // literal is split because the digits would otherwise be taken into the last hex escape.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a signal that would end the test.
    ASSERT_EQ(::send(evil, "\xF0\xFF\xFF\xFF" "123456789", 13, MSG_NOSIGNAL), 13);
    char c;
    // Blocks until the program drops the connection: 0 is an orderly close, and -1 covers a reset,
    // which can happen when it closes with bytes still unread.
    EXPECT_LE(::recv(evil, &c, 1, 0), 0); // closed on it
    ::close(evil);
    EXPECT_TRUE(WaitFor([&] { return residentMb() < 400; })) << residentMb();
    // These connections stay open and silent while the pipe is handed over below; attempts that
    // fail are left out.
    std::vector<int> crowd;
    for (int i = 0; i < 1020; ++i)
        if (const int fd = connectTo(); fd >= 0) crowd.push_back(fd);

    // A pipe named like an issue, opened from the file manager.
    const std::string fifo = files / "5-5-5.ngrm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Runs the program again with the same environment, so it finds the same socket, and returns
    // its exit code once it has ended.
    auto secondStart = [&](const std::string& file) {
        Ended second;
        const long child = wxExecute(wxString::Format("%s \"%s\"", NG_SETCHATIK, wxString::FromUTF8(file)),
                                     wxEXEC_ASYNC, &second, &env);
        EXPECT_GT(child, 0);
        EXPECT_TRUE(WaitFor([&] { return second.done; }, 15000)) << file;
        return second.code;
    };
    EXPECT_EQ(secondStart(fifo), 0);
    // The running copy says so in a box, and its window stays alive.
    ASSERT_TRUE(WaitFor([] { return !UserKeys::Run("xdotool search --onlyvisible --name '^Ошибка$'").empty(); },
                        10000));
    // The box closing on Return shows that the running copy still handles events.
    UserKeys::Press("Ошибка", "Return");
    EXPECT_TRUE(WaitFor([] { return UserKeys::Run("xdotool search --onlyvisible --name '^Ошибка$'").empty(); }, 5000));
    for (int fd : crowd) ::close(fd);

    // The name says 7-1-4444 but the contents are the sample issue, so the stored name checked
    // below can only come from the header.
    TempDir::WriteFile(files / "номер 7-1-4444.ngrm", TempDir::ReadFile(NG_SAMPLE_ISSUE));
    EXPECT_EQ(secondStart(files / "номер 7-1-4444.ngrm"), 0);
    // Stored under its header's numbers.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(home / "data/setchatik/1-101-2801.ngrm"); }, 10000));
    EXPECT_FALSE(program.done);
    // Asks the program to end first and kills it only after five seconds. The last wait lets
    // OnTerminate arrive while the process object, a local of this test, still exists.
    wxKill(pid, wxSIGTERM);
    if (!WaitFor([&] { return program.done; }, 5000)) wxKill(pid, wxSIGKILL);
    WaitFor([&] { return program.done; }, 5000);
}
