#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/init.h>

#include "common/TempDir.h"

// The core tests never see the real home folder nor a session bus; the
// keyring tests' steps bring the session they are run in.
int main(int argc, char** argv)
{
    TempDir home;
    if (!std::getenv("NG_KEYRING_STEP")) {
        setenv("HOME", home.str().c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    wxInitializer wx;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
