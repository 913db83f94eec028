#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pugi { class xml_node; }
class NGBaseCommand;
class NGBoard;

// How the model makes the edit commands it keeps. The commands are the
// board's (board/EditCommands); the model sees only their interface, and
// whoever prepares a page for play gives it this factory.
class CommandFactory {
public:
    using Points = std::vector<std::pair<int, int>>;
    virtual ~CommandFactory() = default;
    // Sets a cell, or a clue number's mark (negative coordinates).
    virtual std::shared_ptr<NGBaseCommand> Dot(NGBoard& board, int x, int y, int8_t value) const = 0;
    // Adds a drawn path (colour above 0) or removes the one holding the last point.
    virtual std::shared_ptr<NGBaseCommand> Path(NGBoard& board, const Points& points, int8_t colour) const = 0;
    // Builds (without executing) the command an element of a history
    // describes; null when it describes none.
    virtual std::shared_ptr<NGBaseCommand> Read(const pugi::xml_node& element, NGBoard& board) const = 0;
};
