/*
 * Checks the undoable board commands: the XML each one writes, how ReadCommand rebuilds them from
 * XML, and what Execute and Revert do to the marks, cells and paths. Every test starts from the
 * same small page and works on its board, either on a command directly or through ApplyPath,
 * Commit, Undo and Redo. A command is tied to the board it was built with, so a fragment written
 * from one page can be replayed on another.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "model/NGDotCommand.h"
#include "model/PlayKit.h"
#include "model/NGPathCommand.h"
#include "common/PageXml.h"
#include "model/NGPage.h"

namespace {

// The cells run row by row: 1101, 0110, 0011. EXPECT_TRUE is used because ASSERT_TRUE cannot stand
// in a function that returns a value.
NGPage SmallPage()
{
    NGPage page;
    EXPECT_TRUE(PageFromXml(PageXml("sizex=\"4\" sizey=\"3\"", "110101100011"), page));
    page.PrepareForPlay();
    return page;
}

std::string Xml(const NGBaseCommand& c)
{
    return c.Xml();
}

// The caller keeps doc; each call replaces its content, so nodes from an earlier call must not be
// used afterwards.
std::shared_ptr<NGBaseCommand> Parse(const std::string& xml, NGBoard& board, pugi::xml_document& doc)
{
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return board.ReadCommand(doc.first_child());
}

} // namespace

TEST(BoardCommands, DotCommandsWriteTheirExactFragment)
{
    NGPage page = SmallPage();
    const std::tuple<int, int, int8_t, const char*> cases[] = {
        {2, 1, -1, "<dotcommand x=\"2\" y=\"1\" color=\"-1\" back=\"0\" />\n"},
        {0, 0, 3, "<dotcommand x=\"0\" y=\"0\" color=\"3\" back=\"0\" />\n"},
        {-1, 0, -1, "<dotcommand x=\"-1\" y=\"0\" color=\"1\" back=\"0\" />\n"}, // toggle resolved
        {1, -2, 1, "<dotcommand x=\"1\" y=\"-2\" color=\"1\" back=\"0\" />\n"},
    };
    for (auto [x, y, value, xml] : cases) {
        NGDotCommand c(page.board, x, y, value);
        // Execute returns the value it found, which becomes back. The XML is compared only after
        // this, when a toggle's -1 on a number is written as the resulting 1.
        c.SetPrevious(c.Execute());
        EXPECT_EQ(Xml(c), xml);
    }
    NGPathCommand path(page.board, {{1, 2}, {3, 0}}, 5);
    EXPECT_EQ(Xml(path), "<pathcommand color=\"5\">\n<dot x=\"1\" y=\"2\" />\n<dot x=\"3\" y=\"0\" />\n</pathcommand>\n");
}

TEST(BoardCommands, ReadCommandBuildsWithoutExecuting)
{
    NGPage page = SmallPage();
    pugi::xml_document doc;
    struct Case {
        const char* xml;
        int x, y, value, back;
    };
    // 255 is 0xFF, which is -1 as a signed byte, and 257 is 0x101, which leaves 1. Reading stops
    // at the first character that is no digit, so 7abc gives 7 and x gives 0.
    const Case cases[] = {
        {"<dotcommand x=\"2\" y=\"1\" color=\"-1\" back=\"0\" />", 2, 1, -1, 0},
        {"<dotcommand x=\"-3\" y=\"0\" color=\"255\" back=\"257\" />", -3, 0, -1, 1}, // low byte kept
        {"<dotcommand color=\"7abc\" />", 0, 0, 7, 0},                               // absent: 0
        {"<dotcommand x=\" +4\" y=\"x\" />", 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto cmd = Parse(c.xml, page.board, doc);
        auto* dot = dynamic_cast<NGDotCommand*>(cmd.get());
        ASSERT_NE(dot, nullptr) << c.xml;
        EXPECT_EQ(dot->x, c.x) << c.xml;
        EXPECT_EQ(dot->y, c.y) << c.xml;
        EXPECT_EQ(dot->value, c.value) << c.xml;
        EXPECT_EQ(dot->previous, c.back) << c.xml;
    }
    EXPECT_EQ(page.board.grid, Grid(4, 3)); // nothing executed

    // The element name here is not a known one and still gives a path command. Its child elements
    // become points whatever they are called, and the text node is skipped.
    auto path = Parse("<anything color=\"2\"><dot x=\"1\" y=\"1\"/><p x=\"2\" y=\"1\"/>text</anything>", page.board, doc);
    auto* p = dynamic_cast<NGPathCommand*>(path.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 2);
    EXPECT_EQ(p->points, (NGPathCommand::Points{{1, 1}, {2, 1}}));
    EXPECT_TRUE(page.board.paths.empty());
}

TEST(BoardCommands, ToggleReadBackReplaysAsAPlainSet)
{
    NGPage page = SmallPage();
    page.ToggleNumberMark(1, 0, 0);
    // The toggle is on the undo stack already, with no Commit called here.
    std::string xml = Xml(*page.board.undoStack.back().commands.front());
    EXPECT_EQ(xml, "<dotcommand x=\"-1\" y=\"0\" color=\"1\" back=\"0\" />\n");

    NGPage other = SmallPage();
    other.board.Line(1, 0); // number 0 of row 0 starts crossed out: a toggle would clear it
    other.board.NumberAt(-1, 0)->marked = 1;
    pugi::xml_document doc;
    // Revert comes before any Execute, so it can rely only on the back value read from the XML,
    // which is 0.
    auto cmd = Parse(xml, other.board, doc);
    // Undone straight from the stored history: back to the recorded state.
    cmd->Revert();
    EXPECT_EQ(other.board.NumberAt(-1, 0)->marked, 0);
    other.board.NumberAt(-1, 0)->marked = 1;
    // Redone on a crossed-out number: a plain set keeps it crossed out.
    cmd->Execute();
    EXPECT_EQ(other.board.NumberAt(-1, 0)->marked, 1);
    cmd->Revert();
    EXPECT_EQ(other.board.NumberAt(-1, 0)->marked, 1); // undo puts back what redo found
    // An address beyond the line's numbers reads a placeholder and writes nothing.
    const ClueLine before = other.board.Line(1, 0);
    // Row 0 is 1101 and so has just two numbers, 2 and 1.
    NGDotCommand beyond(other.board, -9, 0, 1);
    EXPECT_EQ(beyond.Execute(), 0);
    beyond.Revert();
    EXPECT_EQ(other.board.Line(1, 0), before);
}

TEST(BoardCommands, PathCommandsAddAndRemovePaths)
{
    NGPage page = SmallPage();
    NGBoard& b = page.board;
    b.ApplyPath({{0, 0}, {1, 0}}, 3);
    // Colour 3 is set here so that the clearing done by the later removal can be seen in the grid.
    b.grid.At(0, 0) = b.grid.At(1, 0) = 3;
    page.Commit();
    ASSERT_EQ(b.paths.size(), 1u);

    b.ApplyPath({{3, 2}}, 0); // its point lies on no path: nothing changes
    EXPECT_EQ(b.paths.size(), 1u);
    // Colour 0 removes the path through these points and empties its cells as well.
    b.ApplyPath({{0, 0}, {1, 0}}, 0);
    EXPECT_TRUE(b.paths.empty());
    EXPECT_EQ(b.grid.At(1, 0), 0);
    page.Commit();
    // The two are the call on (3, 2), which changed nothing, and the removal.
    ASSERT_EQ(b.undoStack.back().commands.size(), 2u); // path commands are never dropped

    // One Undo takes back the whole committed step, both commands; the next one takes back the
    // step that added the path.
    page.Undo();
    EXPECT_EQ(b.paths, (std::vector<CellPath>{{{0, 0}, {1, 0}}}));
    page.Undo();
    EXPECT_TRUE(b.paths.empty());
    EXPECT_EQ(b.grid.At(0, 0), 0);
    page.Redo();
    EXPECT_EQ(b.paths.size(), 1u);
}
