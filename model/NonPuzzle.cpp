/*
 * Turns the text of a crossword file into a NonPuzzle and writes it out again, as the same kind of
 * text or as a page element. ParseAll cuts the text at separator lines and hands each part to
 * Parse, which gathers keys, clues and goal, maps designators to colour numbers from 1 up and
 * passes the result to FromParts. FromParts checks sizes, colours, picture and clues against each
 * other and fills the private members. Colours are held in a stored form that differs from the
 * shown one; StoredFor and Displayed convert between the two.
 */
#include "model/NonPuzzle.h"
#include "base/RussianText.h"
#include "model/RgbText.h"

#include <cstdio>
#include "base/Cp1251.h"
#include "base/XmlWriter.h"
#include "base/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Colours for designators the file uses without declaring them.
constexpr uint32_t kPalette[] = {0x000000, 0x0000CC, 0x00A000, 0xCC0000, 0x00C0E0, 0x800080, 0x808000,
                                 0x008080, 0x606060, 0x4080FF, 0xFF8040, 0x80FF80, 0xFF80C0, 0x80C0FF, 0x404080};
// Bounds the sides and also the length of a single clue block.
constexpr int kMaxSide = 255;

// Takes what lies between the first and the last quote, so quotes inside survive; a value with
// fewer than two quotes is used whole.
std::string Unquote(const std::string& value)
{
    size_t a = value.find('"'), b = value.rfind('"');
    std::string s = (a != std::string::npos && b > a) ? value.substr(a + 1, b - a - 1) : value;
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&copy;", "\xC2\xA9"}, {"&amp;", "&"}};
    // The ampersand entity is replaced last, so that the & it yields cannot join the letters after
    // it into one of the earlier entities. Each replacement shortens s, so the search ends.
    for (auto [from, to] : entities)
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
    return s;
}


// The stored colour whose display form (each component +32, or −16 above
// 239) comes closest to the wanted one.
uint32_t StoredFor(uint32_t rgb)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int(rgb >> shift & 0xFF);
        // 100 is stored as 68 and shows as 100; 224 is stored as 240 and shows as 224. Below 32
        // the closest is 0, which shows as 32.
        int stored = d >= 224 ? std::min(d + 16, 255) : std::max(d - 32, 0);
        // The subtracting branch of Displayed reaches 239 at most, so a wanted 240 or more goes
        // through the adding one: 223 + 32.
        if (d >= 224 && d + 16 > 255) stored = 223; // shows as 255
        out |= uint32_t(stored) << shift;
    }
    return out;
}

// What the board shows for a stored colour, component by component.
uint32_t Displayed(uint32_t stored)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int(stored >> shift & 0xFF);
        // The scale jumps between two neighbours: 239 shows as 255, 240 as 224.
        out |= uint32_t(std::min(c > 239 ? c - 16 : c + 32, 255)) << shift;
    }
    return out;
}

// The largest gap among the three components, not their sum: 0x202020 and 0x383838 differ by 24.
int Difference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

// Stored colours for the wanted ones that the player can tell apart, from
// each other and from the empty cells: the board cannot show components
// below 32, so black and a near-black came out as one colour. A colour too
// close to one before it is moved, lighter or darker as a whole, until it
// stands clearly apart.
std::vector<uint32_t> DistinctStored(const std::vector<uint32_t>& wanted)
{
    constexpr int kApart = 24;
    std::vector<uint32_t> stored;
    // The empty cells' white comes first: a paint colour as white as the paper could not be seen on the
    // board, and files written with it read it back as the background.
    std::vector<uint32_t> shown{0xFFFFFF};
    for (uint32_t rgb : wanted) {
        const uint32_t first = StoredFor(rgb);
        uint32_t chosen = first;
        auto clear = [&](uint32_t candidate) {
            for (uint32_t s : shown)
                if (Difference(Displayed(candidate), s) < kApart) return false;
            return true;
        };
        // Black and 0x101010 both start as stored 0, shown as 0x202020. For the second, step 24
        // upwards gives 0x181818, shown as 0x383838, the first candidate far enough away. If no
        // step helps, the starting colour stays.
        for (int step = 1; !clear(chosen) && step < 224; ++step) {
            // Lighter is tried first and wins when both directions fit at the same step.
            for (int sign : {1, -1}) {
                uint32_t candidate = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    // From 0 to 223 a component shows as c + 32, clear of the jump at 240, so each
                    // step moves the shown colour evenly.
                    const int c = std::clamp(int(first >> shift & 0xFF) + sign * step, 0, 223);
                    candidate |= uint32_t(c) << shift;
                }
                if (clear(candidate)) {
                    chosen = candidate;
                    break;
                }
            }
        }
        stored.push_back(chosen);
        // Recorded as moved, so that later colours keep away from what is really shown. Earlier
        // colours stay put and the later one gives way.
        shown.push_back(Displayed(chosen));
    }
    return stored;
}

