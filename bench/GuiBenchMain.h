#pragma once
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <wx/app.h>
#include <wx/init.h>

// The start every GUI benchmark shares: a user folder of its own (when
// `home` is named) so that no reader's files are met, the toolkit, then
// the benchmarks.
inline int RunGuiBenchmarks(int argc, char** argv, const char* home = nullptr)
{
    std::string folder;
    if (home) {
        folder = (std::filesystem::temp_directory_path() / home).string();
        std::filesystem::create_directories(folder);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    }
    int status = 2;
    {
        wxApp::SetInstance(new wxApp());
        wxInitializer wx(argc, argv);
        if (wx.IsOk()) {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            status = 0;
        }
    }
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return status;
}
