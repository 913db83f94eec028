#pragma once
#include <pugixml.hpp>
#include <string>

// Writes XML the program makes (issue bodies, histories, puzzle files, the
// contest form) through pugixml, so that every text and attribute is
// escaped one way. Two layouts, as the files have always had them.
class XmlWriter {
public:
    // One element on one line, no spaces added: "<page a=\"1\">text<line/></page>\n".
    static std::string Element(const pugi::xml_node& element);
    // A node or document with every element on its own line, no indent:
    // "<undo time=\"1\">\n<dotcommand x=\"0\" />\n</undo>\n".
    static std::string Lines(const pugi::xml_node& node);
    // The usual declaration, for a document's first child.
    static void Declare(pugi::xml_document& doc, const char* encoding = "UTF-8");
};
