#pragma once
#include <filesystem>
#include <string>

// The folder where tests leave pictures and PDFs for a person to look at.
inline std::string ArtifactDir()
{
    const std::string dir = std::string(NG_SOURCE_DIR) + "/build/test-artifacts";
    std::filesystem::create_directories(dir);
    return dir;
}
