#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class NGBaseCommand;

// One unit of undo and redo.
struct EditStep {
    uint32_t elapsed = 0; // ms from the board's start moment to the step's close
    std::vector<std::shared_ptr<NGBaseCommand>> commands;
};
