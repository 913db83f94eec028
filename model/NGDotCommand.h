#pragma once
#include "model/NGBaseCommand.h"

// Sets a board cell, or a clue number's mark when one coordinate is
// negative (a negative value toggles the mark, resolved on execution).
class NGDotCommand : public NGBaseCommand {
public:
    NGDotCommand(NGBoard& board, int x, int y, int8_t value, int8_t previous = 0)
        : NGBaseCommand(board, value), x(x), y(y), previous(previous) {}

    void Revert() override;
    int8_t Execute() override;
    bool IsNoChange() const override { return value == previous; }
    bool IsEmpty() const override { return value == previous; }
    void WriteXml(pugi::xml_node& parent) const override;
    bool Cell(int& cx, int& cy) const override
    {
        cx = x, cy = y;
        return true;
    }
    void SetPrevious(int8_t p) { previous = p; }

    int x;
    int y;
    int8_t previous;
};
