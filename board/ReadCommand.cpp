/*
 * Turns one XML element into a command on the board. A "dotcommand" element becomes a dot command;
 * an element of any other name is read as a path whose points are its child elements in document
 * order. The result is null for a path without points, so callers have to test it.
 */
#include <cstring>
#include <pugixml.hpp>

#include "board/NGDotCommand.h"
#include "board/NGPathCommand.h"
#include "base/TextNumber.h"

namespace {

// pugixml gives an empty string for a missing attribute, so the parser never receives a null
// pointer.
int32_t Attr(const pugi::xml_node& node, const char* name)
{
    return int32_t(TextNumber::LeadingSigned(node.attribute(name).value()));
}

} // namespace

std::shared_ptr<NGBaseCommand> ReadCommand(const pugi::xml_node& element, NGBoard& board)
{
    if (std::strcmp(element.name(), "dotcommand") == 0)
        return std::make_shared<NGDotCommand>(board, Attr(element, "x"), Attr(element, "y"),
                                              int8_t(Attr(element, "color")), int8_t(Attr(element, "back")));
    NGPathCommand::Points points;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) points.emplace_back(Attr(child, "x"), Attr(child, "y"));
    if (points.empty()) return nullptr; // a path without cells would never go away again
    return std::make_shared<NGPathCommand>(board, std::move(points), int8_t(Attr(element, "color")));
}
