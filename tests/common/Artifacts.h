#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// The folder where tests leave pictures and PDFs for a person to look at.
inline std::string ArtifactDir()
{
    const std::filesystem::path dir = std::filesystem::path(NG_SOURCE_DIR) / "build" / "test-artifacts";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A picture of a part of the screen (the window manager's frame included
// when the rectangle holds it), for a person to judge.
inline void ScreenShot(int x, int y, int width, int height, const std::string& name)
{
    const std::string command = "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) +
                                "+" + std::to_string(x) + "+" + std::to_string(y) + " '" + ArtifactDir() + "/" + name +
                                "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return; // a missing picture fails nothing
}
