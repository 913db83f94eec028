/*
 * Brings chosen files into the reader's library: ready issues are imported as they are, puzzles
 * are solved, rated and gathered into one new personal issue. AddFiles leads: its task runs Take
 * on each file and then SolveAll, and after the task has ended it writes the results and shows the
 * refusals. A Chosen carries one file through these steps with its kind, bytes or puzzles, and
 * reason for refusal. Parse picks the format by content, and Settle decides whether a puzzle has a
 * usable picture.
 */
#include "library/PuzzleImport.h"
#include "base/RussianText.h"
#include "model/NGNumber.h"
#include "base/OutsideFile.h"
#include "base/Cp1251.h"

#include <algorithm>
#include <chrono>
#include <wx/filename.h>

#include "library/IssueLibrary.h"
#include "library/PersonalIssue.h"
#include "base/MessageSink.h"
#include "model/NonPuzzle.h"
#include "model/NinPuzzle.h"
#include "model/OlsakPuzzle.h"
#include "model/XmlPuzzle.h"


namespace {

wxString Quoted(const wxString& title)
{
    return Ru("«") + title + Ru("»");
}

} // namespace

namespace {
// Lower case and without dots, since IsPuzzleFile compares them with the lowered extension. The
// file chooser's patterns come from the same list.
const char* const kExtensions[] = {"non", "nonpack", "xml", "pbn", "g", "nin"};
} // namespace

