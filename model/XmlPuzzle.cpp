/*
 * Reads nonograms from XML and writes one back. Parse hands the puzzle elements to ReadPuzzle,
 * which works in a fixed order: colours, clue elements, paint numbers, clue lines, goal image, and
 * last NonPuzzle::FromParts, which gets the collected parts. A Colours object carries the state
 * between these steps: ReadColours fills in the definitions, ChoosePaints numbers them, and
 * ReadClue and ReadImage look the numbers up. The first failure stops the reading and leaves its
 * reason in why. Write goes the other way, with colour names and letters of its own.
 */
#include "model/XmlPuzzle.h"
#include "base/Cp1251.h"
#include "base/RussianText.h"
#include "model/RgbText.h"
#include "base/XmlWriter.h"

#include <cstdio>
#include "model/NonPuzzle.h"
#include "base/XmlReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

namespace {

// Text that is nothing but white space gives an empty string, which the callers can test for.
std::string Trimmed(const char* text)
{
    std::string s = text;
    const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Filled in two stages: background and defined hold what ReadColours finds, the other members are
// derived by ChoosePaints. Paint k has its name and value at position k - 1 of names and rgb,
// because 0 is kept for the background.
struct Colours {
    struct Definition {
        std::string name;
        char ch;
        uint32_t rgb;
    };
    std::string background = "white";
    std::vector<Definition> defined;
    std::vector<std::string> names;    // paint colours 1..n
    std::vector<uint32_t> rgb;
    std::map<std::string, int> index;  // name → 0 (background) or 1..n
    std::map<char, int> byChar;
};

bool ReadColours(const pugi::xml_node& puzzle, Colours& colours, wxString& why)
{
    colours.background = puzzle.attribute("backgroundcolor").as_string("white");
    for (pugi::xml_node c : puzzle.children("color")) {
        uint32_t rgb = 0;
        const std::string name = c.attribute("name").as_string();
        if (name.empty() || !RgbText::Read(Trimmed(c.child_value()), rgb)) {
            why = Ru("цвет без имени или с неверным значением RGB");
            return false;
        }
        // A colour without a "char" attribute is taken to be drawn with a space. If it gets a
        // number, ReadImage has ImageRows keep the spaces between the marks as cells.
        colours.defined.push_back({name, c.attribute("char").as_string(" ")[0], rgb});
    }
    // The format's defaults when a puzzle names them without defining them.
    auto define = [&](const char* name, char ch, uint32_t rgb) {
        // A definition in the file wins over the default of the same name. The defaults are
        // appended, so they are numbered after the file's own colours.
        if (std::none_of(colours.defined.begin(), colours.defined.end(), [&](auto& c) { return c.name == name; }))
            colours.defined.push_back({name, ch, rgb});
    };
    define("white", '.', 0xFFFFFF);
    define("black", 'X', 0x000000);
    return true;
}

// The sides' clue elements: <clues type="rows|columns"> as the format and
// every real file has it, <clue …> as some writers spell it; the first of
// each side counts.
std::array<pugi::xml_node, 2> ClueElements(const pugi::xml_node& puzzle)
{
    std::array<pugi::xml_node, 2> sides; // rows, columns
    for (pugi::xml_node clue : puzzle.children()) {
        if (std::strcmp(clue.name(), "clues") != 0 && std::strcmp(clue.name(), "clue") != 0) continue;
        const std::string type = clue.attribute("type").as_string();
        if (type != "rows" && type != "columns") continue;
        pugi::xml_node& side = sides[type == "rows" ? 0 : 1];
        // An empty node tests false, so only the first element of a side is stored.
        if (!side) side = clue;
    }
    return sides;
}

// Paint colours are the ones the clues use, in the order they are defined:
// a defined colour nobody paints with is not offered on the board.
void ChoosePaints(const std::array<pugi::xml_node, 2>& sides, const std::string& defaultColour, Colours& colours)
{
    // Names as the counts give them; a count without a colour stands for the default colour.
    // ReadClue has to apply the same default, or its lookup would miss.
    std::map<std::string, bool> used;
    for (const pugi::xml_node& side : sides)
        for (pugi::xml_node line : side.children("line"))
            for (pugi::xml_node c : line.children("count")) used[c.attribute("color").as_string(defaultColour.c_str())];
    for (const Colours::Definition& d : colours.defined) {
        if (colours.index.count(d.name)) continue; // a name defined twice: the first holds
        int k = -1;
        // The background is tested first and stays 0 even when a clue names it; ReadClue then
        // refuses that clue.
        if (d.name == colours.background) {
            k = 0;
        } else if (used.count(d.name)) {
            colours.names.push_back(d.name);
            colours.rgb.push_back(d.rgb);
            // Taken after the push, so the first paint is 1. With red, green, blue and white
            // defined, a white background and clues in red and blue, red becomes 1, blue 2, white
            // 0, and green gets no number.
            k = int(colours.names.size());
        }
        // A colour without a number is left out of both maps, so its character in the goal image
        // makes the image Broken.
        if (k < 0) continue;
        colours.index[d.name] = k;
        colours.byChar[d.ch] = k;
    }
}

// Appends one entry to out per line element, in document order. The colour numbers come from the
// index, so ChoosePaints must have run before.
bool ReadClue(const pugi::xml_node& clue, const Colours& colours, const std::string& defaultColour,
              std::vector<PuzzleClues::Line>& out, wxString& why)
{
    for (pugi::xml_node line : clue.children("line")) {
        PuzzleClues::Line blocks;
        for (pugi::xml_node c : line.children("count")) {
            const std::string text = Trimmed(c.child_value());
            const std::string colour = c.attribute("color").as_string(defaultColour.c_str());
            auto found = colours.index.find(colour);
            // Three digits at most keep std::stoi within range. A colour that is undefined or is
            // the background cannot form a block.
            if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
                found == colours.index.end() || found->second == 0) {
                why = Ru("неверное число или цвет в подсказке");
                return false;
            }
            const int length = std::stoi(text);
            // A count of 0 adds no block, so a line written as a single 0 equals a line without
            // counts.
            if (length > 0) blocks.push_back({length, found->second});
        }
        // Empty lines are pushed too, because the number of lines gives the puzzle its size.
        out.push_back(blocks);
    }
    return true;
}

// The rows of a goal image: what lies between "|" marks. White space
// outside the marks is layout; inside them it is layout too, unless a
// colour is drawn with the space character.
std::vector<std::string> ImageRows(const std::string& image, bool spaceIsColour)
{
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < image.size()) {
        size_t end = image.find('\n', at);
        if (end == std::string::npos) end = image.size();
        const std::string line = image.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find('|'), last = line.rfind('|');
        // A line with fewer than two marks holds no row and is passed over.
        if (first == std::string::npos || first == last) continue;
        std::string row;
        // Runs up to and including the last mark, since a mark is what closes a row. "|XX|..|" on
        // one line gives the two rows "XX" and "..".
        for (size_t i = first + 1; i <= last; ++i) {
            const char ch = line[i];
            if (ch == '|') {
                // Two marks with nothing kept between them add no row.
                if (!row.empty()) rows.push_back(row);
                row.clear();
            } else if (ch != '\r' && (spaceIsColour ? ch != '\t' : !std::isspace(static_cast<unsigned char>(ch)))) {
                row += ch;
            }
        }
    }
    return rows;
}