// One clue line of designated blocks: "3,1", "2a,1b", "3 1", "0" or empty.
using Designated = std::vector<std::pair<int, char>>;
bool ClueLine(const std::string& text, Designated& blocks)
{
    blocks.clear();
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ',' || std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        int length = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // The cap keeps a long run of digits from overflowing int, yet leaves it above
            // kMaxSide, so it is refused below.
            length = std::min(length * 10 + (text[at] - '0'), 100000);
            ++at;
        }
        // A bare number belongs to designator '1', so in a one-colour file it meets the '1' cells
        // of the goal.
        char designator = '1';
        if (at < text.size() && text[at] != ',' && !std::isspace(static_cast<unsigned char>(text[at])))
            designator = text[at++];
        // A block takes one designator character and then needs a separator: "2ab" and "2a1b" are
        // refused.
        if (at < text.size() && text[at] != ',' && !std::isspace(static_cast<unsigned char>(text[at]))) return false;
        if (length > kMaxSide) return false;
        // A 0 adds no block, so "0" and an empty line read alike.
        if (length > 0) blocks.emplace_back(length, designator);
    }
    return true;
}

// Clue lines start with a digit, a separator or nothing, so a leading letter ends the section.
bool IsKeyLine(const std::string& line)
{
    return !line.empty() && std::isalpha(static_cast<unsigned char>(line[0]));
}

// The lines after a "rows" or "columns" key up to the next key. Blank lines
// stand for empty lines of the picture when that makes the count right.
bool ClueSection(const std::vector<std::string>& lines, size_t& at, int count, std::vector<Designated>& out)
{
    std::vector<std::string> raw;
    while (at < lines.size() && !IsKeyLine(lines[at])) raw.push_back(lines[at++]);
    // With count 3, the lines "1", blank, "2", blank lose the last one and fit, the inner blank
    // standing for an empty line. With count 2, the lines blank, "1", "2", blank are still one too
    // many after that cut, so all blanks go.
    auto blank = [](const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; };
    while (raw.size() > size_t(count) && blank(raw.back())) raw.pop_back();
    if (raw.size() != size_t(count)) std::erase_if(raw, blank);
    if (raw.size() != size_t(count)) return false;
    out.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!ClueLine(raw[i], out[i])) return false;
    return true;
}

} // namespace

