/*
 * Turns the text of a colour clue file into one NonPuzzle, or into a reason in Russian why it
 * cannot become one. Split cuts the text into a title, colour lines and two lists of clue lines;
 * ReadPalette maps the colour letters to RGB, and Tokens turns a clue line into lengths with
 * letters. Parse then numbers the letters in use from 1 and hands the clues to
 * NonPuzzle::FromParts without a picture. Looks runs the splitting and the token check alone, so a
 * text it accepts may still be refused by Parse, for instance for an undeclared colour.
 */
#include "model/OlsakPuzzle.h"
#include "base/Cp1251.h"
#include "base/RussianText.h"
#include "model/RgbText.h"
#include "model/NonPuzzle.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The colour names of X11's rgb.txt these files use, as R + 256 G + 65536 B.
bool NamedColour(std::string name, uint32_t& out)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    static const std::map<std::string, uint32_t> rgb = {
        {"black", 0x000000},     {"white", 0xFFFFFF},     {"red", 0xFF0000},       {"green", 0x00FF00},
        {"blue", 0x0000FF},      {"yellow", 0xFFFF00},    {"cyan", 0x00FFFF},      {"magenta", 0xFF00FF},
        {"orange", 0xFFA500},    {"brown", 0xA52A2A},     {"pink", 0xFFC0CB},      {"purple", 0xA020F0},
        {"violet", 0xEE82EE},    {"gray", 0xBEBEBE},      {"grey", 0xBEBEBE},      {"darkgray", 0xA9A9A9},
        {"darkgrey", 0xA9A9A9},  {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"darkgreen", 0x006400},
        {"lightgreen", 0x90EE90}, {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6}, {"navy", 0x000080},
        {"darkred", 0x8B0000},   {"maroon", 0xB03060},    {"olive", 0x808000},     {"gold", 0xFFD700},
        {"beige", 0xF5F5DC},     {"tan", 0xD2B48C},       {"khaki", 0xF0E68C},     {"salmon", 0xFA8072},
        {"coral", 0xFF7F50},     {"tomato", 0xFF6347},    {"crimson", 0xDC143C},   {"turquoise", 0x40E0D0},
        {"skyblue", 0x87CEEB},   {"silver", 0xC0C0C0},    {"chocolate", 0xD2691E}, {"sienna", 0xA0522D},
        {"darkorange", 0xFF8C00}, {"lime", 0x00FF00},     {"limegreen", 0x32CD32}, {"forestgreen", 0x228B22},
        {"ivory", 0xFFFFF0},     {"wheat", 0xF5DEB3},     {"peru", 0xCD853F},      {"orchid", 0xDA70D6},
    };
    if (name.empty()) return false;
    if (name[0] == '#') return RgbText::Read(name, out);
    auto found = rgb.find(name);
    if (found == rgb.end()) return false;
    // The table has red in the high byte, while the result has it in the low byte: "orange",
    // 0xFFA500, goes out as 0x00A5FF.
    out = RgbText::FromRrggbb(found->second);
    return true;
}

// "12", "3m": a number and its colour's letter, if any.
bool Token(const std::string& word, int& length, char& colour)
{
    size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits]))) ++digits;
    // At most four digits, so stoi cannot overflow, and at most one character after them: "12" and
    // "3m" pass, "12345", "3mm" and "m" do not.
    if (digits == 0 || digits > 4 || word.size() > digits + 1) return false;
    length = std::stoi(word.substr(0, digits));
    if (digits == word.size()) {
        colour = '1'; // the colour of numbers without a letter
        return true;
    }
    colour = word[digits];
    return colour != ':' && colour != '#';
}

// The tokens of a clue line (separated by spaces, tabs or commas).
bool Tokens(const std::string& line, std::vector<std::pair<int, char>>& out)
{
    out.clear();
    std::string text = line;
    std::replace(text.begin(), text.end(), ',', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        int length;
        char colour;
        // One bad word rejects the whole line, while a blank line gives an empty list and true.
        if (!Token(word, length, colour)) return false;
        out.push_back({length, colour});
    }
    return true;
}

// The lines of the file sorted by section but not yet checked; sides[0] holds the rows and
// sides[1] the columns.
struct Layout {
    std::string title;
    std::vector<std::string> colours;
    std::vector<std::string> sides[2];
    bool triddler = false;
};

// Splits the file into its parts; false when it has no ":" sections.
bool Split(const std::string& text, Layout& layout)
{
    std::istringstream in(text);
    int part = -2; // -2 free text, -1 colours, 0 rows, 1 columns, 2 the end
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(':', 0) == 0) {
            // The first ":" line opens the rows whether or not colours came before it, since -2
            // and -1 both become 0. The second gives 1, and a third gives 2 and ends the reading,
            // so whatever follows it is ignored.
            part = std::max(part, -1) + 1;
            if (part >= 2) break;
            continue;
        }
        if (part == -2 && line.rfind('#', 0) == 0) {
            layout.triddler |= Trim(line) == "#t";
            part = -1;
            continue;
        }
        // "#t" counts both on the line that opens the colours and on a line of its own among them.
        // A blank line in the free text leaves the title empty, so the next line can still fill
        // it.
        if (part == -1 && Trim(line) == "#t") layout.triddler = true;
        else if (part == -2 && layout.title.empty()) layout.title = Trim(line);
        else if (part == -1) layout.colours.push_back(line);
        else if (part >= 0) layout.sides[part].push_back(line);
    }
    // Blank lines before the next ":" or the end of the file are not clue lines. A blank line
    // between others stays and means a line without blocks; a last line without blocks has to be
    // written as "0" to survive this.
    for (auto& side : layout.sides)
        while (!side.empty() && Trim(side.back()).empty()) side.pop_back();
    // Both the rows and the columns must have been opened, though either may still be empty.
    return part >= 1;
}

