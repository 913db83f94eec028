#include "model/IssueWriter.h"
#include "base/Cp1251.h"
#include "model/NGPage.h"
#include "base/RawDeflate.h"
#include "base/XmlReader.h"

namespace {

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

std::string Attr(const char* name, const wxString& value)
{
    return std::string(" ") + name + "=\"" + IssueWriter::Escape(value) + "\"";
}

std::string Attr(const char* name, long value)
{
    return Attr(name, wxString::Format("%ld", value));
}

wxString TwoChars(int v)
{
    return wxString(wxUniChar('0' + (v >> 4 & 15))) + wxUniChar('0' + (v & 15));
}

} // namespace

std::string IssueWriter::Escape(const wxString& text)
{
    std::string out;
    for (char c : std::string(text.utf8_str())) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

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
    data += char(std::min(pageCount, 255));
    data += body;
    return RawDeflate::Deflate(data);
}

std::string IssueWriter::PageElement(const NGPage& page)
{
    std::string out = "<page";
    out += Attr("sizex", page.width) + Attr("sizey", page.height);
    out += Attr("name", page.name) + Attr("author", page.author);
    out += Attr("difficult", page.difficulty) + Attr("usedcolcount", page.colourCount);
    wxString colours;
    for (int k = 0; k <= page.colourCount && k < 16; ++k) colours << (k ? "-" : "") << long(page.colours[k]);
    out += Attr("usedcolors", colours);
    if (page.contestKind) {
        wxString ciphers;
        for (auto [x, y] : page.contestCells) ciphers << TwoChars(x) << TwoChars(y);
        out += Attr("konkurs", page.contestKind) + Attr("ciphers", ciphers) + Attr("letters", page.contestLetters);
    }
    out += Attr("Xa3aPable", page.digitalAllowed ? 1 : 0) + Attr("helpful", page.hintsAllowed ? 1 : 0);
    out += Attr("realtime", page.realTime ? 1 : 0) + Attr("trid", page.trid ? 1 : 0) + ">";
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) out += char('0' + page.solution.At(x, y));
    for (const LineSpec& lineSpec : page.board.lineSpecs) {
        wxString aster;
        for (uint8_t p : lineSpec.hidden) aster << TwoChars(p);
        out += "<line" + Attr("number", lineSpec.number) + Attr("dest", lineSpec.side) + Attr("mixed", lineSpec.mixed);
        out += (aster.empty() ? std::string() : Attr("aster", aster)) + "/>";
    }
    for (const LinkCell& cell : page.linkCells)
        out += "<phil" + Attr("x", cell.x) + Attr("y", cell.y) + Attr("number", cell.number) + "/>";
    return out + "</page>\n";
}

std::string IssueWriter::XmlBody(const std::vector<NGPage>& pages)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>\n";
    for (const NGPage& page : pages) body += PageElement(page);
    return body + "</issue>\n";
}

bool IssueWriter::ReadXmlPages(const std::string& body, std::vector<NGPage>& pages, wxString& why)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(body, doc) || !doc.document_element()) {
        why = wxString::FromUTF8("тело номера не является документом XML");
        return false;
    }
    pages.clear();
    size_t count = 0;
    for (pugi::xml_node child : doc.document_element().children()) count += child.type() == pugi::node_element;
    pages.reserve(count); // pages are copied, not moved, when a vector grows
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        NGPage page;
        if (!page.ReadElement(child, int(pages.size()) + 1)) {
            why = wxString::Format(wxString::FromUTF8("страница %d не соответствует формату"), int(pages.size()) + 1);
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

bool IssueWriter::Record(const NGPage& page, std::string& out, wxString& why)
{
    if (page.colourCount > 11) return why = wxString::FromUTF8("больше 11 цветов"), false;
    if (!page.board.lineSpecs.empty() || !page.linkCells.empty())
        return why = wxString::FromUTF8("особые строки и связки в старом формате не хранятся"), false;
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
    letters.Pad(4 - std::min<size_t>(4, letters.length()), wxUniChar(0x410));
    for (int i = 0; i < 4; ++i) rec += char(letters[i].GetValue() - 0x410);
    uint8_t flags = 0;
    if (page.realTime) flags |= 4;
    else if (!page.digitalAllowed) flags |= 1;
    if (!page.hintsAllowed) flags |= 2;
    if (page.trid) flags |= 16;
    rec += char(flags);
    rec += char(page.width);
    rec += char(page.height);
    const size_t groups = (size_t(page.width) * page.height + 4) / 5;
    Grid covered(page.width, page.height);
    for (int k = 1; k <= page.colourCount; ++k)
        for (size_t j = 0; j < groups; ++j) {
            const int row = int(5 * j / page.width), column = int(5 * j % page.width);
            uint8_t bits = 0;
            for (int i = 0; i < 5 && column + i < page.width; ++i) {
                covered.At(column + i, row) = 1;
                if (page.solution.At(column + i, row) == k) bits |= uint8_t(1 << i);
            }
            rec += char(bits);
        }
    for (int x = 0; x < page.width; ++x)
        for (int y = 0; y < page.height; ++y)
            if (page.solution.At(x, y) > page.colourCount || (page.solution.At(x, y) && !covered.At(x, y)))
                return why = wxString::FromUTF8("рисунок не укладывается в группы старого формата"), false;
    out += rec;
    return true;
}
