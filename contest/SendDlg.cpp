/*
 * Builds the contest form from an issue's answers and the stored options, then posts it to the
 * site or writes it as XML. The constructor copies what it needs from the issue, so later steps
 * work on the members alone. Send and Export both start with CollectForm, which fills m_form from
 * the controls; the request, the XML and the stored options are then all made from that map.
 * Personal data is saved only after the site answers with code 0 or the file has been written.
 */
#include "contest/SendDlg.h"
#include "site/SiteExchange.h"
#include "site/SiteLink.h"
#include "base/RussianText.h"
#include "gui/ProgressBox.h"
#include "base/MessageSink.h"
#include "model/NGNumber.h"
#include "base/TextNumber.h"
#include "base/AtomicFile.h"
#include "settings/NGOptions.h"
#include "settings/tcProfileDlg.h"
#include "gui/WorkWindow.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <pugixml.hpp>
#include <sstream>

SendDlg::SendDlg(wxWindow* parent, NGNumber& issue, MessageSink& sink)
    : wxDialog(parent, wxID_ANY, Ru("Форма заявки на конкурс"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_number(issue.number), m_issueName(issue.name),
      m_contestType(issue.pages.empty() ? 0 : issue.pages.front().contestKind), m_personal(issue.personal), m_sink(sink)
{
    // This must come before MakeAnswerTable, which takes its row count from m_answers and reads
    // m_keys at the same indexes: each answer needs a key entry, even an empty one.
    issue.ContestAnswers(m_answers, m_keys);
    // The name stays empty for an issue without real-time pages or without a progress path, and
    // Send then attaches no file.
    if (issue.AnyRealTime() && !issue.progressPath.empty()) m_resultsFile = issue.progressPath + ".rt";
    const NGOptions& o = GetOptions();
    fio = new wxTextCtrl(this, wxID_ANY, o.Fio, wxDefaultPosition, wxSize(200, 20), wxTE_CENTRE);
    email = new wxTextCtrl(this, wxID_ANY, o.Email, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    address = new wxTextCtrl(this, wxID_ANY, o.Address, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    wmyd = new wxTextCtrl(this, wxID_ANY, o.Wmyd, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    // The position in this list is the value that is sent as "pay" and kept in the options, so
    // reordering the choices would change the meaning of saved settings.
    const wxString choices[] = {Ru("Почтовым переводом"), Ru("на мой счёт в Сетчатике"), Ru("на мой Яндекс.Кошелёк"),
                                Ru("на мой WMR-кошелек"), Ru("на счёт моего телефона")};
    pay = new wxRadioBox(this, wxID_ANY, Ru("В случае выигрыша хочу, чтобы деньги перевели"), wxDefaultPosition,
                         wxDefaultSize, 5, choices, 2, wxRA_SPECIFY_COLS);
    // A stored value outside 0 to 4 selects the first choice: 3 stays 3, but 5 or -1 becomes 0.
    pay->SetSelection(o.Pay >= 0 && o.Pay < 5 ? int(o.Pay) : 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto labelled = [&](const char* label, wxWindow* control) {
        column->Add(new wxStaticText(this, wxID_ANY, Ru(label)), 0, wxLEFT | wxRIGHT | wxTOP, 4);
        column->Add(control, 0, wxALL | wxEXPAND, 4);
    };
    labelled("Фамилия, имя, отчество:", fio);
    labelled("Адрес e-mail:", email);
    labelled("Почтовый адрес с индексом:", address);
    column->Add(pay, 0, wxALL | wxEXPAND, 4);
    labelled("Номер электронного кошелька или телефона\n(только цифры, WebMoney - только WMR)", wmyd);
    column->Add(new wxStaticText(this, wxID_ANY, Ru("Ответы на кроссворды номера:")), 0, wxALL, 4);
    column->Add(MakeAnswerTable(), 1, wxALL | wxEXPAND, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The ids 5001 to 5003 tie each button to its handler below and to EnableButtons, so a change
    // here must be made in all three places.
    buttons->Add(new wxButton(this, 5001, Ru("Профиль")));
    buttons->Add(new wxButton(this, 5003, Ru("Экспорт")));
    auto* send = new wxButton(this, 5002, Ru("Отправить заявку на конкурс"));
    buttons->Add(send, 1);
    send->SetDefault();
    column->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);
    Centre(wxBOTH);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenProfile(); }, 5001);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Send(); }, 5002);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); }, 5003);
    // The form has no Cancel button, so the toolkit would not close it on Esc.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Outside a modal loop Esc is passed on like the other keys, since EndModal may only be
        // called while the dialog runs modally.
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) EndModal(wxID_CANCEL);
        else event.Skip();
    });
}

