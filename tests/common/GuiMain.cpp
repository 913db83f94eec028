#include <cstdlib>
#include <sys/stat.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/init.h>

#include "gui/ModalGuard.h"
#include "gui/WorkService.h"
#include "gui/Toolkit.h"
#include "common/TempDir.h"
#include "common/UnexpectedBoxGuard.h"

// GUI tests run under Xvfb with a throwaway user data folder.
int main(int argc, char** argv)
{
    TempDir home, runtime;
    setenv("HOME", home.str().c_str(), 1);
    // The program's lock and socket live in the private runtime folder: one
    // of this run's own, so that nothing else running for this user (a
    // reader's copy, another test run) is met.
    ::chmod(runtime.str().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // GTK's file chooser keeps its settings through GSettings: in memory here, not in a desktop's dconf.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new wxApp());
    wxInitializer wx(argc, argv);
    if (!wx.IsOk()) return 2;
    // The program's own set-up: locale, the toolkit's translations, images.
    wxLocale locale;
    Toolkit::Init(locale);
    Toolkit::LoadTranslations();
    ModalGuard modal; // as the program runs its dialogs
    // A failed toolkit assertion would open a modal box and hang an
    // unattended run: it fails the test instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                      << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
    });
    UnexpectedBoxGuard boxes;
    // A GTK critical or warning means the program misused the toolkit.
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib"})
        g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                          [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
                              ADD_FAILURE() << domain << ": " << message;
                          },
                          nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    WorkService::Shutdown();
    return status;
}
