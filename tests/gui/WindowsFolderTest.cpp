#include "common/IssueFiles.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "common/GuiWait.h"
#include "model/PlayKit.h"
#include "common/TempDir.h"
#include "common/UserKeys.h"
#include "common/WindowsFolder.h"
#include "model/NGNumber.h"
#include "base/SilentSink.h"
#include "model/SolvedStatus.h"
#include "base/FolderNames.h"
#include "settings/NGOptions.h"

namespace fs = std::filesystem;

namespace {

// The real program on a home folder, started as the menu starts it.
class RealProgram {
public:
    explicit RealProgram(const TempDir& home)
    {
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["HOME"] = wxString::FromUTF8(home.str());
        env.env["XDG_DATA_HOME"] = wxString::FromUTF8(home / "data");
        m_pid = wxExecute(wxString(NG_SETCHATIK), wxEXEC_ASYNC, &m_process, &env);
    }
    bool Started() const { return m_pid > 0; }
    static bool Shows(const std::string& title)
    {
        return !UserKeys::Run("xdotool search --onlyvisible --name '^" + title + "$'").empty();
    }
    static void Press(const std::string& title, const std::string& key) { UserKeys::Press(title, key); }
    // Closed as the reader closes it, through the window manager.
    bool Quit()
    {
        AskToQuit();
        return Ended();
    }
    static void AskToQuit() { UserKeys::Run("wmctrl -c 'Сетчатик - Японский 2.8'"); }
    bool Ended()
    {
        if (WaitFor([&] { return m_process.done; }, 10000)) return true;
        wxKill(m_pid, wxSIGKILL);
        WaitFor([&] { return m_process.done; }, 5000);
        return false;
    }

private:
    struct Ended : wxProcess {
        bool done = false;
        void OnTerminate(int, int) override { done = true; }
    } m_process;
    long m_pid = 0;
};

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A reader moves from the Windows version with the user folder: after a
// start and a quit of the real program every issue is listed, the options
// and the progress are read, nothing the reader typed is garbled and no
// second file is written beside one of another case.
TEST(WindowsFolder, AFolderOfTheWindowsVersionIsTakenAsItIs)
{
    for (const auto ini : {WindowsFolder::Ini::Windows1251, WindowsFolder::Ini::Utf16}) {
        SCOPED_TRACE(ini == WindowsFolder::Ini::Utf16 ? "UTF-16 ng.ini" : "windows-1251 ng.ini");
        TempDir home;
        const std::string folder = home / "data/setchatik";
        WindowsFolder::Make(folder, ini);
        const std::string progress = TempDir::ReadFile(folder + "/1-101-2801.PJS");
        std::vector<std::string> before = Names(folder);
        before.push_back("ng.key"); // the program's own key for the password it now protects
        std::sort(before.begin(), before.end());
        RealProgram program(home);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Выбор номера"); }, 15000));
        RealProgram::Press("Выбор номера", "Escape");
        EXPECT_TRUE(program.Quit());

        EXPECT_EQ(Names(folder), before) << "no file beside another of another case";
        const std::string list = TempDir::ReadFile(folder + "/Numbers.lst");
        EXPECT_NE(list.find("1-101-2801.NGRM|Сетчатик. Японские кроссворды|05.01.26"), std::string::npos) << list;
        EXPECT_NE(list.find("2-102-2700.Ngrm|Старый номер|12.12.25"), std::string::npos) << list;
        const std::string options = TempDir::ReadFile(folder + "/NG.INI");
        for (const std::string& line : {std::string("Fio = ") + WindowsFolder::kFio,
                                       std::string("Address = ") + WindowsFolder::kAddress,
                                       std::string("Login = ") + WindowsFolder::kLogin, std::string("TipLevel = 1"),
                                       std::string("LastNumber = 2801"), std::string("WindowLeft = 120")})
            EXPECT_NE(options.find(line + "\r\n"), std::string::npos) << line << " in\n" << options;
        EXPECT_NE(options.find("Pass = protected:"), std::string::npos); // kept, protected now
        EXPECT_EQ(SolvedStatus::Load(wxString::FromUTF8(folder + "/Solution.sav")).Get(2801),
                  wxString::FromUTF8(WindowsFolder::kSolved));
        EXPECT_EQ(TempDir::ReadFile(folder + "/1-101-2801.PJS"), progress);

        // The progress of "1-101-2801.PJS" is the issue's progress.
        NGOptions opts(OptionFolders{wxString::FromUTF8(folder), wxString::FromUTF8(home.str()), false});
        EXPECT_EQ(opts.Pass, wxString::FromUTF8(WindowsFolder::kPass));
        EXPECT_EQ(opts.TipLevel, 1);
        SilentSink sink;
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        ASSERT_TRUE(issue.LoadFrom(wxString::FromUTF8(folder + "/1-101-2801.NGRM"), info, true));
        ASSERT_TRUE(issue.OpenForPlay(IssueFiles::OptionsKit()));
        issue.loaded = false;
        const NGPage& page = issue.pages[0];
        EXPECT_EQ(page.BoardCell(0, 0), -1);
        for (int x = 0; x < page.width; ++x) EXPECT_EQ(page.BoardCell(x, page.height - 1), 1) << x;
    }
}

// The usual order of a move: the program started once, then the Windows
// folder copied in, dates kept. The reader's settings, lists and progress
// win over the program's first-start files, the program's are kept as a
// backup, the sample is listed once, and all this is said once.
TEST(WindowsFolder, CopiedIntoAFolderTheProgramUsedNothingIsLost)
{
    TempDir home;
    const std::string folder = home / "data/setchatik";
    {
        RealProgram first(home);
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Выбор номера"); }, 15000));
        RealProgram::Press("Выбор номера", "Escape");
        ASSERT_TRUE(first.Quit());
    }
    ASSERT_TRUE(fs::exists(folder + "/ng.ini"));
    ASSERT_TRUE(fs::exists(folder + "/1-101-2801.ngrm"));
    WindowsFolder::Make(folder, WindowsFolder::Ini::Windows1251);
    for (const char* name : {"1-101-2801.NGRM", "2-102-2700.Ngrm", "1-101-2801.PJS", "NG.INI", "Numbers.lst", "Solution.sav"})
        fs::last_write_time(folder + "/" + name, fs::file_time_type::clock::now() - std::chrono::hours(24 * 300));
    const std::string programIni = TempDir::ReadFile(folder + "/ng.ini");

    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the next start" : "the start after the copy");
        RealProgram program(home);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Файлы версии для Windows") || RealProgram::Shows("Выбор номера"); },
                            15000));
        EXPECT_EQ(RealProgram::Shows("Файлы версии для Windows"), !again);
        if (!again) {
            RealProgram::Press("Файлы версии для Windows", "Return");
            ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Выбор номера"); }, 15000));
        }
        RealProgram::Press("Выбор номера", "Escape");
        EXPECT_TRUE(program.Quit());
    }

    const std::string options = TempDir::ReadFile(folder + "/NG.INI");
    EXPECT_NE(options.find(std::string("Fio = ") + WindowsFolder::kFio + "\r\n"), std::string::npos) << options;
    EXPECT_NE(options.find(std::string("Login = ") + WindowsFolder::kLogin + "\r\n"), std::string::npos) << options;
    EXPECT_FALSE(fs::exists(folder + "/ng.ini"));
    EXPECT_EQ(TempDir::ReadFile(folder + "/ng.ini.bak"), programIni);
    const auto list = Names(folder);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& n) { return n.starts_with("1-101-2801.") && n.size() == 15; }), 2)
        << "both copies of the sample stay on the disk";
    ASSERT_EQ(FolderNames::Twins(wxString::FromUTF8(folder), "numbers.lst").size(), 1u);
    const std::string numbers = TempDir::ReadFile(FolderNames::Existing(wxString::FromUTF8(folder), "numbers.lst").utf8_string());
    size_t samples = 0;
    for (size_t at = numbers.find("1-101-2801."); at != std::string::npos; at = numbers.find("1-101-2801.", at + 1)) ++samples;
    EXPECT_EQ(samples, 1u) << numbers;
    EXPECT_NE(numbers.find("2-102-2700.Ngrm|"), std::string::npos) << numbers;
    EXPECT_EQ(SolvedStatus::Load(wxString::FromUTF8(folder + "/Solution.sav")).Get(2801),
              wxString::FromUTF8(WindowsFolder::kSolved));
}