// Needs width and height set in p, and at least one of clues and picture. Members are filled
// between the checks, so after false p may be half done; the callers here pass a local object and
// drop it.
bool NonPuzzle::FromParts(NonPuzzle& p, const std::vector<uint32_t>& rgb, const PuzzleClues* clues,
                          const std::vector<uint8_t>* picture, wxString& why)
{
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide) {
        why = Ru("размеры должны быть от 1 до 255");
        return false;
    }
    if (rgb.size() > 15) {
        why = Ru("больше 15 цветов");
        return false;
    }
    const size_t cells = size_t(p.width) * p.height;
    if (picture && picture->size() != cells) {
        why = Ru("рисунок (goal) не той длины, что width × height");
        return false;
    }
    if (clues && (clues->width != p.width || clues->height != p.height || int(clues->rows.size()) != p.height ||
                  int(clues->columns.size()) != p.width)) {
        why = Ru("числа даны не для всех строк и столбцов");
        return false;
    }
    // An empty colour list is allowed and still counts as one colour.
    const bool black = rgb.size() <= 1 && (rgb.empty() || rgb[0] == 0);
    p.m_colourCount = black ? 1 : int(rgb.size());
    const std::vector<uint32_t> stored = DistinctStored(rgb);
    // Numbering starts at 1, since 0 in a picture is an empty cell.
    for (size_t k = 0; k < rgb.size(); ++k) p.m_table[k + 1] = stored[k];
    p.m_picture = picture ? *picture : std::vector<uint8_t>();
    // With 2 colours, cells may hold 0, 1 or 2.
    for (uint8_t c : p.m_picture)
        if (c > rgb.size()) {
            why = Ru("в рисунке цвет, которого нет в списке цветов");
            return false;
        }
    if (picture) {
        // The picture decides: clues given beside it must equal the ones derived from it, block
        // colours included.
        p.m_clues = PuzzleClues::FromPicture(*picture, p.width, p.height);
        if (clues && !(clues->rows == p.m_clues.rows && clues->columns == p.m_clues.columns)) {
            why = Ru("числа не совпадают с рисунком (goal)");
            return false;
        }
    } else if (clues) {
        p.m_clues = *clues;
        if (p.m_clues.ColourCount() > int(rgb.size())) {
            why = Ru("в числах цвет, которого нет в списке цветов");
            return false;
        }
    } else {
        why = Ru("нет ни рисунка (goal), ни чисел (rows, columns)");
        return false;
    }
    if (p.title.empty()) p.title = Ru("Без названия");
    return true;
}

// Works on a local p, so puzzle is assigned only on success. Lines with an unknown key are passed
// over.
bool NonPuzzle::Parse(const std::string& text, NonPuzzle& puzzle, wxString& why)
{
    NonPuzzle p;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::string goal;
    std::map<char, uint32_t> declared;
    std::vector<char> order; // designators in order of declaration, then of use
    std::vector<Designated> rows, columns;
    bool hasRows = false, hasColumns = false;
    for (size_t at = 0; at < lines.size();) {
        const std::string& line = lines[at++];
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // Capped before the narrowing to int, so that a huge number stays over the limit and fails
        // the size check instead of wrapping into range.
        if (key == "width") p.width = int(std::min<int64_t>(TextNumber::LeadingSigned(value.c_str()), 100000));
        else if (key == "height") p.height = int(std::min<int64_t>(TextNumber::LeadingSigned(value.c_str()), 100000));
        else if (key == "title") p.title = Cp1251::Text(Unquote(value)); // UTF-8, or an older Russian file's windows-1251
        else if (key == "by") p.author = Cp1251::Text(Unquote(value));
        else if (key == "goal") goal = Unquote(value);
        else if (key == "color" && value.size() >= 3 && value[1] == ' ') {
            // The digits are the first word after the letter; what follows (a name) is a comment.
            const std::string rest = value.substr(2);
            uint32_t v = 0;
            if (!RgbText::Read(rest.substr(0, rest.find(' ')), v)) {
                why = wxString::Format(Ru("цвет «%c» записан неверно: нужны 3 или 6 шестнадцатеричных цифр"), value[0]);
                return false;
            }
            declared[value[0]] = v;
            // A letter declared twice keeps its first place and takes the later colour.
            if (std::find(order.begin(), order.end(), value[0]) == order.end()) order.push_back(value[0]);
        } else if (key == "rows" || key == "columns") {
            const bool isRows = key == "rows";
            // The number of lines in a section comes from width and height, which therefore have
            // to stand above it. Breaking off here leads to the size error after the loop.
            if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide) break;
            if (!ClueSection(lines, at, isRows ? p.height : p.width, isRows ? rows : columns)) {
                why = Ru(isRows ? "числа строк (rows) не читаются, или строк не столько, сколько указано в height"
                                : "числа столбцов (columns) не читаются, или столбцов не столько, сколько указано в width");
                return false;
            }
            (isRows ? hasRows : hasColumns) = true;
        }
    }
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide) {
        why = Ru("размеры должны быть от 1 до 255");
        return false;
    }
    const size_t cells = size_t(p.width) * p.height;
    // A goal longer than the grid is accepted and its tail ignored.
    if (!goal.empty() && goal.size() < cells) {
        why = Ru("решение (goal) короче, чем width × height");
        return false;
    }
    if (goal.empty() && !(hasRows && hasColumns)) {
        why = Ru("нет ни решения (goal), ни чисел строк и столбцов (rows, columns)");
        return false;
    }
    // '0' is the background and gets no number; a designator already listed keeps its place.
    auto use = [&](char c) {
        if (c != '0' && std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    };
    for (size_t i = 0; i < goal.size() && i < cells; ++i) use(goal[i]);
    for (const auto* side : {&rows, &columns})
        for (const Designated& line : *side)
            for (auto [length, c] : line) use(c);
    // A designator declared white serves as background in some files.
    std::erase_if(order, [&](char c) { return declared.count(c) && declared[c] == 0xFFFFFF; });
    // Must be called after the erasing, which moves later numbers down. With a, b and c declared
    // and b white, a is 1, c is 2 and b, no longer found, is 0.
    auto index = [&](char c) {
        auto at = std::find(order.begin(), order.end(), c);
        return at == order.end() ? 0 : int(1 + (at - order.begin()));
    };
    std::vector<uint32_t> rgb;
    for (size_t k = 0; k < order.size(); ++k) {
        auto found = declared.find(order[k]);
        // The fallback goes by position: an undeclared designator in third place gets kPalette[2].
        // The bound keeps the index within the 15 entries; FromParts then refuses a longer list.
        rgb.push_back(found != declared.end() ? found->second : kPalette[std::min<size_t>(k, 14)]);
    }
    std::vector<uint8_t> picture;
    for (size_t i = 0; i < cells && !goal.empty(); ++i) picture.push_back(uint8_t(index(goal[i])));
    PuzzleClues clues;
    clues.width = p.width;
    clues.height = p.height;
    for (int side = 0; side < 2; ++side)
        for (const Designated& line : side ? columns : rows) {
            PuzzleClues::Line out;
            // Colour 0 means an empty cell, so a block gets at least 1.
            for (auto [length, c] : line) out.push_back({length, std::max(index(c), 1)});
            (side ? clues.columns : clues.rows).push_back(out);
        }
    // One section alone does not make a set of clues; it is then left out and the goal used by
    // itself.
    const bool withClues = hasRows && hasColumns;
    if (!FromParts(p, rgb, withClues ? &clues : nullptr, goal.empty() ? nullptr : &picture, why)) return false;
    puzzle = std::move(p);
    return true;
}