// Goes by the name alone. In Take it does not decide whether a file is read, only how a failure is
// worded and listed.
bool PuzzleImport::IsPuzzleFile(const wxString& path)
{
    const wxString ext = wxFileName(path).GetExt().Lower();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

wxString PuzzleImport::AnyCase(const wxString& extension)
{
    // GTK's file chooser matches patterns letter for letter: "*.non" hid кот.NON of a Windows folder.
    wxString pattern = "*.";
    // "non" becomes "*.[nN][oO][nN]"; a character without case, such as a digit, stands as itself.
    for (const wxUniChar c : extension) {
        const wxString lower = wxString(c).Lower(), upper = wxString(c).Upper();
        pattern += lower == upper ? lower : "[" + lower + upper + "]";
    }
    return pattern;
}

wxString PuzzleImport::Patterns()
{
    wxString patterns;
    for (const char* e : kExtensions) patterns << (patterns.empty() ? "" : ";") << AnyCase(e);
    return patterns;
}

bool PuzzleImport::Read(const wxString& path, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    std::string bytes;
    if (!OutsideFile::Read(path, kMaxFileSize, bytes, why)) {
        // Depends on the opening words of the message from OutsideFile::Read; if they change
        // there, the addition is silently lost.
        if (why.StartsWith(Ru("файл больше"))) why += Ru(" — это не файл кроссвордов");
        return false;
    }
    return Parse(bytes, puzzles, why);
}

bool PuzzleImport::Parse(const std::string& bytes, std::vector<NonPuzzle>& puzzles, wxString& why)
{
    // XML is tested on the raw bytes, before any conversion to UTF-8. The order below matters too:
    // NonPuzzle has no test of its own here and takes whatever the others did not recognise, so a
    // new format must be tested before it.
    if (XmlPuzzle::LooksLikeXml(bytes)) return XmlPuzzle::Parse(bytes, puzzles, why);
    // Text files come as UTF-8, windows-1251 or UTF-16 with its mark.
    const std::string text = Cp1251::TextToUtf8(bytes);
    if (NinPuzzle::Looks(text)) return NinPuzzle::Parse(text, puzzles, why);
    if (OlsakPuzzle::Looks(text)) return OlsakPuzzle::Parse(text, puzzles, why);
    return NonPuzzle::ParseAll(text, puzzles, why);
}

PuzzleImport::Chosen PuzzleImport::Take(const wxString& path)
{
    Chosen c;
    c.path = path;
    wxString why;
    // Read up to the limit for issues, because the kind is not known yet; the limit for puzzle
    // files is applied further down.
    if (!OutsideFile::Read(path, OutsideFile::kMaxIssueFile, c.bytes, why)) {
        c.refusal = OutsideFile::Message(path, why);
        return c;
    }
    uint32_t version = 0, numbers[3];
    if (NGNumber::HeaderOfPacked(c.bytes, version, numbers)) {
        // The bytes are kept for this kind, as AddFiles passes them on to IssueLibrary::Import.
        c.kind = Chosen::Kind::Issue;
        return c;
    }
    const bool named = IsPuzzleFile(path);
    // The size is tested first, so an oversized file is not parsed at all; `why` then has no
    // parser's reason and is filled in below.
    if (c.bytes.size() <= kMaxFileSize && Parse(c.bytes, c.puzzles, why)) {
        c.kind = Chosen::Kind::Puzzles;
    } else if (named) {
        c.kind = Chosen::Kind::Puzzles; // one of the chosen puzzle files: it stops them all
        if (c.bytes.size() > kMaxFileSize) why = Ru("файл больше 16 МБ — это не файл кроссвордов");
        c.refusal = Ru("Не удалось прочитать кроссворд из файла\n") + path + Ru("\n\nПричина: ") + why;
    } else {
        c.refusal = Ru("Файл\n") + path +
                    Ru("\nне номер газеты и не файл кроссвордов (.non, XML, .g, .nin): программа его не берёт.");
    }
    // The puzzles are parsed by now, and the files chosen together all stay in memory until the
    // end.
    c.bytes.clear();
    return c;
}

// From 1 to 5: line logic gives 1, probing 2, and search is graded by its nodes: 100 give 3, 101
// to 10000 give 4, more give 5.
int PuzzleImport::Difficulty(const NonogramSolver::Result& r)
{
    switch (r.method) {
    case NonogramSolver::Method::LineLogic: return 1;
    case NonogramSolver::Method::Probing: return 2;
    case NonogramSolver::Method::Search: break;
    }
    return r.nodes <= 100 ? 3 : r.nodes <= 10000 ? 4 : 5;
}

// Solves the puzzles that come without a picture (and rates all). A file
// that cannot be read, or has a puzzle without exactly one solution, is
// left out with its reason in `refusals`; the others' puzzles go into
// `pages`. False only when cancelled or when there are too many puzzles.
bool PuzzleImport::SolveAll(std::vector<Chosen>& files, std::vector<NonPuzzle>& pages, std::vector<wxString>& refusals,
                            LongWork::Control& control)
{
    size_t count = 0;
    for (const Chosen& c : files) {
        if (c.kind != Chosen::Kind::Puzzles) continue;
        if (!c.refusal.empty()) refusals.push_back(c.refusal);
        else count += c.puzzles.size();
    }
    // Counted before any solving: a pack too large is refused at once.
    if (count > 255) {
        // Replaces the refusals gathered so far, so from here only this reason is passed on.
        refusals.assign(1, Ru("В выбранных файлах больше 255 кроссвордов: столько не помещается в один номер."));
        return false;
    }
    size_t done = 0;
    for (Chosen& c : files) {
        if (c.kind != Chosen::Kind::Puzzles || !c.refusal.empty()) continue;
        std::vector<NonPuzzle> taken;
        for (NonPuzzle& p : c.puzzles) {
            // Reported before the solving, so the text names the puzzle being worked on: the third
            // of four shows 3 of 4 at 0.5.
            control.Report(double(done) / double(count),
                           wxString::Format(Ru("Кроссворд %zu из %zu: «%s»\nНа один кроссворд — не больше минуты."), done + 1,
                                            count, p.title)
                               .utf8_string());
            ++done;
            const NonogramSolver::Result r = Settle(p, control.cancelFlag());
            // Must come before the picture test: a cancelled solve leaves a puzzle without a
            // picture, which would be reported as the puzzle's own failing.
            if (control.Cancelled()) return false;
            // A puzzle that came with a picture passes here whatever the solver found; the others
            // have one only if Settle found a single solution.
            if (!p.HasPicture()) {
                refusals.push_back(Ru("Кроссворд ") + Quoted(p.title) + Ru(" из файла\n") + c.path + "\n" +
                                   Unsettled(r, kSolveSeconds) + Ru("\n\nФайл не добавлен."));
                // One unsettled puzzle drops its whole file: if the third fails, the two already
                // taken go as well, and the rest are not tried.
                taken.clear();
                break;
            }
            taken.push_back(std::move(p));
        }
        // AddFiles uses this mark to find the file the issue is named after.
        c.added = !taken.empty();
        for (NonPuzzle& p : taken) pages.push_back(std::move(p));
    }
    return true;
}

wxString PuzzleImport::AddFiles(const std::vector<wxString>& files, const wxString& userDir, MessageSink& sink,
                                const Runner& runner)
{
    // Reading and solving off the GUI thread; asking and writing on it.
    std::vector<Chosen> chosen;
    // Filled by the task through references, so these may be read only once the runner has
    // returned.
    std::vector<NonPuzzle> pages;
    std::vector<wxString> refusals;
    bool solved = false;
    const LongWork::Task work = [&](LongWork::Control& control) {
        for (const wxString& file : files) {
            if (control.Cancelled()) return;
            control.Report(-1, (Ru("Чтение файла ") + wxFileName(file).GetFullName()).utf8_string());
            chosen.push_back(Take(file));
        }
        solved = SolveAll(chosen, pages, refusals, control);
    };
    const LongWork::Result run = runner ? runner(work) : LongWork::RunHere(work);
    // Writing starts further down, so a cancelled run leaves the library as it was.
    if (run.status == LongWork::Status::Cancelled) return wxString();
    if (run.status == LongWork::Status::Failed) {
        // Said, not mistaken for a cancel: nothing was added.
        sink.Show(Ru("Не удалось добавить выбранные файлы: ") + wxString::FromUTF8(run.failure) + ".", Ru("Ошибка"));
        return wxString();
    }
    // What can be added is added first; then the files left out are named, each with its reason.
    wxString added;
    for (const Chosen& c : chosen) {
        // Put in front, so files refused on reading are named before puzzles that failed in
        // solving.
        if (c.kind == Chosen::Kind::Refused) refusals.insert(refusals.begin(), c.refusal);
        if (c.kind == Chosen::Kind::Issue) {
            const wxString target = IssueLibrary::Import(c.path, c.bytes, userDir, sink);
            // The path returned is that of the last issue added; the personal issue, written after
            // this loop, takes precedence. A failed import does not clear an earlier path.
            if (!target.empty()) added = target;
        }
    }
    if (solved && !pages.empty()) {
        // The issue is named after the first file whose puzzles it holds.
        const auto first = std::find_if(chosen.begin(), chosen.end(), [](const Chosen& c) { return c.added; });
        // `first` can be used without a test: pages are filled only from files that SolveAll
        // marked as added.
        const wxString target = WritePersonalIssue(pages, first->path, userDir, sink);
        if (!target.empty()) added = target;
    }
    if (!refusals.empty()) {
        wxString text;
        for (const wxString& r : refusals) text += (text.empty() ? wxString() : Ru("\n\n———\n\n")) + r;
        if (!added.empty()) text = Ru("Остальные выбранные файлы добавлены.\n\n") + text;
        sink.Show(text, Ru("Ошибка"));
    }
    return added;
}

// The end of a sentence that SolveAll begins with the puzzle's title and file, hence the small
// first letter.
wxString PuzzleImport::Unsettled(const NonogramSolver::Result& r, double seconds)
{
    using O = NonogramSolver::Outcome;
    switch (r.outcome) {
    case O::NoSolution: return Ru("не имеет решения: его числа противоречат друг другу.");
    case O::TimedOut:
        return wxString::Format(Ru("не решён за %g с: за это время не удалось найти решение и убедиться, что оно "
                                   "единственное."),
                                seconds);
    case O::OutOfMemory:
        return wxString::Format(Ru("не решён: не хватило памяти (%zu МБ)."), NonogramSolver::kMemoryBudget >> 20);
    default: return Ru("имеет больше одного решения: его нельзя решить однозначно.");
    }
}

NonogramSolver::Result PuzzleImport::Settle(NonPuzzle& p, const std::atomic<bool>& cancel, double seconds,
                                            size_t memoryBytes)
{
    // A picture that came with the puzzle stands even where its clues allow
    // others, and is not held up longer than kRatingSeconds by a puzzle hard
    // to rate.
    NonogramSolver solver;
    const bool pictured = p.HasPicture();
    NonogramSolver::Limits limits;
    limits.seconds = pictured ? kRatingSeconds : seconds;
    limits.memoryBytes = memoryBytes;
    const NonogramSolver::Result r = solver.Solve(p.Clues(), &cancel, {}, limits);
    const bool unfinished = r.outcome == NonogramSolver::Outcome::Cancelled ||
                            r.outcome == NonogramSolver::Outcome::TimedOut ||
                            r.outcome == NonogramSolver::Outcome::OutOfMemory;
    // A solve that was stopped gets the highest grade, since its method and node count describe
    // unfinished work.
    p.difficulty = unfinished ? 5 : Difficulty(r);
    // Only a proven single solution becomes the picture, so for a puzzle that came without one,
    // HasPicture afterwards tells the caller whether it was settled.
    if (!pictured && r.outcome == NonogramSolver::Outcome::Unique) p.SetPicture(r.solution);
    return r;
}

wxString PuzzleImport::WritePersonalIssue(const std::vector<NonPuzzle>& pages, const wxString& firstFile,
                                          const wxString& userDir, MessageSink& sink)
{
    // A single crossword gives the issue its own title; several take the first file's name without
    // its extension, "pack.non" giving "pack".
    const wxString title = pages.size() == 1 ? pages[0].title : wxFileName(firstFile).GetName();
    wxString why;
    const wxString target = PersonalIssue::Create(pages, title, userDir, why);
    if (target.empty())
        sink.Show(Ru("Не удалось сохранить номер из кроссвордов в папку\n") + userDir + Ru("\n\nПричина: ") + why,
                  Ru("Ошибка"));
    return target;
}