// A password stored where this session cannot open it (another desktop's
// keyring) is said once at the start, and quitting keeps it as it was.
TEST(WindowsFolder, APasswordThatCannotBeReadHereIsSaidAndKept)
{
    TempDir home;
    const std::string folder = home / "data/setchatik";
    fs::create_directories(folder);
    fs::copy_file(NG_SAMPLE_ISSUE, folder + "/1-101-2801.ngrm");
    const std::string stored = "Pass = protected:" + std::string(60, 'A') + "==";
    TempDir::WriteFile(folder + "/ng.ini", stored + "\r\nLastNumber = 2801\r\n");
    RealProgram program(home);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Пароль"); }, 15000));
    RealProgram::Press("Пароль", "Return");
    ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Выбор номера"); }, 15000));
    RealProgram::Press("Выбор номера", "Escape");
    EXPECT_TRUE(program.Quit());
    EXPECT_NE(TempDir::ReadFile(folder + "/ng.ini").find(stored + "\r\n"), std::string::npos);
}

// A user folder the program cannot make is said at the start, and settings
// that cannot be written are said when the program closes, each in a box of
// its own with the folder or file and the reason.
TEST(WindowsFolder, AFolderOrSettingsThatCannotBeWrittenAreSaid)
{
    struct Case {
        const char* what;
        bool folderBlocked; // the data folder's place is taken by a file
        bool startBox;
    };
    for (const Case& c : {Case{"the folder cannot be made", true, true}, Case{"ng.ini is a folder", false, false}}) {
        SCOPED_TRACE(c.what);
        TempDir home;
        if (c.folderBlocked) {
            TempDir::WriteFile(home / "data", "a file where the data folder would go");
        } else {
            fs::create_directories(home / "data/setchatik/ng.ini");
            fs::copy_file(NG_SAMPLE_ISSUE, home / "data/setchatik/1-101-2801.ngrm");
        }
        RealProgram program(home);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Папка программы") || RealProgram::Shows("Выбор номера"); },
                            15000));
        EXPECT_EQ(RealProgram::Shows("Папка программы"), c.startBox);
        if (RealProgram::Shows("Папка программы")) {
            RealProgram::Press("Папка программы", "Return");
            ASSERT_TRUE(WaitFor([] { return RealProgram::Shows("Выбор номера"); }, 15000));
        }
        RealProgram::Press("Выбор номера", "Escape");
        ASSERT_TRUE(WaitFor([] { return !RealProgram::Shows("Выбор номера"); }, 5000));
        RealProgram::AskToQuit();
        EXPECT_TRUE(WaitFor([] { return RealProgram::Shows("Ошибка!"); }, 10000)) << "the failed save is said";
        RealProgram::Press("Ошибка!", "Return");
        EXPECT_TRUE(program.Ended());
    }
}
