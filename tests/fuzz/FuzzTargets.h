#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The readers of everything that comes from outside, each as one entry that
// takes arbitrary bytes: libFuzzer drives them, and the core tests replay
// the seed and regression inputs kept in tests/fuzz/corpus/<name>/.
struct FuzzTarget {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
// A scratch folder of this process; the user data folder points into it.
const std::string& FuzzFolder();
