/*
 * Fills a folder with two issue files, the progress of one of them, an ini file and two lists in
 * Windows encodings. Make copies the issues first, because the progress is worked out by loading
 * the copied sample from that folder. The texts are built as UTF-8 and converted only when
 * written, and the ini choice affects NG.INI alone.
 */
#include "common/WindowsFolder.h"
#include "settings/NGOptions.h"
#include "model/PlayKit.h"

#include <filesystem>

#include "common/TempDir.h"
#include "base/Cp1251.h"
#include "model/NGNumber.h"
#include "model/ProgressFile.h"
#include "base/SilentSink.h"

namespace fs = std::filesystem;

namespace {

std::string Windows1251(const std::string& utf8)
{
    return Cp1251::Encode(wxString::FromUTF8(utf8));
}

// Puts FF FE first, then two bytes per character, low byte first: U+041F becomes 1F 04. No
// surrogate pairs are made, so the text must stay within U+FFFF.
std::string Utf16(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    for (wxUniChar c : wxString::FromUTF8(utf8)) {
        out += char(c.GetValue() & 0xFF);
        out += char(c.GetValue() >> 8);
    }
    return out;
}

} // namespace

void WindowsFolder::Make(const std::string& folder, Ini ini)
{
    fs::create_directories(folder);
    // Without overwrite_existing, copy_file throws when the target is already there.
    fs::copy_file(NG_SAMPLE_ISSUE, folder + "/1-101-2801.NGRM", fs::copy_options::overwrite_existing);
    fs::copy_file(NG_OLD_ISSUE, folder + "/2-102-2700.Ngrm", fs::copy_options::overwrite_existing);
    // Progress: the house's last row drawn and the first cell marked empty.
    {
        SilentSink sink;
        NGNumber issue(sink, GetOptions().UserDir());
        tcNumberInfo info;
        issue.LoadFrom(wxString::FromUTF8(folder + "/1-101-2801.NGRM"), info, true);
        for (NGPage& page : issue.pages) page.PrepareForPlay();
        NGPage& page = issue.pages[0];
        for (int x = 0; x < page.width; ++x) page.SetCell(x, page.height - 1, 1);
        page.SetCell(0, 0, -1);
        // Encode gets all pages, the untouched ones included.
        TempDir::WriteFile(folder + "/1-101-2801.PJS", ProgressFile::Encode(issue.pages));
    }
    const std::string lines = std::string("Address = ") + kAddress + "\r\nFio = " + kFio + "\r\nLastNumber = 2801\r\n" +
                              "Login = " + kLogin + "\r\nPass = " + kPass + "\r\nTipLevel = 1\r\n" +
                              "WindowLeft = 120\r\n";
    TempDir::WriteFile(folder + "/NG.INI", ini == Ini::Utf16 ? Utf16(lines) : Windows1251(lines));
    TempDir::WriteFile(folder + "/Numbers.lst",
                       Windows1251("1-101-2801.NGRM|Сетчатик. Японские кроссворды|05.01.26\r\n"
                                   "2-102-2700.Ngrm|Старый номер|12.12.25\r\n"));
    TempDir::WriteFile(folder + "/Solution.sav", Windows1251(std::string("2801 ") + kSolved + "\r\n"));
}
