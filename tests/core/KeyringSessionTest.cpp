// Stored passwords in the desktop sessions readers have: the real D-Bus
// session with Debian's gnome-keyring daemon, and a start without any
// session bus (ssh -X, another desktop). The steps run in child processes
// of this test program, each in its own session.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gio/gio.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "common/TempDir.h"
#include "settings/NGOptions.h"
#include "settings/SecretBox.h"

namespace fs = std::filesystem;

namespace {

const char* Step()
{
    const char* step = std::getenv("NG_KEYRING_STEP");
    return step ? step : "";
}

OptionFolders Folders()
{
    const std::string dir = std::getenv("NG_KEYRING_DIR");
    return {wxString::FromUTF8(dir + "/user"), wxString::FromUTF8(dir + "/seed"), true};
}

enum class Keyring { None, Unlocked, Locked };

// The keyring daemon started (again) with a password on the session bus,
// and waited for until it has taken its name there.
std::string StartDaemon(const char* password, bool replace)
{
    return std::string("printf ") + password + " | gnome-keyring-daemon " + (replace ? "--replace " : "") +
           "--unlock --components=secrets >/dev/null 2>&1\n"
           // The daemon takes its name on the bus a moment after it starts.
           "for i in $(seq 50); do\n"
           "  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
           "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break\n"
           "  sleep 0.1\n"
           "done\n";
}

// The login keyring unlocked as the daemon's own unlock prompt does when
// the reader types the password (no prompt can be shown in a test).
bool UnlockLoginKeyring(const char* password)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return g_clear_error(&error), false;
    GVariant* opened = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
        g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, &error);
    bool ok = false;
    if (opened) {
        GVariant* output = nullptr;
        const gchar* session = nullptr;
        g_variant_get(opened, "(v&o)", &output, &session);
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password, strlen(password), 1), "text/plain");
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
            "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
            g_variant_new("(o@(oayays))", "/org/freedesktop/secrets/collection/login", secret), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        ok = reply != nullptr;
        if (reply) g_variant_unref(reply);
        g_variant_unref(output);
        g_variant_unref(opened);
    }
    if (error) std::fprintf(stderr, "unlock: %s\n", error->message);
    g_clear_error(&error);
    g_object_unref(bus);
    return ok;
}

// Runs one step of this program in a child: with a keyring session (a new
// session bus and the keyring daemon, unlocked or given a wrong password so
// that the keyring stays locked), or with no session bus.
int RunStep(const std::string& step, const std::string& dir, Keyring mode)
{
    const bool keyring = mode != Keyring::None;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string script = dir + "/" + step + ".sh";
    std::string body = "#!/bin/sh\nexport HOME='" + dir + "' XDG_DATA_HOME='" + dir + "/data' NG_KEYRING_STEP=" + step +
                       " NG_KEYRING_DIR='" + dir + "'\n";
    if (keyring) {
        body += StartDaemon(mode == Keyring::Locked ? "wrong" : "keyring", false);
    } else {
        body += "unset DBUS_SESSION_BUS_ADDRESS\n";
    }
    body += "exec '" + self + "' --gtest_filter=KeyringStep.Run\n";
    TempDir::WriteFile(script, body);
    const std::string log = "'" + dir + "/" + step + ".log'";
    const std::string command = keyring ? "HOME='" + dir + "' timeout 60 dbus-run-session -- sh '" + script + "' >" + log + " 2>&1"
                                        : "timeout 60 sh '" + script + "' >" + log + " 2>&1";
    return std::system(command.c_str());
}

} // namespace

