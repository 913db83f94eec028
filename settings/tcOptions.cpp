/*
 * Keeps named options in a text file of "key = value" lines. The constructor prepares the user
 * folder and binds each key to a member through an item object; Load then passes the file's values
 * to those items, and Save collects their texts again. Keys without an item wait in a side map and
 * are written back. Since unbound keys are sorted out while the text is read, an option must be
 * registered before Load to receive its value.
 */
#include "settings/tcOptions.h"
#include "base/FolderNames.h"
#include "base/Cp1251.h"
#include "base/MessageSink.h"
#include "base/XmlReader.h"
#include "base/AtomicFile.h"
#include "settings/UserFolders.h"
#include "settings/tcOptionsItem_Bool.h"
#include "settings/tcOptionsItem_Long.h"
#include "settings/tcOptionsItem_Password.h"
#include "settings/tcOptionsItem_String.h"

#include <algorithm>
#include <unistd.h>
#include <wx/log.h>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::u16string ToUtf16(const wxString& s)
{
    std::u16string out;
    for (wxUniChar ch : s) {
        uint32_t c = ch.GetValue();
        if (c >= 0x10000) {
            // Code points above the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600,
            // giving 0xD83D and 0xDE00. Such keys therefore sort before U+FF5E, although their
            // code points are larger.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// The first file of the folder with the issue extension, in name order so
// that the choice does not depend on the file system.
fs::path FirstIssueFile(const fs::path& dir, const std::string& ext)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == "." + ext) found.push_back(it->path());
    // Also covers a folder that is missing or unreadable; min_element on an empty list would give
    // nothing to dereference.
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end());
}

} // namespace

bool Utf16Less::operator()(const wxString& a, const wxString& b) const
{
    return ToUtf16(a) < ToUtf16(b);
}

OptionFolders OptionFolders::Default()
{
    return {UserFolders::UserDataDir(), UserFolders::ResourceDir(), true};
}

tcOptions::tcOptions(const wxString& iniName, const wxString& issueExt)
    : tcOptions(iniName, issueExt, OptionFolders::Default())
{
}

// The items hold pointers into this object, which is why it cannot be copied. The folder is
// prepared after the initialisers because seeding needs m_issueExt.
tcOptions::tcOptions(const wxString& iniName, const wxString& issueExt, const OptionFolders& folders)
    : m_userDir(folders.userDir),
      m_iniPath(FolderNames::Existing(folders.userDir, iniName)),
      m_issueExt(issueExt),
      m_secrets(FolderNames::Existing(folders.userDir, "ng.key"), folders.useSecretService)
{
    PrepareFolder(folders);
    RegisterString("Login", &Login);
    RegisterPassword("Pass", &Pass);
    RegisterLong("LastNumber", &LastNumber);
    RegisterBool("UseProxy", &UseProxy);
    RegisterString("Proxy", &Proxy);
    RegisterString("ProxyPort", &ProxyPort);
    RegisterString("ProxyLogin", &ProxyLogin);
    RegisterPassword("ProxyPassword", &ProxyPassword);
    RegisterBool("HideDiskNumbers", &HideDiskNumbers);
    // Set before any load, so a file without this key leaves a valid early date in place.
    LastCheckedNews = "01.01.1970";
    RegisterString("LastCheckedNews", &LastCheckedNews);
    RegisterBool("MaximizeFileDialog", &MaximizeFileDialog);
    RegisterBool("YearFolding", &YearFolding);
}

tcOptions::~tcOptions() = default;

wxString tcOptions::UserPath(const wxString& name) const
{
    return FolderNames::Existing(m_userDir, name);
}

void tcOptions::PrepareFolder(const OptionFolders& folders)
{
    const fs::path user(folders.userDir.utf8_string());
    std::error_code ec;
    // An existing folder is checked but not seeded, so a sample the user deleted does not return.
    if (fs::exists(user, ec)) {
        // Creating a file in a directory takes both write and search permission.
        if (!fs::is_directory(user, ec) || ::access(user.c_str(), W_OK | X_OK) != 0)
            m_folderProblem = wxString::FromUTF8("Папка для номеров и настроек\n") + folders.userDir +
                              wxString::FromUTF8("\nнедоступна для записи.");
        return;
    }
    fs::create_directories(user, ec);
    if (ec) {
        m_folderProblem = wxString::FromUTF8("Не удаётся создать папку для номеров и настроек\n") + folders.userDir +
                          wxString::FromUTF8("\n\nПричина: ") + wxSysErrorMsgStr(unsigned(ec.value())) + ".";
        return;
    }
    const fs::path seed = FirstIssueFile(fs::path(folders.seedDir.utf8_string()), m_issueExt.utf8_string());
    std::string bytes;
    // The copy keeps the seed's own file name. A missing seed leaves the new folder empty and is
    // not reported as a folder problem.
    if (!seed.empty() && AtomicFile::ReadAll(wxString::FromUTF8(seed.string()), bytes))
        AtomicFile::Write(wxString::FromUTF8((user / seed.filename()).string()), bytes);
}

