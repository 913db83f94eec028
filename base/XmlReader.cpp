/*
 * Parses XML into a pugixml tree under two limits: a count of markup characters taken beforehand,
 * and a per-thread memory budget kept by the allocation functions installed in pugixml. Read
 * converts windows-1251 text to UTF-8 when the declaration names it, then parses inside a
 * BudgetScope; an allocation refused there ends the parse as TooLarge.
 */
#include "base/XmlReader.h"
#include "base/Cp1251.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The tree's memory is counted per thread while a parse is under way.
struct Budget {
    size_t used = 0;
    size_t limit = 0; // 0: no parse under way, nothing refused
};
thread_local Budget t_budget;

// Room before each block for its size, wide enough to keep the address handed out as aligned as
// malloc's.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size)
{
    // Subtracting avoids a sum that could wrap, and the first test keeps the subtraction from
    // going below zero. With limit 100 and 60 used, 40 more pass and 41 do not.
    if (t_budget.limit != 0 && (size > t_budget.limit || t_budget.used > t_budget.limit - size)) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    t_budget.used += size;
    return block + kHeader;
}

void Deallocate(void* p)
{
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    size_t size;
    std::memcpy(&size, block, sizeof size);
    t_budget.used -= std::min(size, t_budget.used); // freed on another thread: never below zero
    std::free(block);
}

// Set during static initialization: a block from another allocator would have no header for
// Deallocate to step back to.
const bool t_installed = [] {
    pugi::set_memory_management_functions(Allocate, Deallocate);
    return true;
}();

class BudgetScope {
public:
    explicit BudgetScope(size_t textSize) : m_saved(t_budget.limit)
    {
        // Capped before multiplying, so a huge text cannot wrap round to a small budget.
        const size_t multiple = textSize > SIZE_MAX / XmlReader::kBytesPerByte / 2
                                    ? SIZE_MAX / 2
                                    : textSize * XmlReader::kBytesPerByte;
        // Counted from what is already in use, so trees still alive on this thread do not eat into
        // this parse's share.
        t_budget.limit = t_budget.used + multiple + XmlReader::kFloor;
    }
    // Only the limit goes back; the finished tree stays counted until its blocks are freed.
    ~BudgetScope() { t_budget.limit = m_saved; }

private:
    size_t m_saved;
};

std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string XmlReader::DeclaredEncoding(std::string_view bytes)
{
    const size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (bytes.substr(start, 5) != "<?xml") return {};
    const size_t end = bytes.substr(0, start + 200).find("?>", start); // a declaration is short
    if (end == std::string::npos) return {};
    const std::string decl(bytes.substr(start, end - start));
    const size_t at = decl.find("encoding");
    if (at == std::string::npos) return {};
    size_t q = decl.find_first_of("\"'", at);
    if (q == std::string::npos) return {};
    // The quote that opened the value must close it, so both encoding="cp1251" and
    // encoding='cp1251' give cp1251.
    const size_t close = decl.find(decl[q], q + 1);
    if (close == std::string::npos) return {};
    return Lower(decl.substr(q + 1, close - q - 1));
}

// An estimate from above, made without parsing: end tags and '=' inside text count too, so <a
// b="1"></a> gives 3.
size_t XmlReader::MarkupCount(std::string_view text)
{
    // Elements and attributes: each start tag has a '<', each attribute an '='.
    return size_t(std::count(text.begin(), text.end(), '<') + std::count(text.begin(), text.end(), '='));
}

XmlReader::Outcome XmlReader::Read(std::string_view bytes, pugi::xml_document& doc, size_t maxMarkup)
{
    (void)t_installed;
    // Done before the budget is set, so the old tree's memory is no longer in the count it starts
    // from.
    doc.reset();
    if (MarkupCount(bytes) > maxMarkup) return Outcome::TooLarge;
    const std::string declared = DeclaredEncoding(bytes);
    const bool cp1251 = declared == "windows-1251" || declared == "cp1251";
    const std::string converted = cp1251 ? Cp1251::ToUtf8(std::string(bytes)) : std::string();
    const std::string_view text = cp1251 ? std::string_view(converted) : bytes;
    BudgetScope budget(text.size());
    // Converted text still carries its old declaration, so its encoding is stated instead of
    // detected.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                          cp1251 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (result) return Outcome::Ok;
    // pugixml keeps what it built before an error; the caller gets an empty document instead of
    // half a tree.
    doc.reset();
    return result.status == pugi::status_out_of_memory ? Outcome::TooLarge : Outcome::Malformed;
}

bool XmlReader::Parse(std::string_view bytes, pugi::xml_document& doc)
{
    return Read(bytes, doc) == Outcome::Ok;
}
