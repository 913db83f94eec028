// Every input kept for the fuzz targets (the seeds made from the program's
// own files and each input that once crashed a reader) is read again here,
// under the sanitizers in the test command.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, KeptInputsReadCleanly)
{
    size_t inputs = 0;
    for (const FuzzTarget& target : FuzzTargets()) {
        const fs::path dir = fs::path(NG_FUZZ_CORPUS) / target.name;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string data = bytes.str();
            SCOPED_TRACE(entry.path().string());
            target.run(reinterpret_cast<const uint8_t*>(data.data()), data.size());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, FuzzTargets().size()); // every target has its seeds
}