enum class Image { None, Read, Broken };

// The goal image, row by row. None when there is no goal or it leaves a
// cell open ("[ab]", "?"), Broken when it does not fit the puzzle.
Image ReadImage(const pugi::xml_node& puzzle, const Colours& colours, int width, int height, std::vector<uint8_t>& out)
{
    // The first goal solution decides the result; solutions of another type are passed over, and a
    // missing type counts as a goal.
    for (pugi::xml_node s : puzzle.children("solution")) {
        if (std::strcmp(s.attribute("type").as_string("goal"), "goal") != 0) continue;
        const std::string text = s.child("image").child_value();
        if (text.find_first_of("[?") != std::string::npos) return Image::None;
        const std::vector<std::string> rows = ImageRows(text, colours.byChar.count(' ') > 0);
        if (rows.empty()) return Image::None;
        // Rows and columns must match the size taken from the clues exactly; nothing is padded or
        // cut.
        if (int(rows.size()) != height) return Image::Broken;
        out.clear();
        for (const std::string& row : rows) {
            if (int(row.size()) != width) return Image::Broken;
            for (char ch : row) {
                auto found = colours.byChar.find(ch);
                if (found == colours.byChar.end()) return Image::Broken;
                // Cells are appended row by row, so the cell at x, y lands at y * width + x, the
                // order in which Write reads a picture.
                out.push_back(uint8_t(found->second));
            }
        }
        return Image::Read;
    }
    return Image::None;
}

