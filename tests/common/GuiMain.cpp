#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/init.h>

#include "app/Toolkit.h"
#include "common/TempDir.h"
#include "common/UnexpectedBoxGuard.h"

// GUI tests run under Xvfb with a throwaway user data folder.
int main(int argc, char** argv)
{
    TempDir home;
    setenv("HOME", home.str().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    wxApp::SetInstance(new wxApp());
    wxInitializer wx(argc, argv);
    if (!wx.IsOk()) return 2;
    // The program's own set-up: locale, the toolkit's translations, images.
    wxLocale locale;
    Toolkit::Init(locale);
    // A failed toolkit assertion would open a modal box and hang an
    // unattended run: it fails the test instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                      << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
    });
    UnexpectedBoxGuard boxes;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
