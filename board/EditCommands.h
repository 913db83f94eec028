#pragma once
#include "model/CommandFactory.h"
#include "model/PlayKit.h"

// The board's edit commands as the model makes them: dot commands for
// cells and clue marks, path commands for drawn paths, and those read back
// from a history. One instance serves every board.
class EditCommands : public CommandFactory {
public:
    static const EditCommands& Instance();
    // What the program plays an issue with: these commands and the solution
    // check's count, in the mode the reader chose.
    static PlayKit Kit(bool digital, bool rotate);

    std::shared_ptr<NGBaseCommand> Dot(NGBoard& board, int x, int y, int8_t value) const override;
    std::shared_ptr<NGBaseCommand> Path(NGBoard& board, const Points& points, int8_t colour) const override;
    // "dotcommand" gives a dot command, any other name a path command.
    std::shared_ptr<NGBaseCommand> Read(const pugi::xml_node& element, NGBoard& board) const override;
};
