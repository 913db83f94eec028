#include "FuzzTargets.h"
#include "model/SolveStatistics.h"
#include "model/PlayKit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <unistd.h>

#include "base/HandOverSocket.h"
#include "library/IssueLibrary.h"
#include "library/PicturePuzzle.h"
#include "library/PuzzleImport.h"
#include "model/IssueWriter.h"
#include "base/SilentSink.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"
#include "model/ProgressFile.h"
#include "model/RealTimeHistory.h"
#include "model/SolvedStatus.h"
#include "base/XmlReader.h"
#include "settings/NGOptions.h"
#include "site/SiteCatalogue.h"
#include "solver/NGCalc.h"
#include "solver/NonogramSolver.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string WriteScratch(const std::string& name, const std::string& bytes)
{
    const std::string path = FuzzFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Every edit a player can make on a page, bounded.
void Play(NGPage& page)
{
    page.SetCell(0, 0, 1);
    NGCalc(page).Run(nullptr, 3);
    page.ToggleNumberMark(0, 0, 0);
    for (int i = 0; i < 1000 && page.Undo(); ++i) {
    }
    for (int i = 0; i < 1000 && page.Redo(); ++i) {
    }
    page.ClearAll();
    NGCalc(page).Run(nullptr, 3);
    page.Undo();
}

void Issue(const uint8_t* data, size_t size)
{
    SilentSink sink;
    const wxString path = wxString::FromUTF8(WriteScratch("1-2-3.ngrm", Bytes(data, size)));
    uint32_t numbers[3];
    NGNumber::HeaderNumbers(path, numbers);
    NGNumber issue(sink, GetOptions().UserDir());
    tcNumberInfo info;
    if (!issue.LoadFrom(path, info, true)) return;
    for (NGPage& page : issue.pages) page.PrepareForPlay();
    if (!issue.pages.empty()) Play(issue.pages.front());
}

void Body(const uint8_t* data, size_t size)
{
    std::vector<NGPage> pages;
    wxString why;
    if (!IssueWriter::ReadXmlPages(Bytes(data, size), pages, why)) return;
    for (size_t i = 0; i < pages.size() && i < 4; ++i) {
        pages[i].PrepareForPlay();
        Play(pages[i]);
    }
}

std::vector<NGPage> ProgressPages()
{
    static const std::string body =
        "<issue><page sizex=\"5\" sizey=\"4\" usedcolcount=\"3\" usedcolors=\"16777215-0-255\">"
        "11021" "10001" "22200" "01110<line number=\"1\" dest=\"1\" mixed=\"1\"/><line number=\"0\" dest=\"0\" aster=\"01\"/></page>"
        "<page sizex=\"4\" sizey=\"3\" realtime=\"1\">100101101111</page>"
        "<page sizex=\"4\" sizey=\"4\">0000000000000000<phil x=\"0\" y=\"0\" number=\"2\"/><phil x=\"3\" y=\"3\" number=\"2\"/></page>"
        "</issue>";
    std::vector<NGPage> pages;
    wxString why;
    IssueWriter::ReadXmlPages(body, pages, why);
    for (NGPage& page : pages) page.PrepareForPlay();
    return pages;
}

// Two bytes give the length of the progress file; the rest is the history.
void Progress(const uint8_t* data, size_t size)
{
    std::vector<NGPage> pages = ProgressPages();
    if (size < 2) return;
    const size_t length = std::min<size_t>(size - 2, data[0] | size_t(data[1]) << 8);
    ProgressFile::Decode(Bytes(data + 2, length), pages);
    RealTimeHistory::Read(Bytes(data + 2 + length, size - 2 - length), pages);
    for (NGPage& page : pages) Play(page);
    (void)RealTimeHistory::Write(pages);
    (void)ProgressFile::Encode(pages);
}

// In memory: a file written and synced for every input would leave the
// target a few hundred runs in its time.
void Ini(const uint8_t* data, size_t size)
{
    static NGOptions* options = [] {
        const std::string user = FuzzFolder() + "/ini";
        fs::create_directories(user);
        return new NGOptions(OptionFolders{wxString::FromUTF8(user), wxString::FromUTF8(FuzzFolder()), false});
    }();
    options->LoadText(Bytes(data, size));
    options->ClampLoaded();
    (void)options->SaveText();
}

// Whatever records a damaged file gives, written and read again they are
// the same records.
void Statistics(const uint8_t* data, size_t size)
{
    const auto records = SolveStatistics::Parse(Bytes(data, size));
    if (SolveStatistics::Parse(SolveStatistics::Csv(records)) != records) abort();
    (void)SolveStatistics::Sum(records);
    (void)SolveStatistics::Streak(records, 20261218);
}

void Numbers(const uint8_t* data, size_t size)
{
    const auto cache = IssueLibrary::ReadCache(wxString::FromUTF8(WriteScratch("numbers.lst", Bytes(data, size))));
    for (const tcNumberInfo& info : cache) {
        (void)info.FilePath("/nowhere");
        (void)info.Year();
        (void)info.DisplayTitle();
    }
}

void Solution(const uint8_t* data, size_t size)
{
    const SolvedStatus status = SolvedStatus::Load(wxString::FromUTF8(WriteScratch("solution.sav", Bytes(data, size))));
    (void)status.Get(1);
}

void Catalogue(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(Bytes(data, size), doc)) return;
    wxString stamp;
    for (const tcNumberInfo& info : SiteCatalogue::Parse(doc, "01.01.1970", stamp)) {
        const wxString path = info.FilePath(wxString::FromUTF8(FuzzFolder()));
        if (!path.empty() && !path.StartsWith(wxString::FromUTF8(FuzzFolder() + "/"))) std::abort(); // escaped
        (void)SiteCatalogue::FieldsFor(info.SiteFilePath());
    }
}