wxGrid* SendDlg::MakeAnswerTable()
{
    auto* grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    // With no answers the grid has zero rows and the filling loop does nothing.
    grid->CreateGrid(int(m_answers.size()), 2);
    grid->SetColLabelValue(0, Ru("Ответ"));
    grid->SetColLabelValue(1, Ru("Ключ"));
    grid->SetColSize(0, 300);
    grid->SetColSize(1, 60);
    grid->SetColLabelSize(20);
    grid->SetRowLabelSize(20);
    grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    grid->EnableEditing(false);
    grid->SetCellHighlightPenWidth(0);
    for (size_t i = 0; i < m_answers.size(); ++i) {
        grid->SetCellValue(int(i), 0, m_answers[i]);
        grid->SetCellValue(int(i), 1, m_keys[i]);
        grid->SetCellAlignment(int(i), 1, wxALIGN_CENTRE, wxALIGN_CENTRE);
    }
    return grid;
}

void SendDlg::OpenProfile()
{
    // A set callback replaces the real dialog entirely, so nothing modal opens here.
    if (showProfile) {
        showProfile();
        return;
    }
    tcProfileDlg profile(this, GetOptions());
    profile.ShowModal();
}

// Copies the controls and the answers into m_form and tells whether the required fields are
// filled. The controls' values are stored before the check, so after a false return the map is
// partly updated and must not be sent. Only the name and the postal address are required; e-mail
// and wallet may be empty.
bool SendDlg::CollectForm()
{
    m_form["pay"] = wxString::Format("%d", pay->GetSelection());
    m_form["fio"] = fio->GetValue();
    m_form["email"] = email->GetValue();
    m_form["address"] = address->GetValue();
    m_form["wmyd"] = wmyd->GetValue();
    if (m_form["fio"].empty() || m_form["address"].empty()) {
        m_sink.Show(Ru("Поля ФИО и Почтовый адрес обязательны для заполнения"), Ru("Заполните все поля"));
        return false;
    }
    // The site's short names of the ordinary, mega and special contests.
    static const char* const types[] = {"ord", "mega", "sp" "ec"};
    // The kind is an index into the table, so 1 gives "mega"; a kind outside 0 to 2 sends an empty
    // type instead of reading past the array.
    m_form["type"] = m_contestType >= 0 && m_contestType <= 2 ? wxString(types[m_contestType]) : wxString();
    m_form["number"] = wxString::Format("%ld", m_number);
    for (size_t i = 0; i < m_answers.size(); ++i) {
        // Field numbers start at 1: the answer at index 0 becomes "a1" and its key "l1". An empty
        // key adds no field at all, while an empty answer is still sent.
        m_form[wxString::Format("a%d", int(i) + 1)] = m_answers[i];
        if (!m_keys[i].empty()) m_form[wxString::Format("l%d", int(i) + 1)] = m_keys[i];
    }
    return true;
}

// Reads m_form, not the controls, so what is remembered is exactly what was sent or exported. It
// relies on a CollectForm that returned true.
void SendDlg::StorePersonalData()
{
    NGOptions& o = GetOptions();
    o.Address = m_form["address"];
    o.Email = m_form["email"];
    o.Fio = m_form["fio"];
    // The map holds text only, so the choice is turned back into a number here: "2" becomes 2.
    o.Pay = int32_t(TextNumber::LeadingSigned(m_form["pay"].utf8_str()));
    o.Wmyd = m_form["wmyd"];
    o.Save(m_sink);
}

// Only the buttons wait for the site: disabling the whole modal form around
// a message box left it dead on GTK.
void SendDlg::EnableButtons(bool enable)
{
    for (int id : {5001, 5002, 5003})
        if (wxWindow* button = FindWindow(id)) button->Enable(enable);
}

