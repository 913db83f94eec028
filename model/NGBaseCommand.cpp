/*
 * Gets a command's text by letting WriteXml fill an empty document.
 */
#include "model/NGBaseCommand.h"
#include "base/XmlWriter.h"

std::string NGBaseCommand::Xml() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc;
    WriteXml(root);
    return XmlWriter::Lines(doc);
}
