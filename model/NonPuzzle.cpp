#include "model/NonPuzzle.h"
#include "model/IssueWriter.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Colours for designators the file uses without declaring them.
constexpr uint32_t kPalette[] = {0x000000, 0x0000CC, 0x00A000, 0xCC0000, 0x00C0E0, 0x800080, 0x808000,
                                 0x008080, 0x606060, 0x4080FF, 0xFF8040, 0x80FF80, 0xFF80C0, 0x80C0FF, 0x404080};

std::string Unquote(const std::string& value)
{
    size_t a = value.find('"'), b = value.rfind('"');
    std::string s = (a != std::string::npos && b > a) ? value.substr(a + 1, b - a - 1) : value;
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&copy;", "\xC2\xA9"}, {"&amp;", "&"}};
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
        int stored = d >= 224 ? std::min(d + 16, 255) : std::max(d - 32, 0);
        if (d >= 224 && d + 16 > 255) stored = 223; // shows as 255
        out |= uint32_t(stored) << shift;
    }
    return out;
}

} // namespace

bool NonPuzzle::Parse(const std::string& text, NonPuzzle& puzzle, wxString& why)
{
    NonPuzzle p;
    std::istringstream in(text);
    std::vector<char> order; // designators in order of declaration, then of use
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "width") p.width = int(std::min<int64_t>(TextNumber::LeadingSigned(value.c_str()), 100000));
        else if (key == "height") p.height = int(std::min<int64_t>(TextNumber::LeadingSigned(value.c_str()), 100000));
        else if (key == "title") p.title = wxString::FromUTF8(Unquote(value));
        else if (key == "by") p.author = wxString::FromUTF8(Unquote(value));
        else if (key == "goal") p.goal = Unquote(value);
        else if (key == "color" && value.size() >= 3 && value[1] == ' ') {
            const std::string hex = value.substr(value.find('#') == std::string::npos ? 2 : value.find('#') + 1);
            const uint32_t v = uint32_t(std::stoul("0" + hex.substr(0, 6), nullptr, 16));
            p.colours[value[0]] = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
            order.push_back(value[0]);
        }
    }
    if (p.width < 1 || p.height < 1 || p.width > 255 || p.height > 255) {
        why = wxString::FromUTF8("размеры должны быть от 1 до 255");
        return false;
    }
    if (p.goal.empty()) {
        why = wxString::FromUTF8("нет решения (goal): такой кроссворд не может стать страницей номера");
        return false;
    }
    const size_t cells = size_t(p.width) * p.height;
    if (p.goal.size() < cells) {
        why = wxString::FromUTF8("решение (goal) короче, чем width × height");
        return false;
    }
    for (size_t i = 0; i < cells; ++i) {
        const char c = p.goal[i];
        if (c != '0' && std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    }
    // A designator declared white serves as background in some files.
    std::erase_if(order, [&](char c) { return p.colours.count(c) && p.colours[c] == 0xFFFFFF; });
    if (order.size() > 15) {
        why = wxString::FromUTF8("больше 15 цветов");
        return false;
    }
    const bool black = order.size() <= 1 && (order.empty() || !p.colours.count(order[0]) || p.colours[order[0]] == 0);
    p.m_colourCount = black ? 1 : int(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        auto found = p.colours.find(order[k]);
        p.m_table[k + 1] = StoredFor(found != p.colours.end() ? found->second : kPalette[k]);
    }
    p.m_cells.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        auto at = std::find(order.begin(), order.end(), p.goal[i]);
        p.m_cells[i] = char('0' + (at == order.end() ? 0 : 1 + (at - order.begin())));
    }
    if (p.title.empty()) p.title = wxString::FromUTF8("Без названия");
    puzzle = std::move(p);
    return true;
}

wxString NonPuzzle::HiddenLetters(const wxString& name)
{
    wxString out = name;
    int letters = 0, hidden = 0;
    size_t only = wxString::npos;
    // Letters whatever the locale: Latin and Cyrillic.
    auto letter = [](wxUniChar ch) {
        const uint32_t c = ch.GetValue();
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
               (c >= 0x400 && c <= 0x4FF);
    };
    for (size_t i = 0; i < out.length(); ++i) {
        if (!letter(out[i])) continue;
        if (letters++ == 0) only = i;
        if (letters % 2 == 0) {
            out[i] = wxUniChar(0x0402);
            ++hidden;
        }
    }
    if (hidden == 0 && only != wxString::npos) out[only] = wxUniChar(0x0402);
    return out;
}

std::string NonPuzzle::PageElement() const
{
    std::string out = "<page sizex=\"" + std::to_string(width) + "\" sizey=\"" + std::to_string(height) + "\"";
    out += " name=\"" + IssueWriter::Escape(HiddenLetters(title)) + "\" author=\"" + IssueWriter::Escape(author) + "\"";
    out += " usedcolcount=\"" + std::to_string(m_colourCount) + "\"";
    if (m_colourCount > 1) {
        out += " usedcolors=\"0";
        for (int k = 1; k <= m_colourCount; ++k) out += "-" + std::to_string(m_table[k]);
        out += "\"";
    }
    return out + ">" + m_cells + "</page>\n";
}
