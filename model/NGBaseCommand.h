#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pugi { class xml_node; }
class NGBoard;

// An undoable change of a board: executed when made, reverted by undo,
// executed again by redo, and kept in the progress history as XML. The
// board keeps its history through this interface (NGDotCommand,
// NGPathCommand).
class NGBaseCommand {
public:
    NGBaseCommand(NGBoard& board, int8_t value) : board(board), value(value) {}
    virtual ~NGBaseCommand() = default;

    virtual void Revert() = 0;
    virtual int8_t Execute() = 0; // returns the target's previous value
    virtual bool IsNoChange() const { return false; }
    virtual bool IsEmpty() const { return false; }
    // Appends the command's element of the history to `parent`.
    virtual void WriteXml(pugi::xml_node& parent) const = 0;
    // The element alone, as the history has it.
    std::string Xml() const;
    // The cell or clue number the command sets, for commands that set one.
    virtual bool Cell(int& x, int& y) const
    {
        (void)x, (void)y;
        return false;
    }

    NGBoard& board;
    int8_t value;
};

