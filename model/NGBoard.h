#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/datetime.h>

namespace pugi { class xml_node; }
class NGBaseCommand;

#include "model/ClueLine.h"
#include "model/EditStep.h"
#include "model/Grid.h"
#include "model/LineSpec.h"

using CellPath = std::vector<std::pair<int, int>>;

// The solving state of one crossword: the user's cells, the clue marks, the
// drawn paths and the undo history. Works in model coordinates.
class NGBoard {
public:
    bool modified = false;
    std::vector<CellPath> paths;
    std::vector<EditStep> undoStack;
    std::vector<EditStep> redoStack;
    std::array<std::vector<ClueLine>, 2> clueSides; // 0: columns, 1: rows
    Grid grid;
    ClueLine emptyLine;
    std::vector<LineSpec> lineSpecs;
    wxDateTime startMoment; // invalid until the first step
    // Grows with every change of cells, marks or paths, so that drawings
    // prepared from the board know when they are stale.
    uint64_t revision = 0;
    // Set when the page is prepared for play; before that the board takes
    // no change and reads no history.
    bool playable = false;

    NGBoard() = default;
    // Steps hold commands bound to the board they were made on: a copy
    // starts with no history of its own.
    NGBoard(const NGBoard& other);
    NGBoard& operator=(const NGBoard& other);

    // Executes a command for (x, y, value) and merges it into the current
    // step: at most one command per cell or clue number.
    void ApplyCell(int x, int y, int8_t value);
    void AppendCommand(std::shared_ptr<NGBaseCommand> command); // never merged
    // Executes a path command (add or remove) and appends it to the step.
    void ApplyPath(const CellPath& points, int8_t colour);
    // Builds (without executing) the command an element of a history
    // describes: "dotcommand" a dot command, any other name a path command;
    // null when it describes none.
    std::shared_ptr<NGBaseCommand> ReadCommand(const pugi::xml_node& element);
    void CommitStep();
    bool Undo();
    bool Redo();
    void EnsureStartMoment();
    const EditStep& CurrentStep() const;

    // A clue line of the model, or the empty line for an index outside.
    const ClueLine& Line(int side, int index) const;
    // The clue number a negative command address names, or null.
    ClueNumber* NumberAt(int x, int y);

private:
    void DropHistory();
    static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

    mutable EditStep m_current;            // may hold null slots until compacted
    std::unordered_map<uint64_t, size_t> m_index; // target -> slot in m_current
    size_t m_live = 0;
};
