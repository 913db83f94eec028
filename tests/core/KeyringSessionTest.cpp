// Stored passwords in the desktop sessions readers have: the real D-Bus
// session with Debian's gnome-keyring daemon, and a start without any
// session bus (ssh -X, another desktop). The steps run in child processes
// of this test program, each in its own session.
#include <cstdlib>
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

// Runs one step of this program in a child: with a keyring session (a new
// session bus and the keyring daemon unlocked), or with no session bus.
int RunStep(const std::string& step, const std::string& dir, bool keyring)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string script = dir + "/" + step + ".sh";
    std::string body = "#!/bin/sh\nexport HOME='" + dir + "' XDG_DATA_HOME='" + dir + "/data' NG_KEYRING_STEP=" + step +
                       " NG_KEYRING_DIR='" + dir + "'\n";
    if (keyring) {
        body += "printf keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1\n"
                // The daemon takes its name on the bus a moment after it starts.
                "for i in $(seq 50); do\n"
                "  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break\n"
                "  sleep 0.1\n"
                "done\n";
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
        options.Login = "changed"; // quitting saves the file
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
    for (const auto& [step, keyring] : {std::pair{"store", true}, {"without", false}, {"with", true}}) {
        EXPECT_EQ(RunStep(step, dir.str(), keyring), 0) << step << ":\n" << TempDir::ReadFile(dir / (std::string(step) + ".log"));
        const std::string log = TempDir::ReadFile(dir / (std::string(step) + ".log"));
        EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << step << ":\n" << log;
    }
}
