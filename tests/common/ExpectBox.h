#pragma once
#include <string>
#include <vector>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/testing.h>

// What the program's real message boxes showed, in order: messages with an
// OK button, and questions.
struct BoxLog {
    struct Box {
        std::string text;
        std::string caption;
    };
    std::vector<Box> shown;
    std::vector<Box> asked;
};

// One message box a test waits for inside wxTEST_DIALOG: the box the program
// really opens (through its own message-box seam) is recorded in the log and
// answered with the given button instead of waiting for a person. A box that
// does not come, or one more than expected, fails the test.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    explicit ExpectBox(BoxLog& log, int answer = wxID_OK) : m_log(&log), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        const BoxLog::Box b{box->GetMessage().utf8_string(), box->GetCaption().utf8_string()};
        (box->GetMessageDialogStyle() & wxYES_NO ? m_log->asked : m_log->shown).push_back(b);
        return m_answer;
    }

private:
    BoxLog* m_log;
    int m_answer;
};

// The toolkit's print dialog: records its page numbers (least, most, from,
// to) and cancels.
class ExpectPrintDialog : public wxExpectModalBase<wxPrintDialogBase, ExpectPrintDialog> {
public:
    explicit ExpectPrintDialog(std::vector<int>& pages) : m_pages(&pages) {}

protected:
    int OnInvoked(wxPrintDialogBase* dialog) const override
    {
        const wxPrintDialogData& data = dialog->GetPrintDialogData();
        *m_pages = {data.GetMinPage(), data.GetMaxPage(), data.GetFromPage(), data.GetToPage()};
        return wxID_CANCEL;
    }

private:
    std::vector<int>* m_pages;
};