// Both members hold the same letters: the map finds a colour, the vector keeps the order that the
// map's sorting would lose.
struct Palette {
    std::map<char, uint32_t> rgb; // declared colours by letter
    std::vector<char> order;      // letters in the order declared
};

bool ReadPalette(const Layout& layout, Palette& palette, wxString& why)
{
    for (const std::string& line : layout.colours) {
        const std::string t = Trim(line);
        if (t.empty()) continue;
        if (t.size() < 2 || t[1] != ':') {
            why = Ru("строка цвета не в виде «m:%  blue»: ") + Cp1251::Text(t);
            return false;
        }
        // Skips the letter, the colon and the one character after it, then takes a single word:
        // "m:%  blue" gives "blue". A line too short for a colour gives an empty word, which
        // NamedColour refuses.
        std::istringstream rest(t.size() > 3 ? t.substr(3) : std::string());
        std::string word;
        rest >> word;
        if (word.find_first_of("/\\") != std::string::npos) {
            why = Ru("клетки-треугольники не поддерживаются");
            return false;
        }
        uint32_t rgb = 0;
        if (!NamedColour(word, rgb)) {
            why = Ru("неизвестный цвет: ") + Cp1251::Text(word);
            return false;
        }
        // A letter declared twice keeps its first place in the order but takes the later colour.
        if (!palette.rgb.count(t[0])) palette.order.push_back(t[0]);
        palette.rgb[t[0]] = rgb;
    }
    if (!palette.rgb.count('1')) {
        palette.rgb['1'] = 0; // numbers without a letter are black
        palette.order.insert(palette.order.begin(), '1');
    }
    return true;
}

// The name from the first line of the free text: the line itself when it is
// short, else a name it quotes ("This file declares "rose" from ...").
wxString Title(const std::string& line)
{
    // A quoted name is tried first, even in a short line. Without one, a line of over 40 bytes or
    // one ending in ":" counts as prose and gives no name.
    const size_t open = line.find('"'), close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos && close > open + 1) return Cp1251::Text(line.substr(open + 1, close - open - 1));
    if (line.size() <= 40 && (line.empty() || line.back() != ':')) return Cp1251::Text(line);
    return wxString();
}

} // namespace

// Requires both sections, clue lines that all parse and at least one number, a "0" included.
// Colours and the triangular mark are not judged here, so Parse can give its own reason for those.
bool OlsakPuzzle::Looks(const std::string& text)
{
    Layout layout;
    if (!Split(text, layout)) return false;
    std::vector<std::pair<int, char>> tokens;
    size_t numbers = 0;
    for (const auto& side : layout.sides)
        for (const std::string& line : side) {
            if (!Tokens(line, tokens)) return false;
            numbers += tokens.size();
        }
    return numbers > 0;
}

bool OlsakPuzzle::Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    // Cleared first and filled only at the very end, so a failed call leaves the list empty.
    puzzles.clear();
    Layout layout;
    if (!Split(text, layout)) {
        why = Ru("нет разделов строк и столбцов (строки, начинающиеся с «:»)");
        return false;
    }
    if (layout.triddler) {
        why = Ru("треугольные кроссворды не поддерживаются");
        return false;
    }
    Palette palette;
    if (!ReadPalette(layout, palette, why)) return false;
    // Blocks by letter first; the paint colours are the letters used, in
    // the order they were declared.
    std::vector<std::pair<int, char>> tokens;
    std::vector<std::vector<std::pair<int, char>>> lines[2];
    std::map<char, bool> used;
    for (int side = 0; side < 2; ++side)
        for (const std::string& line : layout.sides[side]) {
            if (!Tokens(line, tokens)) {
                why = Ru("строка с числами не в виде «3 1m 2»: ") + Cp1251::Text(Trim(line));
                return false;
            }
            for (const auto& [length, letter] : tokens) {
                // A "0" stands for a line without blocks, so its letter needs no declaration and
                // does not count as used.
                if (length == 0) continue;
                if (!palette.rgb.count(letter)) {
                    why = Ru("цвет не объявлен: ") + wxString(wxUniChar(static_cast<unsigned char>(letter)));
                    return false;
                }
                used[letter] = true;
            }
            lines[side].push_back(tokens);
        }
    // Paint colours are numbered from 1 without gaps, so letters declared but not used take no
    // number. With m and g declared and the clues "3g 2", the order is 1, m, g; "1" becomes colour
    // 1 and g becomes colour 2.
    std::map<char, int> index;
    std::vector<uint32_t> rgb;
    for (char letter : palette.order)
        if (letter != '0' && used.count(letter)) {
            rgb.push_back(palette.rgb[letter]);
            index[letter] = int(rgb.size());
        }
    NonPuzzle p;
    p.title = Title(layout.title);
    // There is one clue line per row and per column, so the line counts are the size of the
    // puzzle.
    p.height = int(lines[0].size());
    p.width = int(lines[1].size());
    PuzzleClues clues;
    clues.width = p.width;
    clues.height = p.height;
    for (int side = 0; side < 2; ++side)
        for (const auto& line : lines[side]) {
            // The letters were checked against the palette above, so each lookup in index finds a
            // number given there.
            PuzzleClues::Line blocks;
            for (const auto& [length, letter] : line)
                if (length > 0) blocks.push_back({length, index[letter], false});
            (side ? clues.columns : clues.rows).push_back(std::move(blocks));
        }
    if (!NonPuzzle::FromParts(p, rgb, &clues, nullptr, why)) return false;
    puzzles.push_back(std::move(p));
    return true;
}
