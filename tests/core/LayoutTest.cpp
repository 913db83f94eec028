// The folders depend on each other in one direction, the one the README's
// layout table gives, and the core never includes a GUI header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error: a missing README then yields
// no folders, and a missing CMakeLists.txt no library entries.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row of the table. Its index in the vector from LayoutOrder is its rank: a folder may include
// from itself and from folders with a lower index.
struct Folder {
    std::string name;
    bool core = false, gui = false;
};

// The rows of the code folders' table under "## Layout", bottom first.
std::vector<Folder> LayoutOrder(const std::string& readme)
{
    std::vector<Folder> out;
    const size_t start = readme.find("## Layout");
    if (start == std::string::npos) return out;
    // When no later "## " heading follows, end is npos and substr simply runs to the end of the
    // text.
    const size_t end = readme.find("\n## ", start + 1);
    std::istringstream lines(readme.substr(start, end - start));
    // Only lower-case letters are accepted in a folder name, and the second column must be one of
    // these three texts. The table's heading and its separator line fail to match and are skipped,
    // as would be a row written differently.
    static const std::regex row(R"(^\| `([a-z]+)/` \| (core|GUI|core \+ GUI) \|)");
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        // "core" gives core alone, "GUI" gives gui alone, and "core + GUI" differs from both
        // texts, so it sets both flags.
        out.push_back({m[1], m[2] != "GUI", m[2] != "core"});
    }
    return out;
}

// The files each library builds from, read from the folder's CMakeLists.
std::map<std::string, std::string> LibraryOf(const fs::path& folder)
{
    std::map<std::string, std::string> out; // "NGCanvas" -> "ngui"
    const std::string text = ReadAll(folder / "CMakeLists.txt");
    // A block ends at the first closing bracket, so a bracket inside a source list would cut it
    // short. Conditions such as if(NG_GUI) around a block are not evaluated: its files count
    // whether or not the option is on.
    static const std::regex block(R"((?:target_sources\((ng\w+)\s+PRIVATE|add_executable\((\w+))([^)]*)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), block); it != std::sregex_iterator(); ++it) {
        // Group 1 is the library of a target_sources block and is used as it stands. Otherwise the
        // block is an executable: ngrm counts as core, any other as GUI.
        const std::string library = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str() == "ngrm" ? "ngcore" : "ngui";
        std::istringstream names((*it)[3].str());
        std::string name;
        while (names >> name)
            if (name.ends_with(".cpp")) out[name.substr(0, name.size() - 4)] = library;
    }
    return out;
}

// wxBase and wxXML: what the core links.
bool IsBaseWxHeader(const std::string& header)
{
    // A list of what is allowed: a wx header missing here is treated as a GUI header, so a core
    // file that starts using another wxBase header needs it added.
    static const std::set<std::string> base = {
        "wx/arrstr.h",   "wx/buffer.h",    "wx/cmdline.h",  "wx/confbase.h", "wx/config.h",  "wx/crt.h",
        "wx/datetime.h", "wx/defs.h",      "wx/dir.h",      "wx/dynarray.h", "wx/dynlib.h",  "wx/ffile.h",
        "wx/file.h",     "wx/fileconf.h",  "wx/filefn.h",   "wx/filename.h", "wx/hashmap.h", "wx/intl.h",
        "wx/log.h",      "wx/longlong.h",  "wx/mstream.h",  "wx/regex.h",    "wx/sstream.h", "wx/stdpaths.h",
        "wx/strconv.h",  "wx/stream.h",    "wx/string.h",   "wx/textfile.h", "wx/thread.h",  "wx/tokenzr.h",
        "wx/txtstrm.h",  "wx/utils.h",     "wx/wfstream.h", "wx/xml/xml.h",  "wx/zstream.h", "wx/wxcrt.h",
        "wx/init.h",     "wx/event.h",     "wx/timer.h",    "wx/process.h",  "wx/snglinst.h", "wx/stopwatch.h",
        "wx/base64.h",   "wx/translation.h",
    };
    return base.count(header) > 0;
}

// The entries of project are written from the root, in the same form as file, so that Split and
// Breaks can look up an include directly in the sets of files.
struct Source {
    std::string folder, stem, file;   // "board", "NGCanvas", "board/NGCanvas.cpp"
    std::vector<std::string> project; // "model/NGPage.h"
    std::vector<std::string> wx;      // "wx/dc.h"
};