bool ReadPuzzle(const pugi::xml_node& puzzle, NonPuzzle& p, wxString& why)
{
    // A puzzle without a "type" attribute counts as a grid.
    const std::string type = puzzle.attribute("type").as_string("grid");
    if (type != "grid") {
        why = Ru("поддерживаются только прямоугольные кроссворды (type=\"grid\")");
        return false;
    }
    Colours colours;
    if (!ReadColours(puzzle, colours, why)) return false;
    const std::string defaultColour = puzzle.attribute("defaultcolor").as_string("black");
    p.title = Cp1251::Text(Trimmed(puzzle.child_value("title")));
    p.author = Cp1251::Text(Trimmed(puzzle.child_value("author")));
    // The clue lines give the size.
    const std::array<pugi::xml_node, 2> sides = ClueElements(puzzle);
    if (!sides[0] || !sides[1]) {
        why = Ru("нет подсказок для строк или столбцов (<clues type=\"rows|columns\">)");
        return false;
    }
    // Has to run before ReadClue and ReadImage: with the index still empty, the first count would
    // be refused.
    ChoosePaints(sides, defaultColour, colours);
    PuzzleClues clues;
    if (!ReadClue(sides[0], colours, defaultColour, clues.rows, why) ||
        !ReadClue(sides[1], colours, defaultColour, clues.columns, why))
        return false;
    // Clamped before the conversion to int, so that a huge number of lines stays a large positive
    // value and fails the size test below.
    p.width = clues.width = int(std::min<size_t>(clues.columns.size(), 100000));
    p.height = clues.height = int(std::min<size_t>(clues.rows.size(), 100000));
    if (p.width < 1 || p.height < 1 || p.width > 255 || p.height > 255) {
        why = Ru("размеры должны быть от 1 до 255");
        return false;
    }
    std::vector<uint8_t> image;
    // None is no error: the puzzle is then built from its clues alone, with a null picture passed
    // on.
    const Image read = ReadImage(puzzle, colours, p.width, p.height, image);
    if (read == Image::Broken) {
        why = wxString::Format(Ru("рисунок-ответ повреждён: он должен быть %d × %d клеток в цветах кроссворда"),
                               p.width, p.height);
        return false;
    }
    return NonPuzzle::FromParts(p, colours.rgb, &clues, read == Image::Read ? &image : nullptr, why);
}

} // namespace

// Looks only at the first character that is not white space; whether the text is well formed is
// left to Parse.
bool XmlPuzzle::LooksLikeXml(const std::string& text)
{
    // Skips a UTF-8 byte order mark. Searching with rfind from position 0 tests just the beginning
    // of the text.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at < text.size() && text[at] == '<';
}