void News(const uint8_t* data, size_t size)
{
    (void)SiteCatalogue::Inflate(Bytes(data, size));
    (void)SiteCatalogue::NumberOf(wxString::FromUTF8(Bytes(data, std::min<size_t>(size, 64))));
}

// Puzzle files in both open formats. A small puzzle is solved: a solution
// must give its clues back, and the page made of it must read as a page.
void Puzzle(const uint8_t* data, size_t size)
{
    const std::string text = Bytes(data, size);
    std::vector<NonPuzzle> puzzles;
    wxString why;
    if (!PuzzleImport::Parse(text, puzzles, why)) return;
    for (size_t i = 0; i < puzzles.size() && i < 4; ++i) {
        NonPuzzle& p = puzzles[i];
        if (p.width * p.height > 64) continue;
        NonogramSolver solver;
        const NonogramSolver::Result r = solver.Solve(p.Clues());
        if (r.outcome == NonogramSolver::Outcome::NoSolution) continue;
        for (const std::vector<uint8_t>* s : {&r.solution, &r.second}) {
            if (s->empty()) continue;
            const PuzzleClues back = PuzzleClues::FromPicture(*s, p.width, p.height);
            if (back.rows != p.Clues().rows || back.columns != p.Clues().columns) std::abort(); // not a solution
        }
        if (!p.HasPicture()) p.SetPicture(r.solution);
        // What the program exports reads back to the same clues (XML keeps
        // only the colours the clues use, so colours compare as shown; a
        // crossword of one colour is black on the board whatever its file
        // says, and .non writes it so).
        const bool colourful = p.ColourCount() > 1;
        auto same = [&](const NonPuzzle& b) {
            for (int side = 0; side < 2; ++side) {
                const auto& mine = side ? p.Clues().columns : p.Clues().rows;
                const auto& theirs = side ? b.Clues().columns : b.Clues().rows;
                if (mine.size() != theirs.size()) return false;
                for (size_t l = 0; l < mine.size(); ++l) {
                    if (mine[l].size() != theirs[l].size()) return false;
                    for (size_t k = 0; k < mine[l].size(); ++k)
                        if (mine[l][k].length != theirs[l][k].length ||
                            (colourful && p.ShownColour(mine[l][k].colour) != b.ShownColour(theirs[l][k].colour)))
                            return false;
                }
            }
            return true;
        };
        std::vector<NonPuzzle> back(1);
        if (!NonPuzzle::Parse(p.NonText(), back[0], why) || !same(back[0])) std::abort();
        if (!XmlPuzzle::Parse(XmlPuzzle::Write(p), back, why) || back.size() != 1 || !same(back[0])) std::abort();
        std::vector<NGPage> pages;
        if (!IssueWriter::ReadXmlPages("<issue>" + p.PageElement() + "</issue>", pages, why) || pages.size() != 1)
            std::abort(); // a page we made does not read
    }
}

// A picture for the crossword from a picture: any grid of it is made, its
// cells within the colours it found.
void Picture(const uint8_t* data, size_t size)
{
    PicturePuzzle::Image image;
    wxString why;
    if (!PicturePuzzle::Decode(Bytes(data, size), image, why)) {
        if (why.empty() || !image.rgb.empty()) std::abort(); // a refusal says why and keeps nothing
        return;
    }
    if (image.rgb.size() != size_t(image.width) * image.height * 3) std::abort();
    if (int64_t(image.width) * image.height > 4000000) return; // the averaging is the slow part
    const int w = 1 + (size > 0 ? data[0] % 24 : 0), h = 1 + (size > 1 ? data[1] % 24 : 0);
    const int colours = 1 + (size > 2 ? data[2] % 15 : 0);
    PicturePuzzle::Grid grid;
    if (!PicturePuzzle::Make(image, w, h, colours, 128, grid, why)) std::abort();
    for (uint8_t c : grid.cells)
        if (c > grid.colours.size()) std::abort();
}

// What a peer sends over the hand-over socket, arriving in two pieces: a
// whole message is the path it declared, never more than a path can be.
void HandOver(const uint8_t* data, size_t size)
{
    const std::string bytes = Bytes(data, size);
    const size_t cut = size ? data[0] % (size + 1) : 0;
    std::string path;
    HandOverSocket::Message m = HandOverSocket::Read(bytes.substr(0, cut), path);
    if (m == HandOverSocket::Message::More) m = HandOverSocket::Read(bytes, path);
    if (m != HandOverSocket::Message::Whole) return;
    if (path.empty() || path.size() > HandOverSocket::kMaxPath || path.size() + 4 > bytes.size()) std::abort();
}

} // namespace

const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        std::string tmpl = (fs::temp_directory_path() / "ngfuzz.XXXXXX").string();
        return std::string(::mkdtemp(tmpl.data()));
    }();
    return folder;
}

const std::vector<FuzzTarget>& FuzzTargets()
{
    static const std::vector<FuzzTarget> targets = {
        {"issue", Issue},       {"body", Body},         {"progress", Progress}, {"ini", Ini},
        {"numbers", Numbers},   {"solution", Solution}, {"catalogue", Catalogue}, {"news", News},
        {"puzzle", Puzzle},     {"handover", HandOver},   {"picture", Picture}, {"statistics", Statistics},
    };
    return targets;
}
