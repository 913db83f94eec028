/*
 * Turns pages into the bytes of an issue and reads XML pages back. A body is either XML, where
 * XmlBody joins the elements made by PageElement, or a run of binary records appended by Record.
 * Pack then puts a fixed header before the body and compresses both together. The functions share
 * no state; those that can fail return false and leave the reason in `why`.
 */
#include "model/IssueWriter.h"
#include "base/Cp1251.h"
#include "model/NGPage.h"
#include "base/RawDeflate.h"
#include "base/XmlReader.h"
#include "base/XmlWriter.h"

namespace {

// Low byte first on every platform: 133120 (0x20800) becomes 00 08 02 00.
void Le32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
}

// A fixed text field: Windows-1251, NUL-padded, cut to fit.
void Field(std::string& out, const wxString& text, size_t size)
{
    std::string bytes = Cp1251::Encode(text).substr(0, size);
    bytes.resize(size, '\0');
    out += bytes;
}

void Attr(pugi::xml_node& node, const char* name, const wxString& value)
{
    node.append_attribute(name) = value.utf8_string().c_str();
}

void Attr(pugi::xml_node& node, const char* name, long value)
{
    node.append_attribute(name) = value;
}

// Two digits of base 16, but the digits above 9 are the characters that follow '9' in ASCII, not
// letters: 26 (0x1A) gives "1:". Only the low 8 bits of the value are kept.
wxString TwoChars(int v)
{
    return wxString(wxUniChar('0' + (v >> 4 & 15))) + wxUniChar('0' + (v & 15));
}

} // namespace

// The header takes 128 bytes: four numbers (16), name (64), date (31), zeros (16) and the page
// count (1). Changing a field's size moves everything after it.
std::string IssueWriter::Pack(const IssueHeader& header, const std::string& body, int pageCount)
{
    std::string data;
    Le32(data, header.version);
    Le32(data, header.n1);
    Le32(data, header.n2);
    Le32(data, header.n3);
    Field(data, header.name, 64);
    Field(data, header.date, 31);
    data.append(16, '\0');
    // The count has a single byte, so larger issues are written as 255.
    data += char(std::min(pageCount, 255));
    data += body;
    return RawDeflate::Deflate(data);
}

std::string IssueWriter::PageElement(const NGPage& page)
{
    pugi::xml_document doc;
    pugi::xml_node out = doc.append_child("page");
    Attr(out, "sizex", page.width);
    Attr(out, "sizey", page.height);
    Attr(out, "name", page.name);
    Attr(out, "author", page.author);
    Attr(out, "difficult", page.difficulty);
    Attr(out, "usedcolcount", page.colourCount);
    wxString colours;
    // Entry 0 is written besides the counted colours, so colourCount 2 gives three values joined
    // by "-". The list stops at 16 entries.
    for (int k = 0; k <= page.colourCount && k < 16; ++k) colours << (k ? "-" : "") << long(page.colours[k]);
    Attr(out, "usedcolors", colours);
    if (page.contestKind) {
        wxString ciphers;
        // Four characters a cell, x before y: (3, 18) becomes "0312".
        for (auto [x, y] : page.contestCells) ciphers << TwoChars(x) << TwoChars(y);
        Attr(out, "konkurs", page.contestKind);
        Attr(out, "ciphers", ciphers);
        Attr(out, "letters", page.contestLetters);
    }
    Attr(out, "Xa3aPable", page.digitalAllowed ? 1 : 0);
    Attr(out, "helpful", page.hintsAllowed ? 1 : 0);
    Attr(out, "realtime", page.realTime ? 1 : 0);
    Attr(out, "trid", page.trid ? 1 : 0);
    std::string cells;
    // The text goes row by row, although Grid stores columns, so the loops must keep y outside.
    // Colours above 9 run on in ASCII: 11 is ';'.
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) cells += char('0' + page.solution.At(x, y));
    out.append_child(pugi::node_pcdata).set_value(cells.c_str());
    for (const LineSpec& lineSpec : page.board.lineSpecs) {
        pugi::xml_node line = out.append_child("line");
        Attr(line, "number", lineSpec.number);
        Attr(line, "dest", lineSpec.side);
        Attr(line, "mixed", lineSpec.mixed);
        wxString aster;
        for (uint8_t p : lineSpec.hidden) aster << TwoChars(p);
        if (!aster.empty()) Attr(line, "aster", aster);
    }
    for (const LinkCell& cell : page.linkCells) {
        pugi::xml_node phil = out.append_child("phil");
        Attr(phil, "x", cell.x);
        Attr(phil, "y", cell.y);
        Attr(phil, "number", cell.number);
    }
    return XmlWriter::Element(out);
}

std::string IssueWriter::XmlBody(const std::vector<NGPage>& pages)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n";
    for (const NGPage& page : pages) body += PageElement(page);
    return body + "</issue>\n";
}

