#include <gtest/gtest.h>

#include "contest/KeywordEntry.h"
#include "base/RussianText.h"

TEST(KeywordEntry, LatinKeysGiveTheRussianLettersOnTheSameKeys)
{
    const std::tuple<int, int, const char*> cases[] = {
        {'Q', 'Q', "й"}, {'q', 'q', "й"}, {'`', '`', "ё"}, {'[', '[', "х"}, {']', ']', "ъ"}, {';', ';', "ж"},
        {'\'', '\'', "э"}, {',', ',', "б"}, {'.', '.', "ю"}, {'A', 'A', "ф"}, {'Z', 'Z', "я"},
        {0x0416, 0, "ж"},  // a capital Russian letter is taken in lower case
        {0x0401, 0, "ё"},
        {0x0451, 0, "ё"},
        {'1', '1', ""}, {' ', ' ', ""}, {0x0402, 0, ""},
    };
    for (auto [ch, code, want] : cases) {
        const wxUniChar got = KeywordEntry::LetterFor(wxUniChar(ch), code);
        EXPECT_EQ(got == wxUniChar(0) ? wxString() : wxString(got), Ru(want)) << ch;
    }
}

TEST(KeywordEntry, OnlyHiddenPositionsTakeLettersAndTheCursorSkipsPlainText)
{
    // Name "К Ђ2ЂТ": a blank and a digit are plain text.
    KeywordEntry e(Ru("К Ђ2ЂТ"), Ru("К Ђ2ЂТ"));
    EXPECT_TRUE(e.Navigable(0));
    EXPECT_FALSE(e.Navigable(1));
    EXPECT_FALSE(e.Editable(0));
    EXPECT_TRUE(e.Editable(2));
    e.Home();
    e.Type(wxUniChar(0x0430)); // on a visible letter: goes to the first hidden one after it
    EXPECT_EQ(e.Entry(), Ru("К а2ЂТ"));
    EXPECT_EQ(e.Cursor(), 4); // over the digit, to the next hidden one
    e.Type(wxUniChar(0x043E));
    EXPECT_EQ(e.Entry(), Ru("К а2оТ"));
    EXPECT_EQ(e.Cursor(), 5); // past the last hidden one
    e.Type(wxUniChar(0x0443)); // none left: ignored, nothing overwritten
    EXPECT_EQ(e.Cursor(), 5);
    EXPECT_EQ(e.Entry(), Ru("К а2оТ"));
    e.Back();
    e.Back(); // Backspace only moves back
    EXPECT_EQ(e.Cursor(), 2);
    EXPECT_EQ(e.Entry(), Ru("К а2оТ"));
    e.Type(wxUniChar(KeywordEntry::kHidden)); // Space puts the placeholder back
    EXPECT_EQ(e.Entry(), Ru("К Ђ2оТ"));
    // The missing letters typed one after another, the given ones stepped over: none is lost.
    KeywordEntry word(Ru("ДЂМЂК"), Ru("ДЂМЂК"));
    word.Home();
    word.Type(wxUniChar(0x043E));
    word.Type(wxUniChar(0x0438));
    EXPECT_EQ(word.Entry(), Ru("ДоМиК"));
    e.End();
    EXPECT_EQ(e.Cursor(), 5);
    e.Home();
    EXPECT_EQ(e.Cursor(), 0);
    e.Click(1); // plain text: not a cursor position
    EXPECT_EQ(e.Cursor(), 0);
    e.Click(4);
    EXPECT_EQ(e.Cursor(), 4);

    KeywordEntry none(Ru("КОТ"), Ru("КОТ")); // no hidden letter: every cell is read-only
    none.Type(wxUniChar(0x044F));
    EXPECT_EQ(none.Entry(), Ru("КОТ"));
}

// The cursor starts where typing does something: on the first letter still
// hidden, else on the first letter that can be changed, else on the first
// letter at all.
TEST(KeywordEntry, TheCursorStartsWhereTheReaderCanType)
{
    const struct {
        const char *name, *title;
        int cursor;
    } cases[] = {
        {"КЂТЂК", "КЂТЂК", 1},       // nothing typed yet
        {"КЂТЂК", "КоТЂК", 3},       // typed partly, reopened: the first one still to find
        {"ЂЂТЂК", "доТаК", 0},       // all typed: the first that can be changed
        {"1 ЂЂ", "1 ЂЂ", 2},         // plain text first
        {"КОТ", "КОТ", 0},           // nothing hidden
        {"12 3", "12 3", 0},         // nothing to type at all
    };
    for (const auto& c : cases) {
        KeywordEntry e(Ru(c.name), Ru(c.title));
        EXPECT_EQ(e.Cursor(), c.cursor) << c.title;
    }
    KeywordEntry partly(Ru("КЂТЂК"), Ru("КоТЂК"));
    partly.Type(wxUniChar(0x0438)); // the first key goes where the reader looks
    EXPECT_EQ(partly.Entry(), Ru("КоТиК"));
}

// Every Russian letter, Ё included, has its case in one place: the keyword
// entry and the crossword list's tips take it from there.
TEST(KeywordEntry, RussianLettersAndTheirCase)
{
    const wxString upper = Ru("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    const wxString lower = Ru("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    ASSERT_EQ(upper.length(), 33u);
    for (size_t i = 0; i < upper.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RussianText::Lower(upper[i]), lower[i]);
        EXPECT_EQ(RussianText::Upper(lower[i]), upper[i]);
        EXPECT_TRUE(RussianText::IsLetter(upper[i]) && RussianText::IsLetter(lower[i]));
        EXPECT_TRUE(RussianText::IsLower(lower[i]));
        EXPECT_FALSE(RussianText::IsLower(upper[i]));
        EXPECT_EQ(KeywordEntry::LetterFor(upper[i], 0), lower[i]);
    }
    for (const wxUniChar other : {wxUniChar('A'), wxUniChar('z'), wxUniChar(0x0402), wxUniChar(0x0404)}) {
        EXPECT_FALSE(RussianText::IsLetter(other));
        EXPECT_EQ(RussianText::Lower(other), other);
    }
}
