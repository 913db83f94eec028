/*
 * Applies one change to a grid cell or clue mark and takes it back. Execute keeps the old value in
 * previous, which Revert restores and WriteXml stores as "back".
 */
#include "model/NGDotCommand.h"
#include "model/NGBoard.h"

#include <pugixml.hpp>

int8_t NGDotCommand::Execute()
{
    // What it finds is what undo puts back.
    if (x >= 0 && y >= 0) {
        if (!board.grid.Contains(x, y)) return previous = value; // outside the grid: no change
        int8_t& cell = board.grid.At(x, y);
        previous = cell;
        cell = value;
        return previous;
    }
    ClueNumber* number = board.NumberAt(x, y);
    previous = number ? int8_t(number->marked) : 0;
    // A toggle is resolved once and stored in value: on an unmarked number -1 becomes 1, so
    // executing the command again sets the mark and doesn't flip it back.
    if (value < 0) value = (previous == 0) ? 1 : 0;
    if (number) number->marked = value != 0 ? 1 : 0;
    return previous;
}

void NGDotCommand::Revert()
{
    if (x >= 0 && y >= 0) {
        if (board.grid.Contains(x, y)) board.grid.At(x, y) = previous;
        return;
    }
    if (ClueNumber* number = board.NumberAt(x, y)) number->marked = uint8_t(previous);
}

void NGDotCommand::WriteXml(pugi::xml_node& parent) const
{
    pugi::xml_node dot = parent.append_child("dotcommand");
    dot.append_attribute("x") = x;
    dot.append_attribute("y") = y;
    dot.append_attribute("color") = int(value);
    dot.append_attribute("back") = int(previous);
}
