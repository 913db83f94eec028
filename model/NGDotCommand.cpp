#include "model/NGDotCommand.h"
#include "model/NGBoard.h"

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

void NGDotCommand::WriteXml(std::string& out) const
{
    out += "<dotcommand x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" color=\"" +
           std::to_string(int(value)) + "\" back=\"" + std::to_string(int(previous)) + "\" />\n";
}
