/*
 * Turns the text of one page element into an NGPage, refusing XML that fails to parse or has no
 * root, and builds such text for tests.
 */
#include "common/PageXml.h"
#include "model/NGPage.h"

#include "base/XmlReader.h"

bool PageFromXml(const std::string& xml, NGPage& page, int number)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(xml, doc) || !doc.document_element()) return false;
    return page.ReadElement(doc.document_element(), number);
}

std::string PageXml(const std::string& attributes, const std::string& text, const std::string& children)
{
    return "<page " + attributes + ">" + text + children + "</page>";
}
