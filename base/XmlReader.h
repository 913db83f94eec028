#pragma once
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reads XML from outside (issue bodies, histories, site answers) in time
// linear in its size and memory bounded by a small multiple of it: a
// document that needs more is refused like a malformed one.
class XmlReader {
public:
    // Memory the parsed tree may take: a multiple of the text plus a floor.
    static constexpr size_t kBytesPerByte = 8;
    static constexpr size_t kFloor = size_t(4) << 20;

    // The document keeps its own copy of the text. The encoding comes from
    // a byte-order mark or the declaration; windows-1251 is turned into
    // UTF-8 first, anything undeclared is UTF-8. A failure leaves `doc`
    // without a root.
    static bool Parse(std::string_view bytes, pugi::xml_document& doc);
    // The same, telling a document too large for the memory budget, or
    // with more elements and attributes (`maxMarkup`) than its kind can
    // have, from a malformed one. The count is made before parsing.
    enum class Outcome { Ok, Malformed, TooLarge };
    static Outcome Read(std::string_view bytes, pugi::xml_document& doc, size_t maxMarkup = SIZE_MAX);
    static size_t MarkupCount(std::string_view text);

    // The encoding named in an XML declaration at the start of `bytes`, in
    // lower case; empty when there is none.
    static std::string DeclaredEncoding(std::string_view bytes);
};
