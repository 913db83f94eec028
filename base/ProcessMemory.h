#pragma once
#include <cstddef>

// What the process holds in memory now, as the system counts it: what
// budgets of long work are measured against, whatever library allocates.
class ProcessMemory {
public:
    // Resident bytes; 0 when the system does not say.
    static size_t Resident();
};
