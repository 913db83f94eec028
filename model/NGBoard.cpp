/*
 * Applies edits to a board and keeps their history. An edit executes at once and gathers in
 * m_current until CommitStep closes it as one step on the undo stack; Undo and Redo then move
 * whole steps between the two stacks. Within the open step, m_index maps a cell to its command's
 * position so that repeated edits of a cell merge. A merged command that cancels out leaves a null
 * slot, and m_live counts the slots still in use. Edits, undo and redo raise `revision`, by which
 * drawings can tell they are stale.
 */
#include "model/NGBoard.h"
#include "model/NGDotCommand.h"
#include "model/NGPathCommand.h"
#include "base/TextNumber.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

// The history is left out on purpose: commands hold a reference to their board, so copied ones
// would change the original.
NGBoard::NGBoard(const NGBoard& other)
    : modified(other.modified), paths(other.paths), clueSides(other.clueSides), grid(other.grid),
      emptyLine(other.emptyLine), lineSpecs(other.lineSpecs), startMoment(other.startMoment),
      revision(other.revision), playable(other.playable)
{
}

// Takes the content but not the history, whose commands were made for the old content. The new
// revision exceeds both: 5 and 9 give 10.
NGBoard& NGBoard::operator=(const NGBoard& other)
{
    if (this == &other) return *this;
    modified = other.modified;
    paths = other.paths;
    clueSides = other.clueSides;
    grid = other.grid;
    emptyLine = other.emptyLine;
    lineSpecs = other.lineSpecs;
    startMoment = other.startMoment;
    playable = other.playable;
    // Changed as a whole: drawings of either board are stale for it.
    revision = std::max(revision, other.revision) + 1;
    DropHistory();
    return *this;
}

// These members describe one another and must be reset together: m_index holds positions in
// m_current, and m_live counts its commands.
void NGBoard::DropHistory()
{
    undoStack.clear();
    redoStack.clear();
    m_current = {};
    m_index.clear();
    m_live = 0;
}

// A side or index out of range gives the empty line, so callers need no check of their own.
const ClueLine& NGBoard::Line(int side, int index) const
{
    if (side < 0 || side > 1 || index < 0 || size_t(index) >= clueSides[side].size()) return emptyLine;
    return clueSides[side][index];
}

// One negative coordinate picks a clue number, and ~ turns -1, -2, -3 into 0, 1, 2: (-3, 4) is
// element 2 of row 4. Two negative or two non-negative coordinates give null, as does a number the
// line does not have.
ClueNumber* NGBoard::NumberAt(int x, int y)
{
    int side, line, index;
    if (x < 0 && y >= 0) {
        side = 1, line = y, index = ~x;
    } else if (x >= 0 && y < 0) {
        side = 0, line = x, index = ~y;
    } else {
        return nullptr;
    }
    if (size_t(line) >= clueSides[side].size()) return nullptr;
    auto& numbers = clueSides[side][line].numbers;
    return size_t(index) < numbers.size() ? &numbers[index] : nullptr;
}

void NGBoard::ApplyCell(int x, int y, int8_t value)
{
    if (!playable) return;
    auto command = std::make_shared<NGDotCommand>(*this, x, y, value);
    command->Execute();
    if (command->IsNoChange()) return;
    ++revision;
    const uint64_t key = Key(x, y);
    auto found = m_index.find(key);
    // The first change of this cell in the open step gets a slot of its own.
    if (found == m_index.end()) {
        m_index.emplace(key, m_current.commands.size());
        m_current.commands.push_back(std::move(command));
        ++m_live;
        return;
    }
    auto& slot = m_current.commands[found->second];
    NGBaseCommand* earlier = slot.get();
    // A later change only gives the earlier command the new value, so painting 1 and then 2 leaves
    // one command that sets 2.
    earlier->value = command->value;
    if (earlier->IsNoChange()) {
        // The slot is emptied, not erased, because erasing would shift the positions m_index holds
        // for the commands after it.
        slot.reset();
        m_index.erase(found);
        --m_live;
    }
}