// Posts the form and acts on the reply's code: 0 stores the personal data and closes the form, 3
// opens the profile, and other codes leave the form open for another try.
void SendDlg::Send()
{
    // The reader's own puzzles are no contest entry: nothing of them goes out.
    if (m_personal || !CollectForm()) return;
    // Taken before the buttons are disabled, because a disabled button loses the focus and could
    // not be found afterwards.
    wxWindow* focused = wxWindow::FindFocus();
    EnableButtons(false);
    NGOptions& o = GetOptions();
    SiteRequest request{"/contest/auto/post_answers.php", {}, {}, true};
    // The map is sorted by name, so fields go out in text order, not in the order they were
    // filled: "a10" comes before "a2".
    for (const auto& [name, value] : m_form) request.fields.emplace_back(name, value);
    // A history that was never written (nothing played yet) is left out
    // rather than failing the whole application.
    if (!m_resultsFile.empty() && wxFileExists(m_resultsFile)) request.files.emplace_back("rt", m_resultsFile);
    pugi::xml_document answer;
    bool answered;
    {
        // The inner scope destroys the progress box before the buttons are enabled again and the
        // reply is shown; otherwise it would still be up behind the message.
        ProgressBox progress(Ru("Соединение с сайтом"), Ru("Отправка ответов на сайт"), 100, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        SiteLink::Runner wait(WorkWindow::Pulsing(progress));
        answered = SiteExchange::SendXml(request, o, m_sink, answer);
    }
    EnableButtons(true);
    // The progress dialog and the message boxes take the focus with them,
    // and the window manager may hand it to the window below; the form,
    // still open, gets it back.
    auto refocus = [this, focused] {
        Raise();
        if (focused && focused->IsEnabled())
            focused->SetFocus();
        else
            SetFocus();
    };
    // Without a reply there is no code to act on, so the form stays open with its contents.
    if (!answered) return refocus();
    const pugi::xml_node root = answer.document_element();
    const wxString message = wxString::FromUTF8(root.attribute("message").value());
    const pugi::xml_attribute codeAttr = root.attribute("code");
    // A reply without a code counts as -1, so it can't be mistaken for the success code 0.
    const long code = codeAttr ? long(TextNumber::LeadingSigned(codeAttr.value())) : -1;
    m_sink.Show(message, Ru("Ответ сайта"));
    // The form is closing here, so the focus is not put back.
    if (code == 0) {
        StorePersonalData();
        EndModal(wxID_OK);
        return;
    }
    if (code == 3) OpenProfile();
    refocus();
}

wxString SendDlg::ProposedFileName() const
{
    // An issue named "X" with number 12 gives "X №12.xml".
    return m_issueName + wxString::FromUTF8(" №") + wxString::Format("%ld", m_number) + ".xml";
}

void SendDlg::Export()
{
    if (!CollectForm()) return;
    wxString path;
    if (chooseExportPath) {
        path = chooseExportPath();
    } else {
        wxFileDialog dialog(this, Ru("Укажите, куда сохранить файл экспорта"), wxStandardPaths::Get().GetDocumentsDir(),
                            ProposedFileName(), "XML files (*.xml)|*.xml", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath();
    }
    // An empty path means that no file was chosen: the form stays open and nothing is stored.
    if (path.empty()) return;
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("answer");
    // Attributes keep the order they are added in: the form's order.
    for (const auto& [name, value] : m_form) root.append_attribute(name.utf8_str().data()) = value.utf8_str().data();
    // The document is built in memory first, so the file is written by a single call whose failure
    // leaves the form open and the options unchanged.
    std::ostringstream out;
    doc.save(out, "  ");
    if (!AtomicFile::Write(path, out.str())) {
        m_sink.Show(Ru("Не могу создать файл ") + path, Ru("Ошибка"));
        return;
    }
    StorePersonalData();
    m_sink.Show(Ru("Ответы на номер сохранены в файл ") + path, Ru("Экспорт выполнен успешно"));
    // EndModal is only valid in a modal loop; a form shown without one is closed the ordinary way.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Close();
}
