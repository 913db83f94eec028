/*
 * Places each box over the innermost running modal dialog, and over the given parent only when
 * none runs; the parent is not owned.
 */
#pragma once
#include "base/MessageSink.h"

class wxWindow;

// Shows the core's messages as modal message boxes.
class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(wxWindow* parent = nullptr) : m_parent(parent) {}
    void Show(const wxString& text, const wxString& caption) override;
    bool Ask(const wxString& text, const wxString& caption) override;
    Choice AskToSave(const wxString& text, const wxString& caption) override;

private:
    wxWindow* m_parent;
};
