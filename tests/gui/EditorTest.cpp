#include <filesystem>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/testing.h>

#include "common/ExpectBox.h"
#include "common/GuiWait.h"
#include "common/TempDir.h"
#include "gui/MessageBoxSink.h"
#include "library/EditorCanvas.h"
#include "library/EditorDlg.h"
#include "library/PersonalIssue.h"
#include "settings/NGOptions.h"
#include "library/PictureDlg.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"

namespace {

// The picture dialog answered as a reader would: a grid size, colours, a threshold, OK.
class ExpectPicture : public wxExpectModalBase<PictureDlg, ExpectPicture> {
public:
    ExpectPicture(int width, int height, int colours) : m_width(width), m_height(height), m_colours(colours) {}

protected:
    int OnInvoked(PictureDlg* dialog) const override
    {
        dialog->Choose(m_width, m_height, m_colours, 128);
        return wxID_OK;
    }

private:
    int m_width, m_height, m_colours;
};

void WritePng(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            for (int k = 0; k < 3; ++k) rgb[size_t(y * w + x) * 3 + k] = uint8_t(c >> (8 * k));
        }
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3));
}

std::string Cells(EditorPicture& p)
{
    std::string s;
    for (int y = 0; y < p.Height(); ++y) {
        if (y) s += '|';
        for (int x = 0; x < p.Width(); ++x) s += char('0' + p.At(x, y));
    }
    return s;
}

} // namespace

// Pictures made by the test become the crossword in the editor through the
// picture dialog; the crossword is exported as .non and XML that read back
// to it; an unreadable picture and a file that cannot be written are said
// in Russian and change nothing.
TEST(Editor, PicturesBecomeTheCrosswordAndFailuresAreSaid)
{
    TempDir dir;
    WritePng(dir / "box.png", 60, 40, [](int x, int y) { return x >= 10 && x < 40 && y >= 10 && y < 30 ? 0u : 0xFFFFFFu; });
    const uint32_t bands[4] = {0xFFFFFF, 0x1E1EC8, 0xC83C1E, 0x28961E};
    WritePng(dir / "bands.png", 64, 8, [&](int x, int) { return bands[x / 16]; });
    TempDir::WriteFile(dir / "notes.png", "это текст, а не рисунок");
    std::filesystem::create_directory(dir / "taken.non"); // a folder where the file should go

    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    frame->Show();
    MessageBoxSink sink(frame);
    auto* editor = new EditorDlg(frame, sink);
    editor->Show();
    ASSERT_TRUE(WaitFor([&] { return editor->IsShownOnScreen() && !editor->Checking(); }, 5000));
    std::string next;
    editor->chooseFile = [&](bool, const wxString&) { return wxString::FromUTF8(next); };

    next = dir / "box.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(6, 4, 1));
    EXPECT_EQ(Cells(editor->picture()), "000000|011100|011100|000000");
    EXPECT_TRUE(WaitFor([&] { return !editor->Checking(); }, 5000));
    EXPECT_EQ(editor->Status(), wxString::FromUTF8("Одно решение (логика строк), сложность ★☆☆☆☆"));

    next = dir / "bands.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectPicture(16, 2, 3));
    EXPECT_EQ(editor->picture().Colours().size(), 3u);
    EXPECT_EQ(Cells(editor->picture()).substr(0, 4), "0000");

    // Exported and read back: the same picture in both formats.
    for (bool xml : {false, true}) {
        next = dir / (xml ? "out" : "out.non");
        editor->Export(xml);
        const std::string file = dir / (xml ? "out.xml" : "out.non");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        std::vector<NonPuzzle> back;
        wxString why;
        if (xml) ASSERT_TRUE(XmlPuzzle::Parse(TempDir::ReadFile(file), back, why)) << why;
        else ASSERT_TRUE(NonPuzzle::ParseAll(TempDir::ReadFile(file), back, why)) << why;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].Picture(), editor->picture().Cells());
        EXPECT_EQ(back[0].title, "box"); // the name the first picture gave
    }

    const std::string before = Cells(editor->picture());
    BoxLog log;
    next = dir / "notes.png";
    wxTEST_DIALOG(editor->FromPicture(), ExpectBox(log));
    next = dir / "taken.non";
    wxTEST_DIALOG(editor->Export(false), ExpectBox(log));
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[0].text, "Рисунок не открыть:\n" + (dir / "notes.png") +
                                     "\n\nПричина: это не рисунок PNG, JPEG, GIF или BMP, или он повреждён");
    EXPECT_EQ(log.shown[1].text.rfind("Кроссворд не записан в файл\n" + (dir / "taken.non"), 0), 0u)
        << log.shown[1].text;
    EXPECT_EQ(Cells(editor->picture()), before);

    // A personal issue that went away under the editor: the save says so, the picture stays;
    // one that is not there does not open.
    {
        wxString why;
        NonPuzzle drawn;
        ASSERT_TRUE(editor->picture().ToPuzzle("Bands", "", drawn, why));
        const wxString gone = PersonalIssue::Create({drawn}, "Gone", GetOptions().UserDir(), why);
        ASSERT_FALSE(gone.empty()) << why;
        auto* other = new EditorDlg(frame, sink);
        ASSERT_TRUE(other->Edit(gone, 0));
        std::filesystem::remove(gone.utf8_string());
        wxTEST_DIALOG(other->Save(), ExpectBox(log));
        EXPECT_EQ(Cells(other->picture()), before);
        EXPECT_TRUE(other->changedIssues().empty());
        wxTEST_DIALOG(EXPECT_FALSE(other->Edit(gone, 0)), ExpectBox(log));
        other->Destroy();
    }
    ASSERT_EQ(log.shown.size(), 4u);
    EXPECT_EQ(log.shown[2].text.rfind("Кроссворд не сохранён: это не номер «Мои кроссворды» или его файл повреждён", 0), 0u)
        << log.shown[2].text;
    EXPECT_EQ(log.shown[3].text.rfind("Кроссворд не открыть в редакторе: ", 0), 0u) << log.shown[3].text;
    editor->Destroy();
    frame->Destroy();
    Settle(50);
}

// The numbers around the picture fit their cells: the widest number of the
// picture inside a cell, down to a font too small to shrink further.
TEST(Editor, NumbersFitTheirCells)
{
    wxBitmap bitmap(64, 64);
    wxMemoryDC dc(bitmap);
    for (int cell : {8, 10, 13, 20, 40})
        for (int widest : {9, 23, 99, 255}) {
            const wxFont font = EditorCanvas::NumberFont(dc, cell, widest);
            dc.SetFont(font);
            const wxSize text = dc.GetTextExtent(wxString::Format("%d", widest));
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", number " << widest);
            const wxFont least(wxFontInfo(wxSize(0, EditorCanvas::kLeastNumberPixels)).Family(wxFONTFAMILY_SWISS).Bold());
            EXPECT_TRUE(text.x <= cell - 2 || font.GetPointSize() == least.GetPointSize()) << text.x;
            EXPECT_GE(font.GetPointSize(), least.GetPointSize());
            if (cell >= 20 && widest < 100) {
                EXPECT_GE(text.y, cell / 2);
            }
        }
}
