#include "model/XmlPuzzle.h"
#include "model/NonPuzzle.h"
#include "base/XmlReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace {

wxString Ru(const char* text)
{
    return wxString::FromUTF8(text);
}

std::string Trimmed(const char* text)
{
    std::string s = text;
    const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "f00", "#ff0000" → R + 256 G + 65536 B; false for anything else.
bool Rgb(const std::string& text, uint32_t& out)
{
    std::string hex = text[0] == '#' ? text.substr(1) : text;
    if ((hex.size() != 3 && hex.size() != 6) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    const uint32_t v = uint32_t(std::stoul(hex, nullptr, 16));
    out = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
    return true;
}

struct Colours {
    std::string background = "white";
    std::vector<std::string> names;    // colours 1..n
    std::vector<uint32_t> rgb;
    std::map<std::string, int> index;  // name → 0 (background) or 1..n
    std::map<char, int> byChar;
};

bool ReadColours(const pugi::xml_node& puzzle, Colours& colours, wxString& why)
{
    colours.background = puzzle.attribute("backgroundcolor").as_string("white");
    std::vector<std::pair<std::string, std::pair<char, uint32_t>>> all;
    for (pugi::xml_node c : puzzle.children("color")) {
        uint32_t rgb = 0;
        const std::string name = c.attribute("name").as_string();
        if (name.empty() || !Rgb(Trimmed(c.child_value()), rgb)) {
            why = Ru("цвет без имени или с неверным значением RGB");
            return false;
        }
        all.push_back({name, {c.attribute("char").as_string(" ")[0], rgb}});
    }
    // The format's defaults when a puzzle names them without defining them.
    auto define = [&](const char* name, char ch, uint32_t rgb) {
        if (std::none_of(all.begin(), all.end(), [&](auto& c) { return c.first == name; }))
            all.push_back({name, {ch, rgb}});
    };
    define("white", '.', 0xFFFFFF);
    define("black", 'X', 0x000000);
    for (auto& [name, def] : all) {
        int k = 0;
        if (name != colours.background) {
            if (colours.index.count(name)) continue;
            colours.names.push_back(name);
            colours.rgb.push_back(def.second);
            k = int(colours.names.size());
        }
        colours.index[name] = k;
        if (def.first != ' ') colours.byChar[def.first] = k;
    }
    return true;
}

bool ReadClue(const pugi::xml_node& clue, const Colours& colours, const std::string& defaultColour,
              std::vector<PuzzleClues::Line>& out, wxString& why)
{
    for (pugi::xml_node line : clue.children("line")) {
        PuzzleClues::Line blocks;
        for (pugi::xml_node c : line.children("count")) {
            const std::string text = Trimmed(c.child_value());
            const std::string colour = c.attribute("color").as_string(defaultColour.c_str());
            auto found = colours.index.find(colour);
            if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
                found == colours.index.end() || found->second == 0) {
                why = Ru("неверное число или цвет в подсказке");
                return false;
            }
            const int length = std::stoi(text);
            if (length > 0) blocks.push_back({length, found->second});
        }
        out.push_back(blocks);
    }
    return true;
}

// The goal image: rows between "|" marks; false when it has none or a
// cell that may take several colours ("[ab]").
bool ReadImage(const pugi::xml_node& puzzle, const Colours& colours, int width, int height, std::vector<uint8_t>& out)
{
    for (pugi::xml_node s : puzzle.children("solution")) {
        if (std::strcmp(s.attribute("type").as_string("goal"), "goal") != 0) continue;
        std::string text;
        for (char ch : std::string(s.child("image").child_value()))
            if (!std::isspace(static_cast<unsigned char>(ch))) text += ch;
        if (text.find('[') != std::string::npos) return false;
        out.clear();
        size_t rows = 0;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('|', at);
            const std::string row = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            if (row.empty()) continue;
            if (int(row.size()) != width) return false;
            for (char ch : row) {
                auto found = colours.byChar.find(ch);
                if (found == colours.byChar.end()) return false;
                out.push_back(uint8_t(found->second));
            }
            ++rows;
        }
        return int(rows) == height;
    }
    return false;
}

bool ReadPuzzle(const pugi::xml_node& puzzle, NonPuzzle& p, wxString& why)
{
    const std::string type = puzzle.attribute("type").as_string("grid");
    if (type != "grid") {
        why = Ru("поддерживаются только прямоугольные кроссворды (type=\"grid\")");
        return false;
    }
    Colours colours;
    if (!ReadColours(puzzle, colours, why)) return false;
    const std::string defaultColour = puzzle.attribute("defaultcolor").as_string("black");
    p.title = wxString::FromUTF8(Trimmed(puzzle.child_value("title")));
    p.author = wxString::FromUTF8(Trimmed(puzzle.child_value("author")));
    // The first clue of each side is the puzzle's; its lines give the size.
    PuzzleClues clues;
    bool haveRows = false, haveColumns = false;
    for (pugi::xml_node clue : puzzle.children("clue")) {
        const bool rows = std::strcmp(clue.attribute("type").as_string(), "rows") == 0;
        bool& have = rows ? haveRows : haveColumns;
        if (have) continue;
        have = true;
        if (!ReadClue(clue, colours, defaultColour, rows ? clues.rows : clues.columns, why)) return false;
    }
    if (!haveRows || !haveColumns) {
        why = Ru("нет подсказок для строк или столбцов (<clue type=\"rows|columns\">)");
        return false;
    }
    p.width = clues.width = int(std::min<size_t>(clues.columns.size(), 100000));
    p.height = clues.height = int(std::min<size_t>(clues.rows.size(), 100000));
    if (p.width < 1 || p.height < 1 || p.width > 255 || p.height > 255) {
        why = Ru("размеры должны быть от 1 до 255");
        return false;
    }
    std::vector<uint8_t> image;
    const bool haveImage = ReadImage(puzzle, colours, p.width, p.height, image);
    return NonPuzzle::FromParts(p, colours.rgb, &clues, haveImage ? &image : nullptr, why);
}

} // namespace

bool XmlPuzzle::LooksLikeXml(const std::string& text)
{
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at < text.size() && text[at] == '<';
}

bool XmlPuzzle::Parse(const std::string& text, std::vector<NonPuzzle>& puzzles, wxString& why)
{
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
            why = elements.size() == 1 ? reason : wxString::Format(Ru("кроссворд %zu: "), i + 1) + reason;
            return false;
        }
        puzzles.push_back(std::move(p));
    }
    return true;
}
