#pragma once
#include <functional>
#include <map>
#include <vector>
#include <wx/dialog.h>

class MessageSink;
class NGNumber;
class wxGrid;
class wxRadioBox;
class wxTextCtrl;

// "Форма заявки на конкурс": the reader's data and the issue's answers,
// sent to the site or exported to an XML file.
class SendDlg : public wxDialog {
public:
    SendDlg(wxWindow* parent, NGNumber& issue, MessageSink& sink);

    bool CollectForm();
    void Send();
    void Export();
    const std::map<wxString, wxString>& form() const { return m_form; }
    wxString ProposedFileName() const;

    wxTextCtrl *fio, *email, *address, *wmyd;
    wxRadioBox* pay;
    // Tests answer the file and profile dialogs.
    std::function<wxString()> chooseExportPath;
    std::function<void()> showProfile;

private:
    void EnableButtons(bool enable);
    wxGrid* MakeAnswerTable();
    void OpenProfile();
    void StorePersonalData();
    std::vector<wxString> m_answers, m_keys;
    long m_number;
    wxString m_issueName;
    int m_contestType;
    bool m_personal;
    wxString m_resultsFile;
    std::map<wxString, wxString> m_form;
    MessageSink& m_sink;
};