// One step, when a parent test runs it.
TEST(KeyringStep, Run)
{
    const std::string step = Step();
    if (step.empty()) GTEST_SKIP() << "run by KeyringSession tests in a session of their own";
    if (step == "store") {
        ASSERT_TRUE(SecretBox::SecretServiceRunning());
        NGOptions options(Folders());
        options.Pass = wxString::FromUTF8("тайна-7");
        ASSERT_TRUE(options.Save());
        EXPECT_FALSE(fs::exists(std::string(std::getenv("NG_KEYRING_DIR")) + "/user/ng.key")); // in the keyring
    } else if (step == "without") {
        ASSERT_FALSE(SecretBox::SecretServiceRunning());
        NGOptions options(Folders());
        EXPECT_EQ(options.Pass, "");
        EXPECT_TRUE(options.UnreadablePasswords());
        EXPECT_TRUE(options.UnreadablePasswordsMayComeBack()) << "the keyring may be there at the next start";
        options.Login = "changed"; // quitting saves the file
    } else if (step == "store-both") {
        NGOptions options(Folders());
        options.Pass = wxString::FromUTF8("старый");
        options.ProxyPassword = wxString::FromUTF8("прокси-1");
        ASSERT_TRUE(options.Save());
    } else if (step == "locked") {
        // The keyring is locked and its unlock is not given: the reader is
        // told the passwords will come back, then the keyring is unlocked
        // (the second prompt accepted) and a new site password typed.
        NGOptions options(Folders());
        EXPECT_EQ(options.Pass, "");
        EXPECT_TRUE(options.UnreadablePasswords());
        EXPECT_TRUE(options.UnreadablePasswordsMayComeBack());
        ASSERT_TRUE(UnlockLoginKeyring("keyring"));
        options.Pass = wxString::FromUTF8("новый");
        ASSERT_TRUE(options.Save());
    } else if (step == "unlocked") {
        NGOptions options(Folders());
        EXPECT_EQ(options.Pass, wxString::FromUTF8("новый"));
        EXPECT_EQ(options.ProxyPassword, wxString::FromUTF8("прокси-1")) << "the old key was kept";
        EXPECT_FALSE(options.UnreadablePasswords());
        EXPECT_FALSE(options.UnreadablePasswordsMayComeBack());

        // A password sealed on another machine: every key of this user was
        // tried, so the reader is asked to type it again, not to wait.
        const std::string other = std::string(std::getenv("NG_KEYRING_DIR")) + "/other";
        fs::create_directories(other);
        TempDir::WriteFile(other + "/ng.ini", "Pass = protected:" + std::string(64, 'Q') + "\r\n");
        NGOptions foreign(OptionFolders{wxString::FromUTF8(other), Folders().seedDir, true});
        EXPECT_TRUE(foreign.UnreadablePasswords());
        EXPECT_FALSE(foreign.UnreadablePasswordsMayComeBack());
    } else if (step == "with") {
        ASSERT_TRUE(SecretBox::SecretServiceRunning());
        NGOptions options(Folders());
        EXPECT_EQ(options.Pass, wxString::FromUTF8("тайна-7"));
        EXPECT_FALSE(options.UnreadablePasswords());
        EXPECT_EQ(options.Login, "changed");
    }
}

// Stored in the keyring, started once without it and quit, started with it
// again: the password is back, never wiped by the start that could not
// read it.
TEST(KeyringSession, APasswordSurvivesAStartWithoutTheSecretService)
{
    ASSERT_EQ(std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null"), 0)
        << "the test command installs dbus and gnome-keyring";
    TempDir dir;
    fs::create_directories(dir / "seed");
    for (const auto& [step, keyring] :
         {std::pair{"store", Keyring::Unlocked}, {"without", Keyring::None}, {"with", Keyring::Unlocked}}) {
        EXPECT_EQ(RunStep(step, dir.str(), keyring), 0) << step << ":\n" << TempDir::ReadFile(dir / (std::string(step) + ".log"));
        const std::string log = TempDir::ReadFile(dir / (std::string(step) + ".log"));
        EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << step << ":\n" << log;
    }
}

// The keyring locked at a start and unlocked only when a new password is
// saved: the key the other password was sealed with stays, so both open at
// the next start.
TEST(KeyringSession, ANewPasswordNeverOrphansTheOldKey)
{
    TempDir dir;
    fs::create_directories(dir / "seed");
    for (const auto& [step, keyring] :
         {std::pair{"store-both", Keyring::Unlocked}, {"locked", Keyring::Locked}, {"unlocked", Keyring::Unlocked}}) {
        EXPECT_EQ(RunStep(step, dir.str(), keyring), 0) << step << ":\n" << TempDir::ReadFile(dir / (std::string(step) + ".log"));
        const std::string log = TempDir::ReadFile(dir / (std::string(step) + ".log"));
        EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << step << ":\n" << log;
    }
}
