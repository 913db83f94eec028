/*
 * Drives the contest form from typed fields and the issue's answers to its two results, a
 * multipart request to the site and an XML file. MakeIssue builds the crosswords, a local server
 * stands for the site and records what arrives, and the host has to point at it before anything is
 * sent. Some tests call the form's methods directly and catch boxes with wxTEST_DIALOG; others
 * click and type as a user would, inside ShowModal. The tests share the global options and the
 * site host, so each holds an OptionsGuard that puts them back.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/xml/xml.h>

#include "site/SiteLink.h"
#include "gui/MessageBoxSink.h"
#include "base/RussianText.h"
#include "common/LocalHttpServer.h"
#include "common/RealBoxAnswerer.h"
#include "common/PageXml.h"
#include "common/Puzzles.h"
#include "common/ExpectBox.h"
#include "common/GuiWait.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "common/UserScript.h"
#include "common/OpenDialogs.h"
#include "contest/SendDlg.h"
#include "library/NGPageDlg.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

// Content-Length is the size of the body in bytes, so a Cyrillic answer in UTF-8 counts two for
// each letter, which is what HTTP asks for.
std::string Http(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// An issue of `count` crosswords; every third one is a contest crossword
// whose untouched cells make a non-empty key.
void MakeIssue(NGNumber& issue, int count, int firstKind)
{
    issue.number = 345;
    issue.name = Ru("Весна");
    for (int i = 0; i < count; ++i) {
        // firstKind sets the first crossword alone; after it, indexes 3, 6 and 9 get kind 1. With
        // count 12 and firstKind 1 the contest crosswords are thus 1, 4, 7 and 10 as the form
        // numbers them, and with count 3 only the first can be one.
        const int kind = i == 0 ? firstKind : (i % 3 == 0 ? 1 : 0);
        // The second crossword has no name, which gives an issue of two or more an empty answer
        // a2.
        const std::string name = i == 1 ? "" : "Ответ" + std::to_string(i + 1);
        issue.pages.push_back(Puzzles::FromElement(
            PageXml("sizex=\"5\" sizey=\"1\" konkurs=\"" + std::to_string(kind) + "\" name=\"" + name + "\"", "11111")));
    }
}

// Puts back the options these tests change.
struct OptionsGuard {
    // Members are initialised in the order they stand, so o has to come before the copies read
    // through it.
    NGOptions& o = GetOptions();
    std::string host = SiteLink::Get().host;
    wxString login = o.Login, pass = o.Pass, fio = o.Fio, email = o.Email, address = o.Address, wmyd = o.Wmyd;
    long pay = o.Pay;
    // Runs even after a failed ASSERT, which returns from the test early. Saving puts the old
    // values back in the options file as well as in memory.
    ~OptionsGuard()
    {
        SiteLink::Get().host = host;
        o.Login = login;
        o.Pass = pass;
        o.Fio = fio;
        o.Email = email;
        o.Address = address;
        o.Wmyd = wmyd;
        o.Pay = int32_t(pay);
        o.Save();
    }
};

// The form fields in the order they go out in a multipart request.
std::vector<std::string> FieldNames(const std::string& request)
{
    std::vector<std::string> names;
    const std::string marker = "name=\"";
    // Each name runs from the marker to the next quote, and the search resumes at the start of
    // that name, so the result keeps the order of the request.
    for (size_t at = request.find(marker); at != std::string::npos; at = request.find(marker, at)) {
        at += marker.size();
        names.push_back(request.substr(at, request.find('"', at) - at));
    }
    return names;
}

} // namespace

// Runs the same checks on four issues that differ only in the kind of their first crossword, which
// decides the type field: 0 gives "ord", 1 "mega", and 3 an empty type, although its key is still
// in the form.
TEST(SendDlg, FormFieldsFollowTheIssueAndTheTypedData)
{
    OptionsGuard guard;
    const struct {
        int kind;
        const char* type;
    } cases[] = {{0, "ord"}, {1, "mega"}, {2, "sp" "ec"}, {3, ""}};
    for (const auto& c : cases) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
        MessageBoxSink boxes(frame);
        BoxLog sink;
        NGNumber issue(boxes, GetOptions().UserDir());
        MakeIssue(issue, 12, c.kind);
        {
            SendDlg dlg(frame, issue, boxes);
            dlg.fio->SetValue("");
            dlg.address->SetValue(Ru("Москва"));
            // An empty name makes CollectForm fail with one box. The form is filled without
            // ShowModal, so that box is the only dialog to answer here.
            wxTEST_DIALOG(EXPECT_FALSE(dlg.CollectForm()), ExpectBox(sink));
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].caption, "Заполните все поля");

            dlg.fio->SetValue(Ru(" Иванов И. И. "));
            dlg.pay->SetSelection(3);
            ASSERT_TRUE(dlg.CollectForm()) << c.kind;
            const auto& form = dlg.form();
            EXPECT_EQ(form.at("type"), c.type) << c.kind;
            EXPECT_EQ(form.at("number"), "345");
            EXPECT_EQ(form.at("pay"), "3");
            EXPECT_EQ(form.at("fio"), Ru(" Иванов И. И. ")); // taken as typed
            EXPECT_EQ(form.at("a1"), Ru("Ответ1"));
            EXPECT_EQ(form.at("a2"), ""); // an untitled crossword answers empty
            EXPECT_EQ(form.at("a12"), Ru("Ответ12"));
            EXPECT_EQ(form.count("a13"), 0u);
            // Keys only where the contest crossword left cells unfilled.
            for (int i = 1; i <= 12; ++i) {
                // i counts from 1, so the contest crosswords at indexes 3, 6 and 9 have i of 4, 7
                // and 10, where (i - 1) % 3 is 0. The first is handled apart because its kind
                // changes: kind 0 gives no l1, the others do.
                const bool keyed = (i == 1 && (c.kind == 1 || c.kind == 2 || c.kind == 3)) || (i > 1 && (i - 1) % 3 == 0);
                EXPECT_EQ(form.count(wxString::Format("l%d", i)), keyed ? 1u : 0u) << c.kind << " l" << i;
            }
            EXPECT_EQ(form.at("l4"), "12345");
            EXPECT_EQ(dlg.ProposedFileName(), Ru("Весна №345.xml"));

            // The table shows what the issue gives, empty answers included.
            wxGrid* grid = nullptr;
            for (wxWindow* child : dlg.GetChildren())
                if (auto* g = dynamic_cast<wxGrid*>(child)) grid = g;
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->GetNumberRows(), 12);
            // Row 0 holds crossword 1, with the answer in column 0 and the key in column 1, so row
            // 3 shows the same key as l4.
            EXPECT_EQ(grid->GetCellValue(0, 0), Ru("Ответ1"));
            EXPECT_EQ(grid->GetCellValue(1, 0), "");
            EXPECT_EQ(grid->GetCellValue(3, 1), "12345");
        }
        frame->Destroy();
    }
}

TEST(SendDlg, SendPostsFieldsInOrderAndStoresPersonalDataOnSuccess)
{
    OptionsGuard guard;
    TempDir dir;
    NGOptions& o = GetOptions();
    LocalHttpServer server(Http("<r code=\"3\" message=\"Войдите\"/>"));
    SiteLink::Get().host = server.Address();
    o.Login = "reader";
    o.Pass = "secret";
    o.Fio = o.Address = o.Email = o.Wmyd = "";
    o.Pay = 0;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    BoxLog sink;
    NGNumber issue(boxes, GetOptions().UserDir());
    MakeIssue(issue, 12, 1);
    {
        SendDlg dlg(frame, issue, boxes);
        int profileShown = 0;
        dlg.showProfile = [&] { ++profileShown; };
        dlg.fio->SetValue(Ru("Петров"));
        dlg.address->SetValue(Ru("Тверь, 170000"));
        dlg.email->SetValue("p@example.org");
        dlg.wmyd->SetValue("79001234567");
        dlg.pay->SetSelection(4);

        // Code 3: the site wants a login; the form stays and nothing is stored.
        wxTEST_DIALOG(dlg.Send(), ExpectBox(sink));
        EXPECT_EQ(profileShown, 1);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "Войдите");
        EXPECT_EQ(sink.shown[0].caption, "Ответ сайта");
        EXPECT_TRUE(dlg.IsEnabled());
        EXPECT_EQ(o.Fio, "");

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests[0].find("/contest/auto/post_answers.php"), std::string::npos);
        // Login and password come first, then the form's own fields sorted as text, not by number:
        // a10 stands before a2 and l10 before l4. The keys are those of crosswords 1, 4, 7 and 10.
        const std::vector<std::string> expected = {
            "login", "pass", "a1", "a10", "a11", "a12", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9",
            "address", "email", "fio", "l1", "l10", "l4", "l7", "number", "pay", "type", "wmyd"};
        EXPECT_EQ(FieldNames(requests[0]), expected);

        // Code 0: the data is kept for the next application.
        server.SetResponse(Http("<r code=\"0\" message=\"Заявка принята\"/>"));
        // Code 0 closes the form, so this send has to run inside ShowModal for there to be a
        // result to return. The first one could be called directly because code 3 leaves the form
        // open.
        dlg.CallAfter([&] { wxTEST_DIALOG(dlg.Send(), ExpectBox(sink)); });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(profileShown, 1);
        EXPECT_EQ(sink.shown.back().text, "Заявка принята");
    }
    EXPECT_EQ(o.Fio, Ru("Петров"));
    EXPECT_EQ(o.Address, Ru("Тверь, 170000"));
    EXPECT_EQ(o.Email, "p@example.org");
    EXPECT_EQ(o.Wmyd, "79001234567");
    EXPECT_EQ(o.Pay, 4);
    {
        SendDlg next(frame, issue, boxes);
        EXPECT_EQ(next.fio->GetValue(), Ru("Петров"));
        EXPECT_EQ(next.pay->GetSelection(), 4);
    }
    frame->Destroy();
}

// Whatever the site answers, its real message box is answered with Enter and
// the form is then still alive: its buttons work and Esc closes it. Only an
// accepted application closes the form by itself.
TEST(SendDlg, FormStaysUsableAfterEveryAnswer)
{
    OptionsGuard guard;
    NGOptions& o = GetOptions();
    o.Login = "reader";
    o.Pass = "secret";
    struct Case {
        const char* response; // nullptr: nothing listens
        int result;
        const char* caption;
    };
    const Case cases[] = {
        {"<r code=\"1\" message=\"Конкурс закрыт\"/>", wxID_CANCEL, "Ответ сайта"},
        {"<r code=\"3\" message=\"Войдите\"/>", wxID_CANCEL, "Ответ сайта"},
        {"<html>ошибка</html>", wxID_CANCEL, nullptr},
        {nullptr, wxID_CANCEL, nullptr},
        {"<r code=\"0\" message=\"Заявка принята\"/>", wxID_OK, "Ответ сайта"},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    for (const Case& c : cases) {
        // The server runs in each case, but without a response the host points elsewhere, so the
        // connection itself fails.
        LocalHttpServer server(Http(c.response ? c.response : ""));
        SiteLink::Get().host = c.response ? server.Address() : "127.0.0.1:1";
        MessageBoxSink sink(frame);
        NGNumber issue(sink, GetOptions().UserDir());
        MakeIssue(issue, 3, 0);
        SendDlg dlg(frame, issue, sink);
        dlg.showProfile = [] {};
        dlg.fio->SetValue(Ru("Петров"));
        dlg.address->SetValue(Ru("Тверь"));
        RealBoxAnswerer boxes;
        bool aliveAfterAnswer = false;
        wxTimer esc, deadline;
        esc.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // The state is taken before Esc goes out, since closing the form would make it
            // meaningless. 5002 is the send button and 5003 the export button.
            aliveAfterAnswer = dlg.IsEnabled() && dlg.FindWindow(5002)->IsEnabled() && dlg.FindWindow(5003)->IsEnabled();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        // 999 matches no expected result, so a stuck form ends as a failed comparison after ten
        // seconds and does not hang the run.
        deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dlg.EndModal(999); }); // a dead form never takes Esc
        dlg.CallAfter([&] {
            // The user's click on "Отправить": the real pointer on the real button.
            wxWindow* send = dlg.FindWindow(5002);
            WaitFor([&] { return send->IsShownOnScreen(); });
            wxUIActionSimulator sim;
            sim.MouseMove(send->GetScreenRect().GetPosition() + send->GetSize() / 2);
            // Lets the window take the pointer's move before the click comes, so that the button
            // knows the pointer is over it.
            wxYield();
            sim.MouseClick();
            // Waits for a box or for the form to close, whichever is first; the eight seconds stay
            // below the ten of the deadline.
            WaitFor([&] { return !boxes.shown.empty() || !dlg.IsModal(); }, 8000);
            // Esc is sent only if the form is still open. The pause leaves time for the box to be
            // answered, so that the key goes to the form.
            if (dlg.IsModal()) esc.StartOnce(300);
        });
        deadline.StartOnce(10000);
        EXPECT_EQ(dlg.ShowModal(), c.result) << (c.response ? c.response : "no site");
        ASSERT_EQ(boxes.shown.size(), 1u) << (c.response ? c.response : "no site");
        if (c.caption) {
            EXPECT_EQ(boxes.shown[0].caption, c.caption);
        }
        if (c.result == wxID_CANCEL) {
            EXPECT_TRUE(aliveAfterAnswer) << (c.response ? c.response : "no site");
        }
    }
    frame->Destroy();
}

TEST(SendDlg, ExportWritesOneAnswerElementAndCancelChangesNothing)
{
    OptionsGuard guard;
    TempDir dir;
    NGOptions& o = GetOptions();
    o.Fio = o.Address = "";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    BoxLog sink;
    NGNumber issue(boxes, GetOptions().UserDir());
    MakeIssue(issue, 3, 0);
    {
        SendDlg dlg(frame, issue, boxes);
        dlg.fio->SetValue(Ru("Сидоров"));
        dlg.address->SetValue(Ru("Омск, ул. \"Мира\" <1> & 2"));
        // An empty path stands for a cancelled chooser: Export then shows no box and leaves the
        // options as they were.
        dlg.chooseExportPath = [] { return wxString(); };
        dlg.Export();
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_EQ(o.Fio, "");

        const wxString path = wxString::FromUTF8(dir / "Весна №345.xml");
        dlg.chooseExportPath = [&] { return path; };
        wxTEST_DIALOG(dlg.Export(), ExpectBox(sink));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].caption, "Экспорт выполнен успешно");
        EXPECT_EQ(sink.shown[0].text, "Ответы на номер сохранены в файл " + path.utf8_string());
        EXPECT_EQ(o.Fio, Ru("Сидоров"));

        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        const wxXmlNode* root = doc.GetRoot();
        EXPECT_EQ(root->GetName(), "answer");
        EXPECT_EQ(root->GetChildren(), nullptr);
        std::vector<wxString> names;
        for (const wxXmlAttribute* a = root->GetAttributes(); a; a = a->GetNext()) names.push_back(a->GetName());
        // The order is that of the form, sorted as text. No l1 appears because none of the three
        // crosswords is a contest one, and login and password are absent, unlike in the request.
        const std::vector<wxString> expected = {"a1", "a2", "a3", "address", "email", "fio", "number", "pay", "type", "wmyd"};
        EXPECT_EQ(names, expected);
        EXPECT_EQ(root->GetAttribute("a1"), Ru("Ответ1"));
        EXPECT_EQ(root->GetAttribute("type"), "ord");
        EXPECT_EQ(root->GetAttribute("address"), Ru("Омск, ул. \"Мира\" <1> & 2")); // escaped and read back
    }
    frame->Destroy();
}

// The export as a reader makes it: the real pointer on "Экспорт", GTK's own
// save chooser (the path typed over the offered name, Enter), and the
// program's real message box; the file holds the form in its order.
TEST(SendDlg, ExportThroughTheRealChooserAndBox)
{
    OptionsGuard guard;
    TempDir dir;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    MessageBoxSink sink(frame);
    NGNumber issue(sink, GetOptions().UserDir());
    MakeIssue(issue, 3, 0);
    {
        SendDlg dlg(frame, issue, sink);
        dlg.fio->SetValue(Ru("Сидоров"));
        dlg.address->SetValue(Ru("Омск, ул. \"Мира\" <1> & 2"));
        const std::string path = dir / "answers.xml"; // xdotool types Latin letters only
        RealBoxAnswerer boxes;
        UserScript script;
        // Each step has a name, a check that tells when its window is there, and the action to do
        // then. The script is started before ShowModal, which blocks until the form closes.
        script.Then("the form", [] { return Innermost("Форма заявки на конкурс"); },
                    [&] { UserScript::Click(dlg.FindWindow(5003)); });
        script.Then("GTK's chooser of a file to write",
                    [] { return UserKeys::TakesKeys("Укажите, куда сохранить файл экспорта"); }, [&] {
                        // Selects the offered name first, so the typed path replaces it and is not
                        // added to it.
                        UserKeys::Run("xdotool key ctrl+a");
                        UserKeys::Run("xdotool type --delay 5 '" + path + "'");
                        UserKeys::Run("xdotool key Return");
                    });
        script.Start();
        EXPECT_EQ(dlg.ShowModal(), wxID_OK); // the box answered, the form closes
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(script.Failed());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Экспорт выполнен успешно");
        EXPECT_EQ(boxes.shown[0].message, "Ответы на номер сохранены в файл " + path);
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(wxString::FromUTF8(path)));
        const wxXmlNode* root = doc.GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), "answer");
        EXPECT_EQ(root->GetAttribute("fio"), Ru("Сидоров"));
        EXPECT_EQ(root->GetAttribute("address"), Ru("Омск, ул. \"Мира\" <1> & 2"));
        EXPECT_EQ(root->GetAttributes()->GetName(), "a1"); // the form's order
    }
    frame->Destroy();
}

TEST(SendDlg, RealTimeHistoryGoesAlongOnlyWhenItExists)
{
    OptionsGuard guard;
    TempDir dir;
    LocalHttpServer server(Http("<r code=\"1\" message=\"нет\"/>"));
    SiteLink::Get().host = server.Address();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    MessageBoxSink boxes(frame);
    BoxLog sink;
    NGNumber issue(boxes, GetOptions().UserDir());
    MakeIssue(issue, 2, 0);
    // The page is real-time from the start; only the history file is missing at first, which makes
    // the file the one difference between the two sends.
    issue.pages[1].realTime = true;
    // The history is looked for beside the progress file, under the same name with ".rt" added.
    issue.progressPath = wxString::FromUTF8(dir / "1-1-345.pjs");
    {
        SendDlg dlg(frame, issue, boxes);
        dlg.fio->SetValue("A");
        dlg.address->SetValue("B");
        wxTEST_DIALOG(dlg.Send(), ExpectBox(sink));
        // The same form sends again, because code 1 leaves it open; the file is looked for at each
        // send, so no new dialog is needed.
        TempDir::WriteFile(dir / "1-1-345.pjs.rt", "<page n=\"2\"/>");
        wxTEST_DIALOG(dlg.Send(), ExpectBox(sink));
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].find("name=\"rt\""), std::string::npos);
    EXPECT_NE(requests[1].find("name=\"rt\""), std::string::npos);
    EXPECT_NE(requests[1].find("<page n=\"2\"/>"), std::string::npos);
    EXPECT_EQ(sink.shown.size(), 2u); // the site's answer each time, no transport error
    frame->Destroy();
}

// The reader's own puzzles are no contest entry: the crossword selection
// offers no contest form for them, and a form made for one anyway sends
// nothing, not even the reader's name.
TEST(SendDlg, APersonalIssueOffersNoContestAndSendsNothing)
{
    OptionsGuard guard;
    NGOptions& o = GetOptions();
    LocalHttpServer server(Http("<r code=\"0\" message=\"Заявка принята\"/>"));
    SiteLink::Get().host = server.Address();
    o.Login = "reader";
    o.Pass = "secret";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    MessageBoxSink boxes(frame); // any box would fail the test
    // The ordinary issue is the control: its selection window has the contest button 5001, the
    // personal one has not.
    for (bool personal : {false, true}) {
        NGNumber issue(boxes, GetOptions().UserDir());
        MakeIssue(issue, 3, 0);
        issue.personal = personal;
        issue.currentPage = &issue.pages.front();
        NGPageDlg cards(frame, &issue);
        EXPECT_EQ(cards.FindWindow(5001) != nullptr, !personal) << personal;
    }
    NGNumber issue(boxes, GetOptions().UserDir());
    MakeIssue(issue, 3, 0);
    issue.personal = true;
    SendDlg dlg(frame, issue, boxes);
    dlg.fio->SetValue(Ru("Петров"));
    dlg.address->SetValue(Ru("Тверь"));
    dlg.CallAfter([&] {
        wxWindow* send = dlg.FindWindow(5002);
        WaitFor([&] { return send->IsShownOnScreen(); });
        UserScript::Click(send);
        InputTaken(); // the click handled: nothing was sent
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(server.Requests().empty());
    // A send that got through would have met code 0, which stores the name, so the unchanged
    // option is a second proof beside the empty request list.
    EXPECT_NE(o.Fio, Ru("Петров"));
    frame->Destroy();
}