// After a failure puzzles still holds the crosswords read before the bad one.
bool NonPuzzle::ParseAll(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    puzzles.clear();
    std::istringstream in(text);
    std::string part;
    auto flush = [&]() {
        // Blank parts are skipped, so separators at the start, at the end or in a row add no
        // crossword and no error.
        if (part.find_first_not_of(" \t\r\n") == std::string::npos) return true;
        NonPuzzle p;
        wxString reason;
        if (!NonPuzzle::Parse(part, p, reason)) {
            // The stream reaches eof with the last line, so a file whose only crossword is bad
            // gets the bare reason; otherwise the crossword's number goes in front.
            why = puzzles.empty() && in.eof() ? reason
                                              : wxString::Format(Ru("кроссворд %zu: "), puzzles.size() + 1) + reason;
            return false;
        }
        puzzles.push_back(std::move(p));
        part.clear();
        return true;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("====", 0) == 0) {
            if (!flush()) return false;
            continue;
        }
        part += line + "\n";
    }
    // The last crossword needs no separator after it, so it is still waiting in part.
    if (!flush()) return false;
    if (puzzles.empty()) {
        why = Ru("в файле нет ни одного кроссворда");
        return false;
    }
    return true;
}

// Hides every second Russian letter, counting those letters alone: spaces and other characters
// neither count nor change. Of "Кот" only the middle letter is replaced.
wxString NonPuzzle::HiddenLetters(const wxString& name)
{
    wxString out = name;
    int letters = 0, hidden = 0;
    size_t only = wxString::npos;
    // Only the letters the keyword dialog can type: Russian ones. A hidden
    // Latin letter could never be entered, and the crossword never solved.
    for (size_t i = 0; i < out.length(); ++i) {
        if (!RussianText::IsLetter(out[i])) continue;
        if (letters++ == 0) only = i;
        if (letters % 2 == 0) {
            out[i] = wxUniChar(0x0402);
            ++hidden;
        }
    }
    // A name with a single Russian letter has no second one to hide, so that one goes.
    if (hidden == 0 && only != wxString::npos) out[only] = wxUniChar(0x0402);
    return out;
}

