/*
 * Stands in for the program's message boxes in tests: each call stores its text and caption as
 * UTF-8 and returns at once, with questions answered from preset fields.
 */
#pragma once
#include <string>
#include <vector>

#include "base/MessageSink.h"

// Records what the program would have shown; answers questions as told.
class RecordingSink : public MessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    void Show(const wxString& text, const wxString& caption) override
    {
        shown.push_back({text.utf8_string(), caption.utf8_string()});
    }
    bool Ask(const wxString& text, const wxString& caption) override
    {
        asked.push_back({text.utf8_string(), caption.utf8_string()});
        return answer;
    }
    Choice AskToSave(const wxString& text, const wxString& caption) override
    {
        // Shares the list with Ask, so both kinds of question stay in the order they came.
        asked.push_back({text.utf8_string(), caption.utf8_string()});
        return choice;
    }
    std::vector<Message> shown;
    std::vector<Message> asked;
    bool answer = true;
    Choice choice = Choice::Stay;
};
