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
};