std::vector<Source> Sources(const fs::path& root, const std::vector<Folder>& folders)
{
    // Matches line by line without running the preprocessor: an include inside an #if counts too,
    // while one behind // does not, since only blanks may precede the #.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<Source> out;
    for (const Folder& folder : folders) {
        for (const auto& entry : fs::directory_iterator(root / folder.name)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            Source s{folder.name, entry.path().stem().string(), folder.name + "/" + entry.path().filename().string(), {}, {}};
            std::istringstream lines(ReadAll(entry.path()));
            std::string line;
            while (std::getline(lines, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string name = m[1];
                // An include without a slash, such as <string>, is dropped. One with a slash
                // counts as the program's own only if it exists under the root, which leaves out
                // <gtest/gtest.h>.
                if (name.starts_with("wx/"))
                    s.wx.push_back(name);
                else if (name.find('/') != std::string::npos && fs::exists(root / name))
                    s.project.push_back(name);
            }
            out.push_back(std::move(s));
        }
    }
    return out;
}

// Which library builds each file: a source by the CMakeLists, a header with
// its source, and every file of a GUI-only folder with the GUI.
struct Parts {
    std::set<std::string> core, gui;
};

Parts Split(const fs::path& root, const std::vector<Folder>& folders, const std::vector<Source>& sources)
{
    // Folder name to its map from file stem to library. Going by stem is what gives Canvas.h the
    // library of Canvas.cpp.
    std::map<std::string, std::map<std::string, std::string>> built;
    std::map<std::string, bool> hasCore;
    for (const Folder& f : folders) {
        built[f.name] = LibraryOf(root / f.name);
        hasCore[f.name] = f.core;
    }
    Parts parts;
    for (const Source& s : sources) {
        const auto& lib = built[s.folder];
        const auto it = lib.find(s.stem);
        // A file in a folder with core code whose stem no CMakeLists block names, typically a
        // header without a source, goes into neither set here. It becomes core below if a core
        // file includes it.
        if (!hasCore[s.folder] || (it != lib.end() && it->second != "ngcore"))
            parts.gui.insert(s.file);
        else if (it != lib.end())
            parts.core.insert(s.file);
    }
    // What the core includes is core too, however deep.
    for (bool grew = true; grew;) {
        // Each pass may add headers whose own includes need another pass, so this repeats until
        // nothing new is added. Files already in gui are never added: the two sets stay apart, and
        // Breaks can still report such an include.
        grew = false;
        for (const Source& s : sources)
            if (parts.core.count(s.file))
                for (const std::string& h : s.project)
                    if (!parts.gui.count(h)) grew = parts.core.insert(h).second || grew;
    }
    return parts;
}

// Includes that break the layout: against the order, or of a GUI header
// (the program's or wx's) from a core file.
std::vector<std::string> Breaks(const fs::path& root, const std::vector<Folder>& folders)
{
    // The row number in the table: model 0 and board 1 make an include from model to board a
    // break, since 1 > 0, and the reverse allowed.
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < folders.size(); ++i) rank[folders[i].name] = i;
    const std::vector<Source> sources = Sources(root, folders);
    const Parts parts = Split(root, folders, sources);
    std::vector<std::string> out;
    for (const Source& s : sources) {
        const bool core = parts.core.count(s.file) > 0;
        for (const std::string& h : s.project) {
            const std::string to = h.substr(0, h.find('/'));
            // A folder outside the table has no rank and is not checked for order. One include can
            // be reported twice, here and as a GUI header in the core.
            if (rank.count(to) && rank[to] > rank[s.folder]) out.push_back(s.file + " -> " + h + " (against the order)");
            if (core && parts.gui.count(h)) out.push_back(s.file + " -> " + h + " (GUI in the core)");
        }
        // Files that are not core may include any wx header.
        if (!core) continue;
        for (const std::string& h : s.wx)
            if (!IsBaseWxHeader(h)) out.push_back(s.file + " -> " + h + " (GUI in the core)");
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) out += "\n    " + s;
    return out;
}

} // namespace

