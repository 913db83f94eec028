/*
 * Puts a drawn path into the board's list or takes one out, the sign of value choosing which, with
 * Revert doing the opposite of Execute.
 */
#include "model/NGPathCommand.h"
#include "model/NGBoard.h"

#include <algorithm>
#include <pugixml.hpp>

void NGPathCommand::AddPath()
{
    if (!points.empty()) board.paths.push_back(points);
}

void NGPathCommand::RemovePath()
{
    m_removed = false;
    if (points.empty()) return;
    // Where several paths hold this point, the earliest in the list is taken.
    const auto last = points.back();
    auto holds = [&](const CellPath& path) { return std::find(path.begin(), path.end(), last) != path.end(); };
    auto found = std::find_if(board.paths.begin(), board.paths.end(), holds);
    m_removed = found != board.paths.end();
    if (!m_removed) return;
    // The cells are emptied before the erase, which would leave found invalid. Contains skips
    // points off the grid.
    for (auto [x, y] : *found)
        if (board.grid.Contains(x, y)) board.grid.At(x, y) = 0;
    board.paths.erase(found);
}

int8_t NGPathCommand::Execute()
{
    if (value > 0)
        AddPath();
    else
        RemovePath();
    return 0;
}

void NGPathCommand::Revert()
{
    if (value > 0)
        RemovePath();
    else if (m_removed)
        AddPath();
}

void NGPathCommand::WriteXml(pugi::xml_node& parent) const
{
    pugi::xml_node path = parent.append_child("pathcommand");
    path.append_attribute("color") = int(value);
    for (auto [x, y] : points) {
        pugi::xml_node dot = path.append_child("dot");
        dot.append_attribute("x") = x;
        dot.append_attribute("y") = y;
    }
}

