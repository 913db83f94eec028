// One libFuzzer binary per reader; NG_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <wx/debug.h>
#include <wx/string.h>
#include <wx/init.h>

#include "FuzzTargets.h"

namespace {

void (*g_run)(const uint8_t*, size_t) = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The user data folder and the option store live in the scratch folder.
    const std::string& dir = FuzzFolder();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    static wxInitializer wx;
    // A toolkit assertion reached from a file is a fault: in the program it
    // is a box in the reader's face (text it cannot encode, say).
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "toolkit assertion: %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                     func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
        std::abort();
    });
    for (const FuzzTarget& t : FuzzTargets())
        if (std::strcmp(t.name, NG_FUZZ_TARGET) == 0) g_run = t.run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_run(data, size);
    return 0;
}
