// One libFuzzer binary per reader; NG_FUZZ_TARGET names it.
#include <cstdlib>
#include <cstring>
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
    for (const FuzzTarget& t : FuzzTargets())
        if (std::strcmp(t.name, NG_FUZZ_TARGET) == 0) g_run = t.run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_run(data, size);
    return 0;
}