TEST(Layout, TheReadmeTableNamesEveryCodeFolderOnce)
{
    const fs::path root(NG_SOURCE_DIR);
    const std::vector<Folder> folders = LayoutOrder(ReadAll(root / "README.md"));
    std::set<std::string> named;
    for (const Folder& f : folders) EXPECT_TRUE(named.insert(f.name).second) << f.name << " is named twice";
    // Every folder with C++ sources of the program is in the table.
    for (const auto& entry : fs::directory_iterator(root)) {
        // Plain files are skipped first, because iterating over something that is not a directory
        // throws.
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name == "tests" || name == "bench" || name.starts_with("build") || name.starts_with("."))
            continue;
        bool code = false;
        for (const auto& f : fs::directory_iterator(entry.path()))
            code = code || f.path().extension() == ".cpp" || f.path().extension() == ".h";
        if (code) {
            EXPECT_TRUE(named.count(name)) << name << "/ is missing from the README's layout table";
        }
    }
    // Guards against a table that is only partly recognised, and fixes the bottom row, from which
    // the order is counted.
    ASSERT_GE(folders.size(), 10u);
    EXPECT_EQ(folders.front().name, "base");
}

TEST(Layout, IncludesRunDownTheTableAndTheCoreIncludesNoGuiHeader)
{
    const fs::path root(NG_SOURCE_DIR);
    const std::vector<Folder> folders = LayoutOrder(ReadAll(root / "README.md"));
    // Without folders there would be no sources and so no breaks, and the test would pass having
    // checked nothing.
    ASSERT_FALSE(folders.empty());
    const std::vector<std::string> breaks = Breaks(root, folders);
    EXPECT_TRUE(breaks.empty()) << "includes that break the layout:" << Lines(breaks);
}

TEST(Layout, TheCheckSeesEveryKindOfBreak)
{
    // A small tree of its own: a core model file includes the board (against
    // the order), a GUI header of wx, and, through the board, a GUI file.
    const fs::path root = fs::temp_directory_path() / ("nglayout-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart; a tree left under the same id is cleared first.
    fs::remove_all(root);
    for (const char* d : {"model", "board"}) fs::create_directories(root / d);
    // The temporary stream closes at the end of the statement, so each file is complete before
    // Breaks reads it.
    auto write = [&](const char* path, const char* text) { std::ofstream(root / path) << text; };
    write("model/CMakeLists.txt", "target_sources(ngcore PRIVATE Page.cpp)\n");
    write("board/CMakeLists.txt", "target_sources(ngcore PRIVATE Geometry.cpp)\nif(NG_GUI)\n"
                                  "  target_sources(ngui PRIVATE Canvas.cpp)\nendif()\n");
    write("model/Page.h", "#pragma once\n");
    write("model/Page.cpp", "#include \"model/Page.h\"\n#include \"board/Geometry.h\"\n#include <wx/dc.h>\n");
    write("board/Geometry.h", "#pragma once\n#include \"model/Page.h\"\n#include <wx/string.h>\n");
    // Geometry is built into ngcore and Canvas into ngui, so this include stays within one folder
    // and breaks only the core rule.
    write("board/Geometry.cpp", "#include \"board/Geometry.h\"\n#include \"board/Canvas.h\"\n");
    write("board/Canvas.h", "#pragma once\n#include \"board/Geometry.h\"\n#include <wx/window.h>\n");
    write("board/Canvas.cpp", "#include \"board/Canvas.h\"\n");
    const std::vector<Folder> folders = LayoutOrder("## Layout\n| `model/` | core | x |\n| `board/` | core + GUI | y |\n");
    ASSERT_EQ(folders.size(), 2u);
    std::vector<std::string> breaks = Breaks(root, folders);
    // Directory iteration has no defined order, so the result is sorted to compare with the list
    // below, itself in sorted order.
    std::sort(breaks.begin(), breaks.end());
    // What is absent matters too: wx/string.h in the core header Geometry.h is a base header,
    // wx/window.h is in a GUI file, and board including model runs down the table.
    EXPECT_EQ(breaks, (std::vector<std::string>{
                          "board/Geometry.cpp -> board/Canvas.h (GUI in the core)",
                          "model/Page.cpp -> board/Geometry.h (against the order)",
                          "model/Page.cpp -> wx/dc.h (GUI in the core)",
                      }));
    fs::remove_all(root);
}
