/*
 * Starts the program: main answers the terminal options itself and otherwise hands control to
 * wxWidgets, which creates the application and calls OnInit. OnInit first finds out whether
 * another copy is running; if so, it passes the file on or reports the problem, and this copy ends
 * without a main window. The first copy settles its data folder, builds the frame, listens for
 * files from later starts, shows pending warnings and opens the issue choice. The raw bytes of the
 * first argument travel from main to OnInit beside the converted ones, so that a badly encoded
 * name can be told apart.
 */
#include "app/NGFrmApp.h"
#include "gui/WorkService.h"
#include "gui/MessageBoxSink.h"
#include "app/NGFrm.h"
#include "app/ToolTable.h"
#include "gui/Toolkit.h"
#include "library/FolderTwins.h"
#include "library/IssueLibrary.h"
#include "settings/UserFolders.h"
#include "base/AtomicFile.h"
#include "base/Cp1251.h"
#include "base/FileSet.h"
#include "settings/NGOptions.h"

#include <cstdio>
#include <string>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

// Supplies the application factory without a main function, because the one below has work to do
// before wxEntry.
wxIMPLEMENT_APP_NO_MAIN(NGFrmApp);

// --help and --version answer on the terminal, before any window or display.
int main(int argc, char** argv)
{
    // The whole line is scanned and the first match wins: "a.ngrm --version" prints the version
    // and never looks at the file.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("Использование: setchatik [ФАЙЛ.ngrm]\n"
                        "Сетчатик — японские кроссворды из электронных номеров газеты.\n"
                        "С файлом номера программа добавляет его в библиотеку (если она уже\n"
                        "запущена, файл получает работающая копия).\n\n"
                        "  -h, --help     эта справка\n"
                        "      --version  версия программы\n");
            return 0;
        }
        if (a == "--version") {
            std::printf("setchatik %s\n", NG_VERSION);
            return 0;
        }
    }
    // Kept before wxEntry converts the arguments to wxString, as OnInit checks the encoding on the
    // original bytes.
    if (argc > 1) NGFrmApp::RawFileArgument() = argv[1];
    return wxEntry(argc, argv);
}

std::string& NGFrmApp::RawFileArgument()
{
    // A function-local static, because main fills it before the application object exists.
    static std::string raw;
    return raw;
}

wxString NGFrmApp::BadNameText(const std::string& raw)
{
    std::string shown;
    // Unsigned, so that a byte such as 0xCF prints as \xCF rather than as a sign-extended number.
    // The result is pure ASCII, which FromUTF8 below can always convert.
    for (unsigned char c : raw) {
        if (c >= 0x20 && c < 0x7F) shown += char(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return wxString::FromUTF8("Имя файла записано не в кодировке UTF-8, и программа не может его открыть:\n") +
           wxString::FromUTF8(shown) + wxString::FromUTF8("\n\nПереименуйте файл и откройте его снова.");
}

bool NGFrmApp::OnInit()
{
    Toolkit::Init(m_locale);
    m_modalGuard = std::make_unique<ModalGuard>();
    m_instance = std::make_unique<SingleInstance>();
    const std::string& raw = RawFileArgument();
    const bool badName = !raw.empty() && !Cp1251::IsUtf8(raw);
    // Tested ahead of the general case, so a name that is not UTF-8 is never handed over.
    if (badName && m_instance->AnotherRunning()) {
        // The running copy could not open it either: said here, not lost.
        Toolkit::LoadTranslations();
        wxMessageBox(BadNameText(raw), wxString::FromUTF8("Файл не открыть"), wxOK | wxICON_ERROR);
        // wxWidgets does not call OnExit after OnInit returns false, so the instance is released
        // here.
        m_instance.reset();
        return false;
    }
    if (m_instance->AnotherRunning()) {
        // Opened from the file manager while running: the running copy takes it.
        if (argc > 1 && m_instance->HandOver(argv[1])) {
            // Done, and done well: leave through the event loop with success.
            m_instance.reset();
            // The event loop has not started yet, so the exit is queued for it; returning false
            // instead would end the process with a failure code.
            CallAfter([this] { ExitMainLoop(); });
            return true;
        }
        Toolkit::LoadTranslations();
        wxMessageBox(wxString::FromUTF8("Программа уже запущена!\nПрограмма не должна запускаться дважды\nво избежание потери данных!"),
                     wxString::FromUTF8("Ошибка"), wxOK | wxICON_ERROR);
        m_instance.reset();
        return false;
    }
    // The one copy running: a Windows folder copied over this one is
    // settled before the settings are read, and what interrupted saves
    // left behind can go.
    const wxString twins = FolderTwins::Settle(UserFolders::UserDataDir());
    FileSet::Recover(GetOptions().UserDir());
    AtomicFile::RemoveLeftovers(GetOptions().UserDir());
    m_frame = new NGFrm();
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ToolTable::Icon(NGFrm::ID_CROSSWORD)));
    m_frame->SetIcon(icon);
    Toolkit::ShowMaximized(*m_frame);
    Toolkit::LoadTranslations(); // before any message box or dialog
    SetTopWindow(m_frame);
    // A file may come while the program is closing: only a living window takes it.
    m_instance->Listen([frame = wxWeakRef<NGFrm>(m_frame)](const wxString& file) {
        if (frame) frame->TakeFile(file);
    });
    // Lets the frame handle its waiting events before the modal boxes below hold up OnInit.
    Yield(true);
    if (!GetOptions().FolderProblem().empty())
        MessageBoxSink(m_frame).Show(GetOptions().FolderProblem() +
                                         wxString::FromUTF8("\n\nНомера, ход решения и настройки не сохранятся, пока "
                                                            "папка недоступна. Проверьте права на неё и место на диске."),
                                     wxString::FromUTF8("Папка программы"));
    if (GetOptions().UnreadablePasswords()) MessageBoxSink(m_frame).Show(UnreadablePasswordsText(), wxString::FromUTF8("Пароль"));
    // The text was collected before the frame existed and is shown now that a window can own the
    // box.
    if (!twins.empty()) MessageBoxSink(m_frame).Show(twins, wxString::FromUTF8("Файлы версии для Windows"));
    // A badly encoded name is only reported. The result of AddFile is not needed, since the issue
    // choice opens either way.
    if (badName) MessageBoxSink(m_frame).Show(BadNameText(raw), wxString::FromUTF8("Файл не открыть"));
    else if (argc > 1) m_frame->AddFile(argv[1]);
    m_frame->ChooseIssue();
    return true;
}

wxString NGFrmApp::UnreadablePasswordsText()
{
    if (GetOptions().UnreadablePasswordsMayComeBack())
        return wxString::FromUTF8("Сохранённый пароль не удаётся прочитать: хранилище паролей рабочего стола\n"
                                  "сейчас недоступно или заперто.\n\n"
                                  "Пароль не потерян: он останется сохранённым и прочитается, когда хранилище\n"
                                  "снова будет доступно. Чтобы войти на сайт сейчас, введите пароль в «Профиле».");
    return wxString::FromUTF8("Сохранённый пароль не открывается ни одним ключом этого пользователя:\n"
                              "вероятно, он сохранён на другом компьютере.\n\n"
                              "Введите его снова в «Профиле»: пароль сайта или прокси, который там пуст.");
}

int NGFrmApp::OnExit()
{
    WorkService::Shutdown();
    // Already empty after a hand-over, where resetting it again does nothing.
    m_instance.reset();
    return wxApp::OnExit();
}
