/*
 * Turns pugixml nodes into strings through a string stream, with the print flags setting the
 * layout, and adds declarations to documents.
 */
#include "base/XmlWriter.h"

#include <sstream>

std::string XmlWriter::Element(const pugi::xml_node& element)
{
    std::ostringstream out;
    element.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    // Raw output ends without a line break, so one is added.
    return out.str() + "\n";
}

std::string XmlWriter::Lines(const pugi::xml_node& node)
{
    std::ostringstream out;
    // Lines break, but the empty indent string leaves nothing before them.
    const unsigned flags = pugi::format_indent;
    if (node.type() == pugi::node_document)
        node.print(out, "", flags);
    else
        node.print(out, "", flags | pugi::format_no_declaration);
    return out.str();
}

void XmlWriter::Declare(pugi::xml_document& doc, const char* encoding)
{
    // Prepended, so it precedes a root already there.
    pugi::xml_node declaration = doc.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    if (encoding) declaration.append_attribute("encoding") = encoding;
}
