/*
 * Takes the second number of /proc/self/statm, counted in pages, times the page size: 1000 pages
 * of 4096 bytes give 4096000.
 */
#include "base/ProcessMemory.h"

#include <cstdio>
#include <unistd.h>

size_t ProcessMemory::Resident()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    return read ? size_t(resident) * size_t(::sysconf(_SC_PAGESIZE)) : 0;
}
