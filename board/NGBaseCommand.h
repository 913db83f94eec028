#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pugi { class xml_node; }
class NGBoard;

// An undoable change of a board: executed when made, reverted by undo,
// executed again by redo, and kept in the progress history as XML.
class NGBaseCommand {
public:
    NGBaseCommand(NGBoard& board, int8_t value) : board(board), value(value) {}
    virtual ~NGBaseCommand() = default;

    virtual void Revert() = 0;
    virtual int8_t Execute() = 0; // returns the target's previous value
    virtual bool IsNoChange() const { return false; }
    virtual bool IsEmpty() const { return false; }
    virtual void WriteXml(std::string& out) const = 0; // appends the fragment

    NGBoard& board;
    int8_t value;
};

// Builds (without executing) the command an XML element describes:
// "dotcommand" gives a dot command, any other name a path command.
std::shared_ptr<NGBaseCommand> ReadCommand(const pugi::xml_node& element, NGBoard& board);