bool XmlPuzzle::Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    // Emptied even when the text then fails to parse. After a failure the list may hold the
    // puzzles that came before the bad one, so use it only when the result is true.
    puzzles.clear();
    pugi::xml_document doc;
    const XmlReader::Outcome read = XmlReader::Read(text, doc);
    if (read != XmlReader::Outcome::Ok || !doc.document_element()) {
        why = read == XmlReader::Outcome::TooLarge ? Ru("файл XML слишком велик для кроссворда")
                                                   : Ru("файл XML повреждён");
        return false;
    }
    pugi::xml_node root = doc.document_element();
    std::vector<pugi::xml_node> elements;
    // A puzzle may itself be the root; otherwise the children of the root are taken, whatever the
    // root is called.
    if (std::strcmp(root.name(), "puzzle") == 0) elements.push_back(root);
    for (pugi::xml_node p : root.children("puzzle")) elements.push_back(p);
    if (elements.empty()) {
        why = Ru("в файле нет ни одного кроссворда (<puzzleset><puzzle>)");
        return false;
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        NonPuzzle p;
        wxString reason;
        if (!ReadPuzzle(elements[i], p, reason)) {
            // The number, counted from 1, is put before the reason only when there are several
            // puzzles to tell apart.
            why = elements.size() == 1 ? reason : wxString::Format(Ru("кроссворд %zu: "), i + 1) + reason;
            return false;
        }
        puzzles.push_back(std::move(p));
    }
    return true;
}

std::string XmlPuzzle::Write(const NonPuzzle& p)
{
    // With a single paint the names are "black" and 'X'; with more, paint 2 is "color2" and drawn
    // as 'b'.
    const bool colourful = p.ColourCount() > 1;
    auto name = [&](int colour) { return colourful ? "color" + std::to_string(colour) : std::string("black"); };
    auto letter = [&](int colour) { return colourful ? char('a' + colour - 1) : 'X'; };
    pugi::xml_document doc;
    XmlWriter::Declare(doc, nullptr);
    doc.append_child(pugi::node_doctype).set_value("pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\"");
    pugi::xml_node puzzle = doc.append_child("puzzleset").append_child("puzzle");
    puzzle.append_attribute("type") = "grid";
    // In a single-colour puzzle the counts carry no colour, so this attribute is what ties them to
    // the paint when read back.
    puzzle.append_attribute("defaultcolor") = name(1).c_str();
    puzzle.append_child("title").text() = p.title.utf8_string().c_str();
    if (!p.author.empty()) puzzle.append_child("author").text() = p.author.utf8_string().c_str();
    auto colour = [&](const std::string& colourName, char ch, const std::string& rgb) {
        pugi::xml_node node = puzzle.append_child("color");
        node.append_attribute("name") = colourName.c_str();
        node.append_attribute("char") = std::string(1, ch).c_str();
        node.text() = rgb.c_str();
    };
    // No background attribute is written, so a reader falls back to "white"; this entry gives it
    // the '.' used for empty cells below.
    colour("white", '.', "FFFFFF");
    for (int k = 1; k <= p.ColourCount(); ++k) colour(name(k), letter(k), RgbText::Write(p.ShownColour(k)));
    for (int side = 0; side < 2; ++side) {
        pugi::xml_node clues = puzzle.append_child("clues");
        clues.append_attribute("type") = side ? "rows" : "columns";
        // The lines are written even when they hold no blocks, as ReadPuzzle counts them to get
        // the size.
        for (const PuzzleClues::Line& line : side ? p.Clues().rows : p.Clues().columns) {
            pugi::xml_node node = clues.append_child("line");
            for (const PuzzleClues::Block& b : line) {
                pugi::xml_node count = node.append_child("count");
                if (colourful) count.append_attribute("color") = name(b.colour).c_str();
                count.text() = b.length;
            }
        }
    }
    if (p.HasPicture()) {
        // The leading line break puts the first row on a line of its own. In a single-colour
        // puzzle the cells 0, 1, 1 become "|.XX|".
        std::string rows = "\n";
        for (int y = 0; y < p.height; ++y) {
            rows += "|";
            for (int x = 0; x < p.width; ++x) {
                const uint8_t c = p.Picture()[size_t(y) * p.width + x];
                rows += c == 0 ? '.' : letter(c);
            }
            rows += "|\n";
        }
        pugi::xml_node solution = puzzle.append_child("solution");
        solution.append_attribute("type") = "goal";
        solution.append_child("image").text() = rows.c_str();
    }
    return XmlWriter::Lines(doc);
}
