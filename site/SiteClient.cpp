/*
 * Runs the exchanges the reader waits for: the issue list, the news and the downloads. Each opens
 * a progress box, lends that box's runner to SiteLink and calls SiteExchange::Send, which uses the
 * lent runner for the transfer. LoadSiteCatalogue passes the issues to the tree and goes on to
 * ShowSiteNews when the news stamp has changed. The Send calls here share m_cancelled, so it tells
 * only about the latest exchange.
 */
#include "site/SiteClient.h"
#include "site/SiteExchange.h"
#include "site/SiteLink.h"
#include "base/RussianText.h"
#include "gui/ProgressBox.h"
#include "gui/ModalGuard.h"
#include "site/SiteBranch.h"
#include "base/Cp1251.h"
#include "base/XmlReader.h"
#include "base/MessageSink.h"
#include "base/AtomicFile.h"
#include "settings/NGOptions.h"
#include "settings/tcProfileDlg.h"
#include "site/CustomHtmlWindow.h"
#include "site/SiteCatalogue.h"
#include "gui/WorkWindow.h"

#include <algorithm>
#include <filesystem>
#include <wx/dialog.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <pugixml.hpp>

void SiteClient::LoadSiteCatalogue(SiteBranch& tree)
{
    NGOptions& o = GetOptions();
    // An empty profile does not stop the loading: once the dialog closes, the request goes out
    // whether or not it was filled in. This request carries no login.
    if (o.Login.empty() || o.Pass.empty()) {
        m_sink.Show(Ru("У вас не заполнены данные авторизации. Укажите логин и пароль, под которыми вы зарегистрированы "
                      "на сайте.\nДанные всегда можно изменить, нажав «Профиль» в окне выбора номера"),
                    Ru("Пустой профиль"));
        if (showProfile) {
            showProfile();
        } else {
            tcProfileDlg profile(m_parent, o);
            profile.ShowModal();
        }
    }
    wxString stamp = o.LastCheckedNews;
    std::vector<tcNumberInfo> issues;
    bool cut = false;
    {
        ProgressBox progress(Ru("Соединение с сайтом"), Ru("Получение списка доступных номеров"), 100, ModalGuard::Over(m_parent),
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        // Declared after the progress box and so destroyed before it: the link gets its old runner
        // back while the box still exists. The enclosing block ends both before the later messages
        // and the news dialog.
        SiteLink::Runner wait(WorkWindow::Pulsing(progress));
        const SiteRequest request{"/auto/price_list.php", {{"ext", "ngrm"}, {"plain", "1"}, {"lastnews", o.LastCheckedNews}}};
        // A failed request has said why in its own box: one box, not two.
        const std::string body = SiteExchange::Send(request, o, m_sink, &m_cancelled);
        if (!body.empty()) {
            progress.Pulse(Ru("Чтение списка доступных номеров"));
            // A long answer is read off this thread; Cancel in the window stops the reading.
            bool unreadable = false;
            const wxString before = o.LastCheckedNews;
            // The task works on this method's variables by reference; they are read again only
            // after the run has returned. It notes a parse failure in a flag, and the message box
            // is shown afterwards on this thread.
            const LongWork::Result run = WorkWindow::Pulsing(progress)([&](LongWork::Control& control) {
                pugi::xml_document doc;
                if (!XmlReader::Parse(body, doc) || !doc.document_element()) {
                    unreadable = true;
                    return;
                }
                issues = SiteCatalogue::Parse(doc, before, stamp, &control.cancelFlag(), &cut);
            });
            // A reading that was stopped or failed counts as no answer: the partial list goes, and
            // the old stamp comes back so that the news is not taken as seen.
            if (run.status != LongWork::Status::Done) {
                issues.clear();
                stamp = before;
                cut = false;
            }
            if (unreadable)
                m_sink.Show(Cp1251::Decode(body.data(), body.size()), Ru("Невозможно разобрать ответ!"));
        }
    }
    if (cut)
        m_sink.Show(Ru("Сайт прислал список длиннее 20 000 номеров; показаны первые 20 000."), Ru("Список номеров"));
    // Reached after a failure too: the tree then gets an empty list in place of the site's earlier
    // issues.
    tree.TakeSiteIssues(std::move(issues));
    tree.RebuildSiteBranch(o.HideDiskNumbers);
    // The order matters: ShowSiteNews asks for news from LastCheckedNews, so the old stamp must
    // still be there. With "5" stored and "7" received it asks from "5", and only then is "7"
    // saved.
    if (stamp != o.LastCheckedNews) {
        ShowSiteNews(tree);
        o.LastCheckedNews = stamp;
        o.Save();
    }
}

void SiteClient::ShowSiteNews(SiteBranch& tree)
{
    NGOptions& o = GetOptions();
    std::string body;
    {
        ProgressBox progress(Ru("Соединение с сайтом"), Ru("Получение списка доступных номеров"), 100, ModalGuard::Over(m_parent),
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        SiteLink::Runner wait(WorkWindow::Pulsing(progress));
        body = SiteExchange::Send({"/auto/news.php", {{"from", o.LastCheckedNews}}}, o, m_sink, &m_cancelled);
    }
    // Send has dealt with the failure or Cancel; the page stored earlier stays as it is.
    if (body.empty()) return;
    const std::string html = SiteCatalogue::Inflate(body);
    const wxString file = o.UserPath("lastnews.html");
    AtomicFile::Write(file, html);
    if (html.empty()) return;
    wxWindow* parent = tree.BranchWindow();
    // The dialog lives on the stack and destroys its child window with it, so the HTML window is
    // not deleted here.
    wxDialog dialog(parent, wxID_ANY, Ru("Новости Сетчатика"), wxDefaultPosition, NewsSize(parent),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    auto* window = new CustomHtmlWindow(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_DEFAULT_STYLE,
                                        "htmlWindow");
    // A page that does not say its encoding is read as UTF-8 when it is
    // that, else as the windows-1251 of Russian sites.
    window->SetPage(wxString::FromUTF8(Cp1251::TextToUtf8(html)));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(window, 1, wxEXPAND);
    dialog.SetSizer(box);
    dialog.Centre();
    // Read and put away: Esc closes it, as it does the program's other windows.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
    if (runDialog)
        runDialog(dialog);
    else
        dialog.ShowModal();
}

wxSize SiteClient::NewsSize(wxWindow* parent)
{
    // Readable: most of the window it belongs to, within sensible bounds.
    const wxSize room = parent ? parent->GetSize() : wxSize(800, 600);
    // A parent of 1000 × 800 gives 750 × 600. One of 600 × 400 would give 450 × 300 and is raised
    // to 480 × 360; one of 1600 × 1200 is held to 900 × 700.
    return wxSize(std::clamp(room.x * 3 / 4, 480, 900), std::clamp(room.y * 3 / 4, 360, 700));
}

bool SiteClient::DownloadIssues(const std::vector<wxString>& sitePaths)
{
    NGOptions& o = GetOptions();
    // An empty list still gets a range of 1, not 0.
    ProgressBox progress(Ru("Загрузка"), Ru("Загрузка номеров с сайта"), std::max<int>(int(sitePaths.size()), 1),
                              ModalGuard::Over(m_parent), wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    // One runner serves the whole loop, so the same box and its Cancel cover each transfer in
    // turn.
    SiteLink::Runner wait(WorkWindow::Pulsing(progress));
    long candidate = 0;
    bool first = true;
    int done = 0;
    for (const wxString& sitePath : sitePaths) {
        const SiteCatalogue::Download d = SiteCatalogue::FieldsFor(sitePath);
        // The final `true` sends the reader's login with the request, which the catalogue and the
        // news do without.
        const SiteRequest request{"/auto/download_bought.php", {{"fn", d.fn}, {"code", d.code}, {"arh", d.arh}}, {}, true};
        const std::string body = SiteExchange::Send(request, o, m_sink, &m_cancelled);
        // Checked before anything is written. Files stored by earlier rounds stay, and the number
        // taken from them is still used below.
        if (m_cancelled) break; // the user stopped the downloads
        // Only a bare file name may become a file, and only in the user folder.
        if (!body.empty() && d.BareName()) {
            const wxString target = o.UserPath(d.fn);
            if (!AtomicFile::Write(target, body)) {
                m_sink.Show(Ru("Не могу создать файл ") + target, Ru("Ошибка"));
            } else {
                // Only the first file that was really written gives the number. After
                // "a-b-12.ngrm" a later "a-b-11.ngrm" changes nothing, and a first name without a
                // number leaves LastNumber as it was.
                if (first) {
                    candidate = SiteCatalogue::NumberOf(d.fn);
                    first = false;
                }
            }
        }
        // Counts failed downloads too, so one bad issue does not hold up the rest. Update returns
        // false once the reader has pressed Cancel.
        if (!progress.Update(++done)) break;
    }
    if (candidate > 0) o.LastNumber = int32_t(candidate);
    return true;
}