// For a keyword crossword the name attribute has its letters hidden, and the full title goes along
// only with keepTitle.
std::string NonPuzzle::PageElement(bool keepTitle) const
{
    pugi::xml_document doc;
    pugi::xml_node out = doc.append_child("page");
    out.append_attribute("sizex") = width;
    out.append_attribute("sizey") = height;
    out.append_attribute("name") = (keyword ? HiddenLetters(title) : title).utf8_string().c_str();
    out.append_attribute("author") = author.utf8_string().c_str();
    if (keepTitle) out.append_attribute(kFullName) = title.utf8_string().c_str();
    out.append_attribute("difficult") = difficulty;
    out.append_attribute("usedcolcount") = m_colourCount;
    if (m_colourCount > 1) {
        std::string colours = "0";
        // These are stored colours, not shown ones, in decimal after a leading 0: stored 0 and 204
        // give "0-0-204".
        for (int k = 1; k <= m_colourCount; ++k) colours += "-" + std::to_string(m_table[k]);
        out.append_attribute("usedcolors") = colours.c_str();
    }
    // Colours 12 and 14 are the digits "<" and ">": the writer escapes them.
    std::string cells;
    // Colour 10 comes out as ':', the character after '9'. A puzzle made from clues alone has no
    // picture and writes no cells.
    for (uint8_t c : m_picture) cells += char('0' + c);
    out.append_child(pugi::node_pcdata).set_value(cells.c_str());
    return XmlWriter::Element(out);
}

namespace {

// A text for a quoted value on one line.
std::string OneLine(const wxString& text)
{
    // Parse reads one line per key, so a line break would cut the title short. Changing single
    // bytes suits UTF-8, whose multi-byte characters contain no ASCII bytes.
    std::string s = text.utf8_string();
    for (char& c : s)
        if (c == '"') c = '\'';
        else if (c == '\n' || c == '\r') c = ' ';
    return s;
}

} // namespace

uint32_t NonPuzzle::ShownFor(uint32_t stored)
{
    return Displayed(stored);
}

uint32_t NonPuzzle::ShownColour(int k) const
{
    return Displayed(Colour(k));
}

std::string NonPuzzle::NonText() const
{
    const bool colourful = m_colourCount > 1;
    // Colour k is written as the letter 'a' + k − 1 in colour puzzles.
    auto designator = [&](int colour) { return colourful ? std::string(1, char('a' + colour - 1)) : std::string(); };
    std::string out = "title \"" + OneLine(title) + "\"\n";
    if (!author.empty()) out += "by \"" + OneLine(author) + "\"\n";
    // Written ahead of the clue sections because Parse needs both sizes to count their lines.
    out += "width " + std::to_string(width) + "\nheight " + std::to_string(height) + "\n";
    // Parse takes these for wanted colours, hence the shown form: a stored 0 goes out as 0x202020,
    // and StoredFor turns that back into 0.
    if (colourful)
        for (int k = 1; k <= m_colourCount; ++k) out += "color " + designator(k) + " #" + RgbText::Write(ShownColour(k)) + "\n";
    for (int side = 0; side < 2; ++side) {
        out += side ? "\ncolumns\n" : "\nrows\n";
        for (const PuzzleClues::Line& line : side ? m_clues.columns : m_clues.rows) {
            std::string text;
            for (const PuzzleClues::Block& b : line)
                text += (text.empty() ? "" : ",") + std::to_string(b.length) + designator(b.colour);
            // An empty line goes out as "0", since ClueSection may drop blank ones.
            out += (text.empty() ? "0" : text) + "\n";
        }
    }
    if (HasPicture()) {
        out += "\ngoal \"";
        // The letters match those of the color lines and clues, so all three get the same numbers
        // when read back.
        for (uint8_t c : m_picture) out += c == 0 ? "0" : colourful ? designator(c) : "1";
        out += "\"\n";
    }
    return out;
}
