/*
 * Builds a modal form from the options and writes it back only when the reader saves. The
 * constructor fills the fields with the current values, lays them out and ties the wxID_OK button
 * to Store. Store copies the fields into the same tcOptions object, saves it and closes the
 * dialog. Cancel goes the dialog's default way and leaves the options as they were. The options
 * are held by reference, so they must outlive the dialog.
 */
#include "settings/tcProfileDlg.h"
#include "base/RussianText.h"
#include "gui/MessageBoxSink.h"
#include "gui/LibraryIcons.h"
#include "settings/tcOptions.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

tcProfileDlg::tcProfileDlg(wxWindow* parent, tcOptions& options)
    : wxDialog(parent, wxID_ANY, Ru("Личный профиль"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_options(options)
{
    // At least the width the form was drawn with, and wide enough for what
    // the field holds (`shown`: a typical value) in this desktop's font.
    auto field = [&](const wxString& value, int width, const char* shown, long style = 0) {
        // The dialog is the parent of this control and destroys it, so the raw pointers kept in
        // the members need no delete.
        auto* text = new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE | style);
        const int fits = text->GetSizeFromTextSize(text->GetTextExtent(shown).x).x;
        // The larger of the two widths wins: with 112 drawn and 130 needed the field gets 130,
        // with 90 needed it stays at 112. A drawn width of -1, as for the proxy address, leaves
        // the sample text to decide.
        text->SetMinSize(wxSize(std::max(width, fits), -1));
        return text;
    };
    login = field(options.Login, 112, "reader.name");
    login->SetToolTip(Ru("Логин, под которым вы заходите на сайт"));
    pass = field(options.Pass, 112, "password1", wxTE_PASSWORD);
    pass->SetToolTip(Ru("Пароль, под которым вы заходите на сайт"));
    useProxy = new wxCheckBox(this, wxID_ANY, Ru("Использовать прокси-сервер:"));
    useProxy->SetValue(options.UseProxy);
    useProxy->SetToolTip(Ru("Если вы не знаете, что это такое, значит, вам это не нужно"));
    proxy = field(options.Proxy, -1, "proxy.example.ru");
    port = field(options.ProxyPort, 40, "65535");
    proxyLogin = field(options.ProxyLogin, 80, "login");
    proxyPass = field(options.ProxyPassword, 40, "password", wxTE_PASSWORD);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* profile = new wxStaticBoxSizer(wxVERTICAL, this, Ru("Профиль"));
    profile->Add(new wxStaticText(this, wxID_ANY, Ru("Логин:")));
    profile->Add(login, 0, wxEXPAND);
    profile->Add(new wxStaticText(this, wxID_ANY, Ru("Пароль:")));
    profile->Add(pass, 0, wxEXPAND);
    column->Add(profile, 0, wxEXPAND);
    auto* proxyBox = new wxStaticBoxSizer(wxVERTICAL, this, Ru("Настройки прокси"));
    proxyBox->Add(useProxy);
    proxyBox->Add(proxy, 0, wxEXPAND);
    auto* portRow = new wxBoxSizer(wxHORIZONTAL);
    portRow->Add(new wxStaticText(this, wxID_ANY, Ru("Порт: ")), 0, wxALIGN_CENTER_VERTICAL);
    portRow->Add(port);
    proxyBox->Add(portRow);
    auto* loginRow = new wxBoxSizer(wxHORIZONTAL);
    loginRow->Add(new wxStaticText(this, wxID_ANY, Ru("Логин прокси: ")), 0, wxALIGN_CENTER_VERTICAL);
    loginRow->Add(proxyLogin);
    loginRow->Add(new wxStaticText(this, wxID_ANY, Ru("Пароль: ")), 0, wxALIGN_CENTER_VERTICAL);
    loginRow->Add(proxyPass);
    proxyBox->Add(loginRow);
    column->Add(proxyBox, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxStaticBitmap(this, wxID_ANY, LibraryIcons::Button("open")), 0, wxALIGN_CENTER_VERTICAL);
    auto* save = new wxButton(this, wxID_OK, Ru("Сохранить"));
    buttons->Add(save, 1);
    buttons->Add(new wxStaticBitmap(this, wxID_ANY, LibraryIcons::Button("delete")), 0, wxALIGN_CENTER_VERTICAL);
    buttons->Add(new wxButton(this, wxID_CANCEL, Ru("Отмена")), 1);
    column->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(column, 1, wxALL, 4);
    // Fitting measures the finished layout, so it comes after the last Add; centring in turn needs
    // the fitted size.
    SetSizerAndFit(outer);
    Centre(wxBOTH);
    save->SetDefault(); // Enter in any field saves
    login->SetFocus();
    // This handler runs ahead of wxDialog's own handling of wxID_OK and does not skip the event,
    // so the dialog does not close by itself: Store has to end it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Store(); }, wxID_OK);
}

// Takes each field as it stands, the port too, which stays text.
void tcProfileDlg::Store()
{
    m_options.Login = login->GetValue();
    m_options.Pass = pass->GetValue();
    m_options.UseProxy = useProxy->GetValue();
    m_options.Proxy = proxy->GetValue();
    m_options.ProxyPort = port->GetValue();
    m_options.ProxyLogin = proxyLogin->GetValue();
    m_options.ProxyPassword = proxyPass->GetValue();
    // Messages from saving get this dialog as their parent, so the save comes before EndModal,
    // while the dialog is still open.
    MessageBoxSink sink(this);
    m_options.Save(sink);
    // The dialog closes whatever Save reported. ShowModal then returns 0 and not wxID_OK, which a
    // caller that tests the result must know.
    EndModal(0);
}