// When parsing fails, `pages` keeps its old content; the other overload clears it first.
bool IssueWriter::ReadXmlPages(const std::string& body, std::vector<NGPage>& pages, wxString& why)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(body, doc) || !doc.document_element()) {
        why = wxString::FromUTF8("тело номера не является документом XML");
        return false;
    }
    return ReadXmlPages(doc, pages, why);
}

bool IssueWriter::ReadXmlPages(const pugi::xml_document& doc, std::vector<NGPage>& pages, wxString& why)
{
    pages.clear();
    size_t count = 0;
    // Text and comments between the pages are not counted here and are skipped below, so they do
    // not shift the page numbers.
    for (pugi::xml_node child : doc.document_element().children()) count += child.type() == pugi::node_element;
    pages.reserve(count); // pages are copied, not moved, when a vector grows
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        NGPage page;
        // Pages are numbered from 1. On failure the pages read before this one stay in the vector.
        if (!page.ReadElement(child, int(pages.size()) + 1)) {
            why = wxString::Format(wxString::FromUTF8("страница %d не соответствует формату"), int(pages.size()) + 1);
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

// The record is built in `rec` and appended only after the last check, so a refused page leaves
// `out` as it was.
bool IssueWriter::Record(const NGPage& page, std::string& out, wxString& why)
{
    // The palette below has 12 slots, entry 0 and at most 11 colours.
    if (page.colourCount > 11) return why = wxString::FromUTF8("больше 11 цветов"), false;
    if (!page.board.lineSpecs.empty() || !page.linkCells.empty())
        return why = wxString::FromUTF8("особые строки и связки в старом формате не хранятся"), false;
    // Each letter is stored in one byte as its distance from U+0410, so the distance may not
    // exceed 255.
    for (wxUniChar c : page.contestLetters)
        if (c.GetValue() < 0x410 || c.GetValue() > 0x410 + 255)
            return why = wxString::FromUTF8("буква конкурса вне кириллицы"), false;
    std::string rec;
    rec += char(page.difficulty);
    Field(rec, page.name, 32);
    Field(rec, page.author, 128);
    rec += char(page.colourCount);
    for (int k = 0; k < 12; ++k) Le32(rec, page.colours[k]);
    rec += char(page.contestKind);
    for (auto [x, y] : page.contestCells) rec += char(x), rec += char(y);
    wxString letters = page.contestLetters;
    // Short texts are filled up to four letters with U+0410, which is stored as 0; of longer ones
    // only the first four are written. The min keeps the unsigned subtraction from wrapping.
    letters.Pad(4 - std::min<size_t>(4, letters.length()), wxUniChar(0x410));
    for (int i = 0; i < 4; ++i) rec += char(letters[i].GetValue() - 0x410);
    uint8_t flags = 0;
    // Bit 1 is written only when realTime is off, so a real-time page does not record
    // digitalAllowed. Without real time, digital and hints, but with trid, the byte is 1 + 2 + 16
    // = 19.
    if (page.realTime) flags |= 4;
    else if (!page.digitalAllowed) flags |= 1;
    if (!page.hintsAllowed) flags |= 2;
    if (page.trid) flags |= 16;
    rec += char(flags);
    rec += char(page.width);
    rec += char(page.height);
    // One group for every five cells, rounded up: 12 by 3 is 36 cells, so 8 groups. The whole set
    // is repeated for each colour.
    const size_t groups = (size_t(page.width) * page.height + 4) / 5;
    Grid covered(page.width, page.height);
    for (int k = 1; k <= page.colourCount; ++k)
        for (size_t j = 0; j < groups; ++j) {
            // Group j starts at cell 5 * j counted along the rows, but ends at the row's edge. At
            // width 12, group 2 covers only columns 10 and 11 of row 0, and group 3 starts at
            // column 3 of row 1, leaving columns 0 to 2 uncovered.
            const int row = int(5 * j / page.width), column = int(5 * j % page.width);
            uint8_t bits = 0;
            for (int i = 0; i < 5 && column + i < page.width; ++i) {
                covered.At(column + i, row) = 1;
                // Bit 0 is the leftmost cell: colour k in the second and fourth cells gives 2 + 8
                // = 10.
                if (page.solution.At(column + i, row) == k) bits |= uint8_t(1 << i);
            }
            rec += char(bits);
        }
    // A painted cell that no group reaches, or a colour beyond the count, would be lost silently,
    // so the page is refused. Empty uncovered cells do no harm.
    for (int x = 0; x < page.width; ++x)
        for (int y = 0; y < page.height; ++y)
            if (page.solution.At(x, y) > page.colourCount || (page.solution.At(x, y) && !covered.At(x, y)))
                return why = wxString::FromUTF8("рисунок не укладывается в группы старого формата"), false;
    out += rec;
    return true;
}
