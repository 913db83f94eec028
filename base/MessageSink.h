#pragma once
#include <wx/string.h>

// The one way the core speaks to the user: the program shows message boxes,
// tests record what would have been shown.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A message with an OK button.
    virtual void Show(const wxString& text, const wxString& caption) = 0;
    // A yes/no question; true for yes.
    virtual bool Ask(const wxString& text, const wxString& caption) = 0;
    // Unsaved work before closing: keep it, drop it, or stay.
    enum class Choice { Save, Discard, Stay };
    virtual Choice AskToSave(const wxString& text, const wxString& caption)
    {
        return Ask(text, caption) ? Choice::Save : Choice::Discard;
    }
};
