#include "library/PuzzleImport.h"
#include "model/NGNumber.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <wx/datetime.h>
#include <wx/filename.h>

#include "library/IssueLibrary.h"
#include "model/IssueWriter.h"
#include "model/MessageSink.h"
#include "model/NonPuzzle.h"
#include "model/XmlPuzzle.h"
#include "settings/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

wxString Ru(const char* text)
{
    return wxString::FromUTF8(text);
}

wxString Quoted(const wxString& title)
{
    return Ru("«") + title + Ru("»");
}

} // namespace

namespace {
const char* const kExtensions[] = {"non", "nonpack", "xml", "pbn"};
} // namespace

bool PuzzleImport::IsPuzzleFile(const wxString& path)
{
    const wxString ext = wxFileName(path).GetExt().Lower();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

wxString PuzzleImport::Patterns()
{
    wxString patterns;
    for (const char* e : kExtensions) patterns << (patterns.empty() ? "*." : ";*.") << e;
    return patterns;
}

bool PuzzleImport::Read(const wxString& path, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    std::error_code ec;
    const std::string file(path.fn_str());
    const auto size = fs::file_size(file, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        why = Ru("файл не читается");
        return false;
    }
    if (size > kMaxFileSize) {
        why = Ru("файл больше 16 МБ — это не файл кроссвордов");
        return false;
    }
    std::string text;
    if (!AtomicFile::ReadAll(path, text)) {
        why = Ru("файл не читается");
        return false;
    }
    return XmlPuzzle::LooksLikeXml(text) ? XmlPuzzle::Parse(text, puzzles, why) : NonPuzzle::ParseAll(text, puzzles, why);
}

int PuzzleImport::Difficulty(const NonogramSolver::Result& r)
{
    switch (r.method) {
    case NonogramSolver::Method::LineLogic: return 1;
    case NonogramSolver::Method::Probing: return 2;
    case NonogramSolver::Method::Search: break;
    }
    return r.nodes <= 100 ? 3 : r.nodes <= 10000 ? 4 : 5;
}

wxString PuzzleImport::IssueName(const wxString& title)
{
    // The header holds 64 bytes of the name.
    return Ru("Мои кроссворды: ") + title.Left(46);
}

uint32_t PuzzleImport::FreeNumber(const wxString& userDir)
{
    uint32_t next = kFirstNumber;
    std::error_code ec;
    for (fs::directory_iterator it(std::string(userDir.fn_str()), ec), end; !ec && it != end; it.increment(ec)) {
        const wxString name = wxString(it->path().filename().string());
        if (!IssueLibrary::LibraryName(name)) continue;
        const long number = IssueLibrary::NumberFromLibraryName(name);
        if (number >= long(next) && number < 0xFFFFFFFEL) next = uint32_t(number) + 1;
    }
    return next;
}

// Reads every file and solves the puzzles that come without a picture.
// False with the message for the user, or with none when cancelled.
bool PuzzleImport::SolveAll(const std::vector<wxString>& files, std::vector<NonPuzzle>& pages, wxString& refusal,
                            std::atomic<bool>& cancel)
{
    for (const wxString& file : files) {
        std::vector<NonPuzzle> puzzles;
        wxString why;
        if (!Read(file, puzzles, why)) {
            refusal = Ru("Не удалось прочитать кроссворд из файла\n") + file + Ru("\n\nПричина: ") + why;
            return false;
        }
        for (NonPuzzle& p : puzzles) {
            const NonogramSolver::Result r = Settle(p, cancel);
            if (cancel) return false;
            if (!p.HasPicture()) {
                refusal = Ru("Кроссворд ") + Quoted(p.title) + Ru(" из файла\n") + file +
                          (r.outcome == NonogramSolver::Outcome::NoSolution
                               ? Ru("\nне имеет решения: его числа противоречат друг другу.\n\nФайл не добавлен.")
                               : Ru("\nимеет больше одного решения: его нельзя решить однозначно.\n\nФайл не добавлен."));
                return false;
            }
            pages.push_back(std::move(p));
        }
    }
    if (pages.size() > 255) {
        refusal = Ru("В выбранных файлах больше 255 кроссвордов: столько не помещается в один номер.");
        return false;
    }
    return true;
}

wxString PuzzleImport::AddFiles(const std::vector<wxString>& files, const wxString& userDir, MessageSink& sink,
                                const Runner& runner)
{
    std::vector<wxString> puzzles;
    wxString added;
    for (const wxString& file : files) {
        if (IsPuzzleFile(file)) {
            puzzles.push_back(file);
            continue;
        }
        const wxString target = IssueLibrary::Import(file, userDir, sink);
        if (!target.empty()) added = target;
    }
    if (!puzzles.empty()) {
        const wxString target = AddToLibrary(puzzles, userDir, sink, runner);
        if (!target.empty()) added = target;
    }
    return added;
}

NonogramSolver::Result PuzzleImport::Settle(NonPuzzle& p, const std::atomic<bool>& cancel)
{
    // A picture that came with the puzzle stands even where its clues allow
    // others, and is not held up longer than kRatingSeconds by a puzzle hard
    // to rate.
    NonogramSolver solver;
    std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    const bool pictured = p.HasPicture();
    const NonogramSolver::Result r = solver.Solve(p.Clues(), &stop, [&](uint64_t) {
        stop = cancel.load() ||
               (pictured && std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kRatingSeconds));
    });
    p.difficulty = r.outcome == NonogramSolver::Outcome::Cancelled ? 5 : Difficulty(r);
    if (!pictured && r.outcome == NonogramSolver::Outcome::Unique) p.SetPicture(r.solution);
    return r;
}

std::string PuzzleImport::IssueBody(const std::vector<NonPuzzle>& pages)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue " + std::string(NGNumber::kPersonalMark) +
                       "=\"1\">\n";
    for (const NonPuzzle& p : pages) body += p.PageElement();
    return body + "</issue>\n";
}

wxString PuzzleImport::AddToLibrary(const std::vector<wxString>& files, const wxString& userDir, MessageSink& sink,
                                    const Runner& runner)
{
    if (files.empty()) return wxString();
    std::vector<NonPuzzle> pages;
    wxString refusal;
    bool ok = false;
    const Work work = [&](std::atomic<bool>& cancel) { ok = SolveAll(files, pages, refusal, cancel); };
    if (runner) {
        runner(work);
    } else {
        std::atomic<bool> never{false};
        work(never);
    }
    if (!ok) {
        if (!refusal.empty()) sink.Show(refusal, Ru("Ошибка"));
        return wxString();
    }
    IssueHeader header;
    header.n1 = 0;
    header.n2 = 1;
    header.n3 = FreeNumber(userDir);
    const wxString title = pages.size() == 1 ? pages[0].title : wxFileName(files[0]).GetName();
    header.name = IssueName(title);
    header.date = wxDateTime::Now().Format("%d.%m.%y");
    const std::string body = IssueBody(pages);
    const wxString target = userDir + "/" + IssueLibrary::NameFor(header.n1, header.n2, header.n3);
    wxString why;
    if (!AtomicFile::Write(target, IssueWriter::Pack(header, body, int(pages.size())), why)) {
        sink.Show(Ru("Не удалось сохранить номер из кроссвордов в файл\n") + target + Ru("\n\nПричина: ") + why,
                  Ru("Ошибка"));
        return wxString();
    }
    return target;
}
