#pragma once
#include "base/MessageSink.h"

// Passes everything on to another sink and counts what was said, so that a
// caller says its own general message only when nothing more precise was.
class CountingSink : public MessageSink {
public:
    explicit CountingSink(MessageSink& to) : m_to(to) {}
    void Show(const wxString& text, const wxString& caption) override
    {
        ++m_said;
        m_to.Show(text, caption);
    }
    bool Ask(const wxString& text, const wxString& caption) override
    {
        ++m_said;
        return m_to.Ask(text, caption);
    }
    Choice AskToSave(const wxString& text, const wxString& caption) override
    {
        ++m_said;
        return m_to.AskToSave(text, caption);
    }
    int said() const { return m_said; }

private:
    MessageSink& m_to;
    int m_said = 0;
};
