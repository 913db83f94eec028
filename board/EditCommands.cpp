/*
 * Makes dot and path commands for a board, either from the values of a move in play or from the
 * XML elements of a saved history. Kit passes the one shared instance on as a pointer, beside the
 * function that counts solved cells and the chosen mode.
 */
#include "board/EditCommands.h"
#include "board/NGDotCommand.h"

#include <cstring>
#include <pugixml.hpp>

#include "board/NGPathCommand.h"
#include "base/TextNumber.h"
#include "solver/SolutionCheck.h"

namespace {

int32_t Attr(const pugi::xml_node& node, const char* name)
{
    // pugixml gives an empty text for a missing attribute, not a null pointer, so the parser still
    // gets a string to read.
    return int32_t(TextNumber::LeadingSigned(node.attribute(name).value()));
}

} // namespace

const EditCommands& EditCommands::Instance()
{
    static const EditCommands commands;
    return commands;
}

PlayKit EditCommands::Kit(bool digital, bool rotate)
{
    PlayKit kit;
    kit.commands = &Instance();
    kit.digital = digital;
    kit.rotate = rotate;
    kit.countSolved = &SolutionCheck::SolvedCount;
    return kit;
}

std::shared_ptr<NGBaseCommand> EditCommands::Dot(NGBoard& board, int x, int y, int8_t value) const
{
    return std::make_shared<NGDotCommand>(board, x, y, value);
}

std::shared_ptr<NGBaseCommand> EditCommands::Path(NGBoard& board, const Points& points, int8_t colour) const
{
    return std::make_shared<NGPathCommand>(board, points, colour);
}

std::shared_ptr<NGBaseCommand> EditCommands::Read(const pugi::xml_node& element, NGBoard& board) const
{
    if (std::strcmp(element.name(), "dotcommand") == 0)
        return std::make_shared<NGDotCommand>(board, Attr(element, "x"), Attr(element, "y"),
                                              int8_t(Attr(element, "color")), int8_t(Attr(element, "back")));
    NGPathCommand::Points points;
    // Text and comments between the cells are passed over; the order of the elements becomes the
    // order of the path, whatever their names.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) points.emplace_back(Attr(child, "x"), Attr(child, "y"));
    if (points.empty()) return nullptr; // a path without cells would never go away again
    return std::make_shared<NGPathCommand>(board, std::move(points), int8_t(Attr(element, "color")));
}
