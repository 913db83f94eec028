#pragma once
#include "base/MessageSink.h"

// Says nothing and answers every question with no: for the tools and
// benchmarks that read files without a person to tell.
class SilentSink : public MessageSink {
public:
    void Show(const wxString&, const wxString&) override {}
    bool Ask(const wxString&, const wxString&) override { return false; }
};
