#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "model/NGPage.h"
#include "base/XmlReader.h"

TEST(XmlReader, EncodingsOfTheDeclarationAndTheByteOrderMark)
{
    const std::string cyrillic = "\xD0\xEE\xE4\xE8\xED\xE0"; // "Родина" in windows-1251
    struct Case {
        std::string bytes;
        const char* expected; // the attribute as UTF-8; nullptr: refused
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a v=\"" + cyrillic + "\"/>", "Родина"},
        {"<?xml version='1.0' encoding='CP1251'?>\n<a v=\"" + cyrillic + "\"/>", "Родина"},
        {"<a v=\"Родина\"/>", "Родина"},                                 // undeclared: UTF-8
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><a v=\"Родина\"/>", "Родина"}, // a byte-order mark
        {std::string("\xFF\xFE<\0a\0 \0v\0=\0\"\0\x16\x04\"\0/\0>\0", 22), "Ж"}, // UTF-16 with its mark
        {"<a v=\"1\">", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        const bool ok = XmlReader::Parse(c.bytes, doc);
        EXPECT_EQ(ok, c.expected != nullptr) << &c - cases;
        EXPECT_EQ(bool(doc.document_element()), ok) << c.bytes;
        if (ok) {
            EXPECT_STREQ(doc.document_element().attribute("v").value(), c.expected) << &c - cases;
        }
    }
}

// Junk that would take many times its size as a tree is refused; a large
// real page is read whole.
TEST(XmlReader, MemoryStaysASmallMultipleOfTheText)
{
    std::string junk = "<issue>";
    for (int i = 0; i < 400000; ++i) junk += "<a/>";
    junk += "</issue>";
    pugi::xml_document doc;
    EXPECT_FALSE(XmlReader::Parse(junk, doc));
    EXPECT_FALSE(doc.document_element());

    std::string lines;
    for (int i = 0; i < 255; ++i)
        lines += "<line number=\"" + std::to_string(i) + "\" dest=\"0\" mixed=\"1\" aster=\"0102\"/>";
    const std::string page = "<page sizex=\"255\" sizey=\"255\">" + std::string(255 * 255, '1') + lines + "</page>";
    ASSERT_TRUE(XmlReader::Parse(page, doc));
    NGPage read;
    ASSERT_TRUE(read.ReadElement(doc.document_element(), 1));
    EXPECT_EQ(read.width, 255);
    EXPECT_EQ(read.board.lineSpecs.size(), 255u);

    // Memory taken by one parse is given back: the next one has its whole budget.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(XmlReader::Parse(page, doc));
}

TEST(XmlReader, Cp1251ToUtf8KeepsEveryByte)
{
    EXPECT_EQ(Cp1251::ToUtf8(std::string("a\0\xC0\xFF\xB9", 5)), std::string("a\0АяNo", 4).substr(0, 2) + "Ая№");
}

// Text of unknown encoding: valid UTF-8 stays, anything else is the
// windows-1251 the program's Russian files were written in.
TEST(XmlReader, TextIsUtf8WhenValidElseWindows1251)
{
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"plain", "plain"},
        {"Кот", "Кот"},                                  // UTF-8
        {"\xCA\xEE\xF2", "Кот"},                         // windows-1251
        {"\xD0", "Р"},                                   // a cut UTF-8 sequence
        {"\xC0\xAF", "А\xD0\x87"},                         // an overlong slash
        {"\xED\xA0\x80", "н\xC2\xA0\xD0\x82"},                 // a surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},             // beyond the first plane
        {"\xEF\xBB\xBF\xCA\xEE\xF2", "Кот"},                // a UTF-8 mark on windows-1251 text
        {"\xFF\xFE\x1A\x04\x3E\x04\x42\x04", "Кот"},          // UTF-16, little end first
        {"\xFE\xFF\x04\x1A\x04\x3E\x04\x42", "Кот"},          // UTF-16, big end first
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE\x00\xD8", 8), "\xF0\x9F\x98\x80\xEF\xBF\xBD"}, // a pair, then half of one
    };
    for (const auto& c : cases) EXPECT_EQ(Cp1251::TextToUtf8(c.bytes), c.utf8) << c.bytes;
}