void NGBoard::ApplyPath(const CellPath& points, int8_t colour)
{
    if (!playable) return;
    auto command = std::make_shared<NGPathCommand>(*this, points, colour);
    command->Execute();
    AppendCommand(std::move(command));
}

// Expects a command that has already been executed. It is not entered in m_index, so it never
// merges.
void NGBoard::AppendCommand(std::shared_ptr<NGBaseCommand> command)
{
    ++revision;
    m_current.commands.push_back(std::move(command));
    ++m_live;
}

// The size differs from m_live just when there are null slots. They are squeezed out here, despite
// the const, and the index is rebuilt because positions moved; commands without a cell stay out of
// it.
const EditStep& NGBoard::CurrentStep() const
{
    auto& cmds = m_current.commands;
    if (cmds.size() != m_live) {
        cmds.erase(std::remove(cmds.begin(), cmds.end(), nullptr), cmds.end());
        auto* self = const_cast<NGBoard*>(this);
        self->m_index.clear();
        int x, y;
        for (size_t i = 0; i < cmds.size(); ++i)
            if (cmds[i]->Cell(x, y)) self->m_index[Key(x, y)] = i;
    }
    return m_current;
}

void NGBoard::EnsureStartMoment()
{
    if (startMoment.IsValid()) return;
    uint32_t elapsed = 0;
    // Finds the latest step's time. Undo takes the newest step first, so that one lies at the
    // front of the redo stack; only without redo is it the last undo step. If it closed at 60000
    // ms, the start is set one minute before now.
    if (!redoStack.empty())
        elapsed = redoStack.front().elapsed;
    else if (!undoStack.empty())
        elapsed = undoStack.back().elapsed;
    startMoment = wxDateTime::UNow() - wxTimeSpan::Milliseconds(elapsed);
}

void NGBoard::CommitStep()
{
    modified = true;
    EnsureStartMoment();
    // Nothing was changed or everything cancelled out: no step is added and the redo stack
    // survives.
    if (m_live == 0) {
        m_current.commands.clear();
        m_index.clear();
        return;
    }
    // Called for its clean-up, since Undo and Redo call through every pointer in a step without
    // testing for null.
    CurrentStep();
    EditStep step = std::move(m_current);
    step.elapsed = uint32_t((wxDateTime::UNow() - startMoment).GetMilliseconds().GetValue());
    m_current = {};
    m_index.clear();
    m_live = 0;
    undoStack.push_back(std::move(step));
    // The undone steps no longer follow from the board's new state.
    redoStack.clear();
}

// Works on closed steps; edits still in m_current stay there.
bool NGBoard::Undo()
{
    if (undoStack.empty()) return false;
    modified = true;
    ++revision;
    EditStep step = std::move(undoStack.back());
    undoStack.pop_back();
    for (auto& command : step.commands) command->Revert();
    redoStack.push_back(std::move(step));
    return true;
}

bool NGBoard::Redo()
{
    if (redoStack.empty()) return false;
    modified = true;
    ++revision;
    EditStep step = std::move(redoStack.back());
    redoStack.pop_back();
    for (auto& command : step.commands) command->Execute();
    undoStack.push_back(std::move(step));
    return true;
}

// The command is bound to this board but neither executed nor added to a step here. Any element
// not named "dotcommand" is read as a path, with its child elements as the points.
std::shared_ptr<NGBaseCommand> NGBoard::ReadCommand(const pugi::xml_node& element)
{
    auto number = [](const pugi::xml_node& node, const char* name) {
        return int32_t(TextNumber::LeadingSigned(node.attribute(name).value()));
    };
    if (std::strcmp(element.name(), "dotcommand") == 0)
        return std::make_shared<NGDotCommand>(*this, number(element, "x"), number(element, "y"),
                                              int8_t(number(element, "color")), int8_t(number(element, "back")));
    CellPath points;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) points.emplace_back(number(child, "x"), number(child, "y"));
    if (points.empty()) return nullptr; // a path without cells would never go away again
    return std::make_shared<NGPathCommand>(*this, std::move(points), int8_t(number(element, "color")));
}