bool tcOptions::UnreadablePasswords() const
{
    // Items are held by their base type, so the cast picks out the password ones.
    for (const auto& [key, item] : m_items)
        if (auto* password = dynamic_cast<const tcOptionsItem_Password*>(item.get()); password && password->Unreadable())
            return true;
    return false;
}

// Takes ownership of the item. Registering a key again destroys the former item and puts the new
// one in its place.
void tcOptions::Register(const wxString& key, tcOptionsItem* item)
{
    m_items[key].reset(item);
}

// The member must outlive the store, since the item reads and writes it through this pointer.
void tcOptions::RegisterBool(const wxString& key, bool* member) { Register(key, new tcOptionsItem_Bool(member)); }
void tcOptions::RegisterLong(const wxString& key, int32_t* member) { Register(key, new tcOptionsItem_Long(member)); }
void tcOptions::RegisterString(const wxString& key, wxString* member)
{
    Register(key, new tcOptionsItem_String(member));
}
void tcOptions::RegisterPassword(const wxString& key, wxString* member)
{
    // Passwords share one SecretBox, so its keys are looked up once for all of them.
    Register(key, new tcOptionsItem_Password(member, &m_secrets));
}

wxString tcOptions::DecodeText(const std::string& bytes)
{
    auto starts = [&](std::initializer_list<unsigned char> bom) {
        // The size test guards std::equal against reading past a short file. The cast matters
        // where char is signed: 0xEF would otherwise compare as a negative number.
        return bytes.size() >= bom.size() && std::equal(bom.begin(), bom.end(), bytes.begin(),
                                                        [](unsigned char a, char b) { return a == (unsigned char)b; });
    };
    if (starts({0xEF, 0xBB, 0xBF})) return Cp1251::Text(bytes.substr(3));
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so it has to be tested first.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return wxString(bytes.data() + 4, wxMBConvUTF32LE(), bytes.size() - 4);
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return wxString(bytes.data() + 4, wxMBConvUTF32BE(), bytes.size() - 4);
    if (starts({0xFF, 0xFE})) return wxString(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2);
    if (starts({0xFE, 0xFF})) return wxString(bytes.data() + 2, wxMBConvUTF16BE(), bytes.size() - 2);
    // Not UTF-8: the windows-1251 the Windows version wrote, not Latin-1,
    // which garbled every Russian name and address at the next save.
    return wxString::FromUTF8(Cp1251::TextToUtf8(bytes));
}

void tcOptions::Load()
{
    std::error_code ec;
    // On a first run the defaults are written out before reading, so the file exists from then on.
    if (!fs::exists(fs::path(m_iniPath.utf8_string()), ec)) Save();
    std::string bytes;
    if (AtomicFile::ReadAll(m_iniPath, bytes)) LoadText(bytes);
}

// Options whose key is absent keep their current value, and of repeated keys the last one wins.
void tcOptions::LoadText(const std::string& bytes)
{
    m_unknown.clear(); // the text is the whole file
    const wxString text = DecodeText(bytes);
    const wxString sep = " = ";
    size_t start = 0;
    while (start <= text.length()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == wxString::npos) end = text.length();
        const wxString line = text.substr(start, end - start);
        // The first separator splits the line, so a value may contain it: "Proxy = a = b" gives "a
        // = b". Lines without one are skipped.
        const size_t at = line.find(sep);
        if (at != wxString::npos) {
            const wxString key = line.substr(0, at), value = line.substr(at + sep.length());
            auto it = m_items.find(key);
            if (it != m_items.end())
                it->second->FromString(value);
            else
                m_unknown[key] = value; // another version's option: kept as it is
        }
        // Takes CR LF as one line end, while a lone CR or LF also ends a line. In "A = 1\r\nB = 2"
        // the first line ends at 5, the second starts at 7 and ends at 12; start then becomes 13
        // and the loop stops.
        if (end < text.length() && text[end] == '\r' && end + 1 < text.length() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

bool tcOptions::Save()
{
    return AtomicFile::Write(m_iniPath, SaveText());
}

bool tcOptions::Save(MessageSink& sink)
{
    wxString why;
    // This overload of Write fills in the reason for the failure, which the message then shows.
    if (AtomicFile::Write(m_iniPath, SaveText(), why)) return true;
    sink.Show(wxString::FromUTF8("Не удалось сохранить настройки в файл\n") + m_iniPath +
                  wxString::FromUTF8("\n\nПричина: ") + why,
              wxString::FromUTF8("Ошибка!"));
    return false;
}

std::string tcOptions::SaveText() const
{
    // Unknown lines go in first so that a registered item with the same key overwrites them. The
    // shared map also merges both sets into one sorted order.
    std::map<wxString, wxString, Utf16Less> lines = m_unknown;
    // For a password, ToString may seal the value here, so building the text can create and store
    // a key.
    for (const auto& [key, item] : m_items) lines[key] = item->ToString();
    wxString text;
    for (const auto& [key, value] : lines) text << key << " = " << value << "\r\n";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
