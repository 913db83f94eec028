// ngrm: looks into issue files and makes them.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <cstdint>
#include <stdexcept>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/init.h>

#include "library/IssueLibrary.h"
#include "library/PersonalIssue.h"
#include "library/PuzzleImport.h"
#include "library/RandomCrosswords.h"
#include "base/SilentSink.h"
#include "model/IssueWriter.h"
#include "base/MessageSink.h"
#include "model/NGNumber.h"
#include "model/NonPuzzle.h"
#include "base/RawDeflate.h"
#include "base/AtomicFile.h"
#include "base/OutsideFile.h"
#include "base/FolderNames.h"
#include "base/XmlReader.h"
#include "solver/NonogramSolver.h"
#include "solver/PuzzleGenerator.h"
#include "solver/Tutor.h"
#include "library/PicturePuzzle.h"

namespace {

// Command-line entry to the issue and puzzle code: the first word names a command, and the rest is
// split into options and plain arguments. The entry function refuses options the command does not
// know, then runs one handler whose return value is the exit code. Handlers that build an issue
// end in PackPages, which settles the output name, checks the pages and writes the file. Handlers
// that judge puzzles reduce their input to clues and hand them to CheckOne, which solves and
// prints a verdict. Results go to stdout and complaints to stderr, and a malformed number travels
// as BadArgument up to the entry function.
class StderrSink : public MessageSink {
public:
    // Goes to stderr so that messages of the loading code do not mix with results a caller may be
    // piping from stdout.
    void Show(const wxString& text, const wxString& caption) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), text.utf8_str().data());
    }
    // Questions are answered "no" without waiting, since there is no dialog to show; a command
    // therefore never blocks on input or agrees to anything on the user's behalf.
    bool Ask(const wxString&, const wxString&) override { return false; }
};

// Returns 1 so that a handler can write "return Fail(...)". Loops that go on with the next file
// call it for the message alone and ignore the value.
int Fail(const wxString& message)
{
    std::fprintf(stderr, "ngrm: %s\n", message.utf8_str().data());
    return 1;
}

// Returns nothing, which is why callers write "return Usage(), 2": the comma operator prints first
// and then yields the exit code for a wrong call. Only --help passes stdout.
void Usage(FILE* to = stderr)
{
    std::fputs("usage:\n"
               "  ngrm info FILE.ngrm\n"
               "  ngrm pack [--version V] --n1 N --n2 N --n3 N --name NAME --date DD.MM.YY BODY.xml OUT.ngrm\n"
               "  ngrm unpack FILE.ngrm OUT.xml\n"
               "  ngrm from-non [--n1 N --n2 N --n3 N --name NAME --date DD.MM.YY] [--seconds S] [--memory MB]\n"
               "               OUT.ngrm|FOLDER PUZZLE.non|PUZZLE.xml...\n"
               "  ngrm check [--need unique|lines] [--show] [--seconds S] [--memory MB] FILE.ngrm|BODY.xml|PUZZLE.non|PUZZLE.xml...\n"
               "  ngrm explain FILE.ngrm|PUZZLE [N]\n"
               "  ngrm from-image --size WxH [--colours N] [--threshold T] PICTURE OUT.non\n"
               "  ngrm generate [--size WxH] [--colours N] [--level L] [--seed S] [--symmetric] OUT.non\n"
               "OUT must be named as the library names issues (N1-N2-N3.ngrm); a FOLDER gets that name itself.\n"
               "from-non (also from-xml) solves puzzles given by their clues only; check tells for every\n"
               "puzzle whether it has exactly one solution and what finding it needs; its exit code is 0\n"
               "only when every puzzle has exactly one (--need lines: one that line logic alone finds,\n"
               "without tried cells); --show prints the solution, or two different ones, as rows\n"
               "(0 empty, 1 or the colour's letter painted), and a verdict of no solution names what fails;\n"
               "an issue's body (BODY.xml, as pack takes it) is read as well; --seconds gives up on a\n"
               "puzzle after S seconds\n"
               "(from-non: 60 by default), --memory when solving it would take more than MB megabytes\n"
               "(1024 by default).\n"
               "explain prints the steps a person takes on crossword N (the first by default), one per\n"
               "line, and how many of each kind; its exit code is 0 when the steps reach the solution.\n"
               "from-image lays a PNG, JPEG or GIF picture on a grid of W x H cells (--colours 1,\n"
               "the default, is black and white by a brightness threshold T of 0-255; 2-15 colours are\n"
               "found in the picture), writes the crossword and says what check would say of it.\n"
               "generate makes up a crossword with exactly one solution whose level is what the tutor\n"
               "needs for it: 1 the simple rules only, 2 whole lines (the default), 3 tried cells; sizes\n"
               "5-100, 1-6 colours; the same options and seed (1 by default) give the same crossword.\n"
               "A version below 132608 stores the pages in the old binary form.\n"
               "  ngrm --help | --version\n",
               to);
}

// A parameter that is not what its command takes: said with its name.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --key value pairs and the plain arguments, in order. Strict: an option
// given twice or without its value is refused, and a number must be all
// number ("12abc", "-5" for a count, "nan" are refused, not read in part).
struct Args {
    // Keyed without the leading dashes: "--n1 7" is stored as n1 -> "7", and a flag such as --show
    // as show -> "1".
    std::map<std::string, std::string> options;
    std::vector<std::string> plain;
    // Starts at `from`, so the program name and the command are skipped. "--size 30x20 a.png
    // out.non" gives size -> "30x20" and the plain arguments a.png, out.non. False makes the
    // caller print the usage and exit with 2.
    bool Parse(int argc, char** argv, int from)
    {
        for (int i = from; i < argc; ++i) {
            std::string a = argv[i];
            // Matches only at position 0, so a word with a single dash, such as "-5", counts as a
            // plain argument.
            if (a.rfind("--", 0) == 0) {
                // A flag stands alone; every other option takes the next word.
                const bool flag = a == "--show" || a == "--symmetric";
                // Refuses a bare "--" and an option that is the last word and still needs a value;
                // without the second test argv would be read past its last argument.
                if (a.size() == 2 || (!flag && i + 1 >= argc)) return false;
                // emplace leaves an existing entry alone and reports it, which is how a repeated
                // option is noticed. The index moves on only when a value is taken, so the word
                // after a flag is still looked at by itself.
                if (!options.emplace(a.substr(2), flag ? std::string("1") : std::string(argv[++i])).second) {
                    std::fprintf(stderr, "ngrm: параметр %s указан дважды\n", a.c_str());
                    return false;
                }
            } else {
                plain.push_back(a);
            }
        }
        return true;
    }
    // The default stands in only for an absent option; one given with an empty value comes back
    // empty.
    std::string Get(const std::string& key, const std::string& def = "") const
    {
        auto found = options.find(key);
        return found == options.end() ? def : found->second;
    }
    // A whole number from 0 to `max`.
    static uint32_t Count(const std::string& text, const std::string& what, uint32_t max = UINT32_MAX)
    {
        uint64_t value = 0;
        // Ten digits are enough for 4294967295, the largest 32-bit value, and few enough that
        // stoull cannot overflow 64 bits. Leading zeros count towards the ten.
        bool digits = !text.empty() && text.size() <= 10;
        for (char c : text) digits = digits && c >= '0' && c <= '9';
        if (digits) value = std::stoull(text);
        // Compared in 64 bits before narrowing: 9999999999 has ten digits and passes the length
        // test, but is refused here instead of being cut down to a wrong 32-bit number.
        if (!digits || value > max)
            throw BadArgument("неверное число в " + what + ": «" + text + "» (нужно целое от 0 до " +
                              std::to_string(max) + ")");
        return uint32_t(value);
    }
    uint32_t Count(const std::string& key, uint32_t def, uint32_t max = UINT32_MAX) const
    {
        // The default is returned as it is, without being held against `max`; only text the user
        // typed is checked.
        const auto found = options.find(key);
        return found == options.end() ? def : Count(found->second, "--" + key, max);
    }
    // A finite number from `min` to `max`.
    double Real(const std::string& key, double def, double min, double max) const
    {
        const auto found = options.find(key);
        if (found == options.end()) return def;
        const std::string& text = found->second;
        double value = 0;
        size_t used = 0;
        try {
            // `used` receives how many characters were read: for "12abc" it is 2 of 5, and the
            // comparison with the full length below refuses the text.
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            // Text that is no number, or is out of range for a double, ends with zero characters
            // used and so fails the same test as a partly read one.
            used = 0;
        }
        // The separate test for empty text is needed because there zero characters used equals the
        // length. isfinite is needed because stod reads "nan" in full, and NaN is neither below
        // `min` nor above `max`.
        if (text.empty() || used != text.size() || !std::isfinite(value) || value < min || value > max)
            throw BadArgument("неверное число в --" + key + ": «" + text + "»");
        return value;
    }
};

// Each field has a default, so a command may leave any of them out. The default version is above
// the 132608 named in the usage text, which means pages are stored as XML unless an older version
// is asked for. A bad number leaves through BadArgument.
IssueHeader HeaderFrom(const Args& args)
{
    IssueHeader h;
    h.version = args.Count("version", 133120);
    h.n1 = args.Count("n1", 0);
    h.n2 = args.Count("n2", 1);
    h.n3 = args.Count("n3", 1);
    h.name = wxString::FromUTF8(args.Get("name", "Сетчатик"));
    h.date = wxString::FromUTF8(args.Get("date", "01.01.26"));
    return h;
}

// Arguments are taken as UTF-8 whatever the locale is; bytes that are not valid UTF-8 give an
// empty string.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

int Info(const std::string& path)
{
    StderrSink sink;
    NGNumber issue(sink, wxString());
    tcNumberInfo info;
    // The numbers are first taken from the file name, and the same `info` is then handed to the
    // load, so this has to come before it.
    tcNumberInfo::FromFileName(Wx(path), info);
    if (info.n1.empty()) info.n1 = "0";
    if (!issue.LoadFrom(Wx(path), info, true)) return 1;
    std::printf("%s, %s, n1=%s n2=%s n3=%s, version %u, %zu pages\n", info.DisplayTitle().utf8_str().data(),
                info.date.utf8_str().data(), info.n1.utf8_str().data(), info.n2.utf8_str().data(),
                info.n3.utf8_str().data(), issue.version, issue.pages.size());
    for (const NGPage& page : issue.pages) {
        wxString flags;
        if (page.digitalAllowed) flags << " digital";
        if (page.hintsAllowed) flags << " hints";
        if (page.realTime) flags << " realtime";
        if (page.mixed) flags << " mixed";
        if (page.IsLink()) flags << " link";
        if (page.wide) flags << " wide";
        // One line with a hidden number is enough, and the break keeps the word from being printed
        // once per line.
        for (const LineSpec& s : page.board.lineSpecs)
            if (!s.hidden.empty()) {
                flags << " hidden";
                break;
            }
        wxString name = page.name;
        // U+0402 marks a hidden letter in a title and is shown as an underscore. The replacement
        // is made in a copy, as the page itself is const.
        name.Replace(wxString(wxUniChar(0x0402)), "_");
        // Each flag carries its own leading space, so the format has none before it: a page with
        // two colours and hints prints "colours 2, hints, contest ...".
        std::printf("%3d. %dx%d, colours %d,%s, contest %d, \"%s\"\n", page.pageNumber, page.width, page.height,
                    page.colourCount, flags.utf8_str().data(), page.contestKind, name.utf8_str().data());
    }
    return 0;
}

// A folder gets the issue under the library's name; a file name must be
// one the library's "Добавить" takes.
bool OutputPath(const IssueHeader& header, const std::string& out, wxString& path)
{
    // With an error code is_directory does not throw; a path that does not exist yet simply counts
    // as no directory and is judged as a file name.
    std::error_code ec;
    if (std::filesystem::is_directory(out, ec)) {
        // The name comes from the header, so --n1 7 --n3 900 with the default n2 of 1 puts
        // 7-1-900.ngrm into the folder.
        path = Wx(out) + "/" + IssueLibrary::NameFor(header.n1, header.n2, header.n3);
        return true;
    }
    path = Wx(out);
    if (IssueLibrary::LibraryName(path)) return true;
    Fail(Wx(out) + wxString::FromUTF8(": такое имя библиотека не примет. Имя файла номера — три числа через дефис "
                                      "с расширением .ngrm, например 7-1-900.ngrm; если указать папку, файл получит "
                                      "такое имя сам."));
    return false;
}

// Shared end of pack and from-non. It takes the body as XML for either format and converts it when
// the version needs the binary one. An unsuitable output name gives 2, like other wrong arguments;
// a bad body or a failed write gives 1.
int PackPages(const IssueHeader& header, const std::string& xmlBody, const std::string& out)
{
    wxString target;
    if (!OutputPath(header, out, target)) return 2;
    std::vector<NGPage> pages;
    wxString why;
    // Parsed even when the XML is stored unchanged: this is what rejects a broken body before
    // anything is written, and it supplies the page count that Pack needs.
    if (!IssueWriter::ReadXmlPages(xmlBody, pages, why)) return Fail(why);
    if (pages.empty()) return Fail(wxString::FromUTF8("в номере нет ни одной страницы"));
    std::string body;
    if (header.version >= NGNumber::kXmlVersion) {
        body = xmlBody;
    } else {
        // 127 pages pass and 128 are refused. The limit belongs to the binary form only, so the
        // XML branch has no such test.
        if (pages.size() >= 128) return Fail(wxString::FromUTF8("в старом формате не больше 127 страниц"));
        // The records are gathered into one body in page order. The first page that cannot be
        // expressed ends the command with its number, before the output file is touched.
        for (const NGPage& page : pages)
            if (!IssueWriter::Record(page, body, why))
                return Fail(wxString::Format("page %d: ", page.pageNumber) + why);
    }
    if (!AtomicFile::Write(target, IssueWriter::Pack(header, body, int(pages.size()))))
        return Fail(wxString::FromUTF8("не могу записать ") + target);
    // When OUT was a folder, this line is where the caller learns which name the file got.
    std::printf("%s\n", target.utf8_str().data());
    return 0;
}

int Pack(const Args& args)
{
    // The order is fixed: the body to read comes first, the issue to write second.
    if (args.plain.size() != 2) return Usage(), 2;
    std::string xml;
    if (!AtomicFile::ReadAll(Wx(args.plain[0]), xml)) return Fail(wxString::FromUTF8("не могу прочитать ") + Wx(args.plain[0]));
    return PackPages(HeaderFrom(args), xml, args.plain[1]);
}

int Unpack(const Args& args)
{
    if (args.plain.size() != 2) return Usage(), 2;
    StderrSink sink;
    NGNumber issue(sink, wxString());
    tcNumberInfo info;
    // Loading comes first even though the XML branch reads the file again: it proves that the file
    // is an issue and tells which version, and so which branch, applies.
    if (!issue.LoadFrom(Wx(args.plain[0]), info, true)) return 1;
    std::string body;
    // For an XML issue the stored text itself is written out, not a new rendering of the parsed
    // pages. Only the older binary form has its XML rebuilt from the pages.
    if (issue.version >= NGNumber::kXmlVersion) {
        std::string packed;
        AtomicFile::ReadAll(Wx(args.plain[0]), packed);
        // The inflated size is limited to 64 MiB (64 << 20 bytes), so a small packed file cannot
        // expand without bound.
        RawDeflate::Inflate(packed, body, size_t(64) << 20);
        // The header sits in front of the body within the inflated data; with it removed, what is
        // left is the form that pack accepts.
        body.erase(0, NGNumber::kHeaderSize);
    } else {
        body = IssueWriter::XmlBody(issue.pages);
    }
    if (!AtomicFile::Write(Wx(args.plain[1]), body)) return Fail(wxString::FromUTF8("не могу записать ") + Wx(args.plain[1]));
    return 0;
}

// What the solver needed, for a publisher.
std::string Verdict(const NonogramSolver::Result& r, const NonogramSolver::Limits& limits)
{
    using O = NonogramSolver::Outcome;
    if (r.outcome == O::NoSolution) return r.why.empty() ? "нет решения" : "нет решения: " + r.why;
    // A cancelled run and one that ran out of time are worded alike: either way nothing is known
    // about the solutions.
    if (r.outcome == O::Cancelled || r.outcome == O::TimedOut) return "не решён в отведённое время";
    if (r.outcome == O::OutOfMemory)
        return "не решён: не хватило памяти (" + std::to_string(limits.memoryBytes >> 20) + " МБ)";
    std::string how;
    switch (r.method) {
    case NonogramSolver::Method::LineLogic: how = "логика строк"; break;
    case NonogramSolver::Method::Probing: how = "логика строк и пробы (проб: " + std::to_string(r.probes) + ")"; break;
    case NonogramSolver::Method::Search:
        how = "перебор (узлов: " + std::to_string(r.nodes) + ", проб: " + std::to_string(r.probes) + ")";
        break;
    }
    // Only Unique and Several are expected here, as the other outcomes returned above. A new
    // Outcome value would need its own branch, or it would be reported as several solutions.
    return (r.outcome == O::Unique ? "единственное решение, " : "несколько решений, ") + how;
}

// --seconds (0: no limit) and --memory in MB, as the solver takes them.
NonogramSolver::Limits LimitsOf(const Args& args, double seconds)
{
    NonogramSolver::Limits limits;
    // `seconds` is the calling command's own default: 0 for check, 10 for from-image and the
    // import's constant for from-non. Values outside 0 to 1e7 are refused.
    limits.seconds = args.Real("seconds", seconds, 0, 1e7);
    // At least 16 MB are granted, so --memory 5 gives 16 << 20 = 16777216 bytes. The fraction is
    // dropped before the shift: 100.7 counts as 100 MB.
    limits.memoryBytes = size_t(std::max(16.0, args.Real("memory", 1024, 0, 1 << 24))) << 20;
    return limits;
}

// A solution as rows of characters, as a .non goal has them: 0 empty, 1
// painted in black and white, the letter a, b, … of colour 1, 2, … else.
void PrintPicture(const char* caption, const std::vector<uint8_t>& cells, int width, int colours)
{
    std::printf("  %s:\n", caption);
    // Walks whole rows only; a remainder shorter than `width` is not printed. `width` must be
    // above zero because it is also the step of the loop.
    for (size_t row = 0; row + size_t(width) <= cells.size(); row += size_t(width)) {
        std::string line = "  ";
        // With more than one colour, cell value 3 becomes 'a' + 3 - 1 = 'c'. With one colour every
        // painted cell is '1', whatever its value.
        for (size_t i = row; i < row + size_t(width); ++i)
            line += cells[i] == 0 ? '0' : colours > 1 ? char('a' + cells[i] - 1) : '1';
        std::printf("%s\n", line.c_str());
    }
}

// One line per puzzle (and with `show` its solutions); true when the
// crossword has one picture (and, with `lines`, line logic alone finds it).
bool CheckOne(const std::string& file, int number, const PuzzleClues& clues, int colours, const wxString& title,
              const NonogramSolver::Limits& limits, bool lines, bool show = false)
{
    NonogramSolver solver;
    const NonogramSolver::Result r = solver.Solve(clues, nullptr, {}, limits);
    wxString name = title;
    name.Replace(wxString(wxUniChar(0x0402)), "_");
    std::printf("%s: %d. %dx%d, цветов %d, \"%s\": %s\n", file.c_str(), number, clues.width, clues.height, colours,
                name.utf8_str().data(), Verdict(r, limits).c_str());
    // Nothing is printed for the other outcomes even with --show, as only Unique and Several have
    // solutions to lay out.
    if (show && r.outcome == NonogramSolver::Outcome::Unique) PrintPicture("решение", r.solution, clues.width, colours);
    if (show && r.outcome == NonogramSolver::Outcome::Several) {
        PrintPicture("решение 1", r.solution, clues.width, colours);
        PrintPicture("решение 2", r.second, clues.width, colours);
    }
    // With `lines`, a puzzle that has one solution but needed probing or search counts as not
    // passed. Check adds this result to its total as 0 or 1.
    return r.outcome == NonogramSolver::Outcome::Unique && (!lines || r.method == NonogramSolver::Method::LineLogic);
}

// An issue's body as pack takes it and unpack gives it (BODY.xml, rooted
// in <issue>): false when the file is not one. Other files are not read here.
bool ReadBody(const std::string& file, std::vector<NGPage>& pages)
{
    // Tested before the file is opened. False from this function is not an error for Check; it
    // goes on to the other readers, so the reason in `why` is dropped.
    if (!FolderNames::HasExtension(Wx(file), ".xml")) return false;
    std::string bytes;
    wxString why;
    if (!OutsideFile::Read(Wx(file), OutsideFile::kMaxIssueFile, bytes, why)) return false;
    pugi::xml_document doc;
    // The root element tells an issue's body from a puzzle in XML, which has the same extension
    // and is left to the puzzle reader.
    if (!XmlReader::Parse(bytes, doc) || std::string(doc.document_element().name()) != "issue") return false;
    return IssueWriter::ReadXmlPages(doc, pages, why);
}

int Check(const Args& args)
{
    if (args.plain.empty()) return Usage(), 2;
    // The default of 0 seconds means no time limit, so a hard puzzle runs until it is settled or
    // the memory limit stops it.
    const NonogramSolver::Limits limits = LimitsOf(args, 0);
    const std::string need = args.Get("need", "unique");
    if (need != "unique" && need != "lines") return Usage(), 2;
    const bool lines = need == "lines";
    const bool show = args.options.count("show") > 0;
    // `all` and `unique` count puzzles, while `failed` counts files that could not be read. They
    // are kept apart because an unreadable file adds nothing to the totals but must still spoil
    // the exit code.
    int all = 0, unique = 0, failed = 0;
    for (const std::string& file : args.plain) {
        // Common form of the three sources, an issue's body, a puzzle file and a packed issue, so
        // that one loop below can check them all.
        struct Puzzle {
            PuzzleClues clues;
            int number, colours;
            wxString title;
            bool link = false;
        };
        std::vector<Puzzle> puzzles;
        std::vector<NGPage> body;
        if (ReadBody(file, body)) {
            for (const NGPage& page : body)
                puzzles.push_back({page.ShownClues(), int(puzzles.size() + 1), page.colourCount, page.name, page.IsLink()});
        } else if (PuzzleImport::IsPuzzleFile(Wx(file))) {
            std::vector<NonPuzzle> read;
            wxString why;
            if (!PuzzleImport::Read(Wx(file), read, why)) {
                Fail(Wx(file) + ": " + why);
                // A file that cannot be read does not end the run; the remaining files are still
                // checked.
                ++failed;
                continue;
            }
            // size() is taken before the element is added, so the puzzles of a file are numbered
            // 1, 2, 3 and so on.
            for (const NonPuzzle& p : read) puzzles.push_back({p.Clues(), int(puzzles.size() + 1), p.ColourCount(), p.title});
        } else {
            // An issue is read once; only what is not one is judged by its content. The program's own
            // messages about a broken issue speak of deleting it, which this tool never does.
            SilentSink sink;
            NGNumber issue(sink, wxString());
            tcNumberInfo info;
            if (!issue.LoadFrom(Wx(file), info, true)) {
                // Reached only after the load as an issue has failed. The content then decides
                // between puzzles under an unusual name, a damaged issue and a file of neither
                // kind, and the last two get different messages.
                const PuzzleImport::Chosen taken = PuzzleImport::Take(Wx(file));
                if (taken.kind == PuzzleImport::Chosen::Kind::Puzzles && taken.refusal.empty()) {
                    for (const NonPuzzle& p : taken.puzzles)
                        puzzles.push_back({p.Clues(), int(puzzles.size() + 1), p.ColourCount(), p.title});
                } else {
                    Fail(Wx(file) + (taken.kind == PuzzleImport::Chosen::Kind::Issue
                                         ? wxString::FromUTF8(": номер повреждён, его не прочитать")
                                         : wxString::FromUTF8(": это не номер газеты и не файл кроссвордов")));
                    ++failed;
                    continue;
                }
            }
            for (const NGPage& page : issue.pages) {
                if (page.IsLink()) {
                    // A link page is kept, with empty clues, only so that it can be named in the
                    // output; the flag makes the loop below skip it before the solver sees those
                    // clues.
                    puzzles.push_back({PuzzleClues(), page.pageNumber, 0, page.name, true});
                    continue;
                }
                // The clues as the reader sees them: hidden numbers and mixed
                // lines may allow pictures the full clues would not.
                puzzles.push_back({page.ShownClues(), page.pageNumber, page.colourCount, page.name});
            }
        }
        for (const Puzzle& p : puzzles) {
            if (p.link) {
                std::printf("%s: %d. кроссворд-связка, не проверяется\n", file.c_str(), p.number);
                continue;
            }
            // Counted after the link test, so link pages do not enter "N of M" and cannot lower
            // the result.
            ++all;
            unique += CheckOne(file, p.number, p.clues, p.colours, p.title, limits, lines, show);
        }
    }
    std::printf(lines ? "решаются логикой строк: %d из %d\n" : "с единственным решением: %d из %d\n", unique, all);
    // Success needs at least one checked puzzle: a run over link pages only gives 1, as does one
    // where every puzzle passed but a file could not be read.
    return unique == all && failed == 0 && all > 0 ? 0 : 1;
}

const char* RuleName(Tutor::Rule rule)
{
    // Short names for the closing summary of explain. A rule without a case here would be counted
    // there under an empty name.
    switch (rule) {
    case Tutor::Rule::EmptyLine: return "линия без чисел";
    case Tutor::Rule::NoColour: return "нет общего цвета";
    case Tutor::Rule::Gap: return "промежуток короче блоков";
    case Tutor::Rule::Overlap: return "перекрытие блока";
    case Tutor::Rule::Complete: return "готовый блок";
    case Tutor::Rule::Reach: return "клетки вне досягаемости";
    case Tutor::Rule::WholeLine: return "вся линия";
    case Tutor::Rule::Tried: return "проба клетки";
    default: return "";
    }
}

// The steps of the tutor from an empty board, one per line, and a summary:
// a difficulty a publisher can read.
int Explain(const Args& args)
{
    if (args.plain.empty() || args.plain.size() > 2) return Usage(), 2;
    const std::string& file = args.plain[0];
    // Count lets 0 through; the lookups below then decide whether such a crossword exists. The
    // limit of 100000 keeps the conversion to int exact.
    const int number = args.plain.size() == 2 ? int(Args::Count(args.plain[1], "номере кроссворда", 100000)) : 1;
    Tutor::Board board;
    wxString title;
    if (PuzzleImport::IsPuzzleFile(Wx(file))) {
        std::vector<NonPuzzle> read;
        wxString why;
        if (!PuzzleImport::Read(Wx(file), read, why)) return Fail(Wx(file) + ": " + why);
        // Numbers start at 1. The lower test has to stay, since with 0 the index below would wrap
        // round to a huge value.
        if (number < 1 || size_t(number) > read.size())
            return Fail(wxString::Format(wxString::FromUTF8("в файле нет кроссворда %d"), number));
        const NonPuzzle& p = read[size_t(number - 1)];
        board.clues = p.Clues();
        board.width = board.clues.width;
        board.height = board.clues.height;
        for (uint8_t c : p.Picture()) board.picture.push_back(int8_t(c));
        title = p.title;
    } else {
        StderrSink sink;
        NGNumber issue(sink, wxString());
        tcNumberInfo info;
        if (!issue.LoadFrom(Wx(file), info, true)) return 1;
        const NGPage* page = nullptr;
        // Looked up by the page's own number, not its position, so gaps in the numbering do no
        // harm. The pointer refers into `issue` and is valid only within this block.
        for (const NGPage& candidate : issue.pages)
            if (candidate.pageNumber == number) page = &candidate;
        if (!page) return Fail(wxString::Format(wxString::FromUTF8("в номере нет кроссворда %d"), number));
        if (page->IsLink()) return Fail(wxString::FromUTF8("кроссворд-связка: подсказка хода для него недоступна"));
        board = Tutor::FromPage(*page);
        title = page->name;
    }
    // Zero means an open cell, and the count of open cells at the end relies on that. Both
    // branches above must have set the width and height by now.
    board.cells.assign(size_t(board.width) * board.height, 0);
    title.Replace(wxString(wxUniChar(0x0402)), "_"); // a hidden letter, as check prints it
    std::printf("%s: %d. %dx%d, \"%s\"\n", file.c_str(), number, board.width, board.height, title.utf8_str().data());
    std::fflush(stdout);
    Tutor tutor;
    tutor.probeWork = 50000000; // a publisher waits for a whole path
    // Ordered by rule, so the summary lists the rules in the order of the enumeration and not in
    // the order they were first used.
    std::map<Tutor::Rule, int> counts;
    std::vector<std::string> tried;
    int steps = 0;
    // Declared outside the loop because the step that ends it is still needed afterwards: its kind
    // tells whether the board was solved, and its sentence says why not.
    Tutor::Step step;
    for (;;) {
        step = tutor.Next(board);
        // Any kind other than these two carries no move to make, be it the finished board or a
        // dead end, so it is neither counted nor applied.
        if (step.kind != Tutor::Kind::Line && step.kind != Tutor::Kind::TriedCell) break;
        ++steps;
        ++counts[step.rule];
        std::string where;
        if (step.kind == Tutor::Kind::TriedCell) {
            where = "строка " + std::to_string(step.cellY + 1) + ", столбец " + std::to_string(step.cellX + 1) + ": ";
            // Cells are counted from 0 inside and printed from 1, row first: cellY 2 and cellX 4
            // appear as (3, 5), in line with the wording of the step itself.
            tried.push_back("(" + std::to_string(step.cellY + 1) + ", " + std::to_string(step.cellX + 1) + ")");
        }
        // After "строка 3, столбец 5:" the sentence goes on in lower case.
        std::string sentence = step.sentence;
        if (!where.empty()) {
            wxString text = wxString::FromUTF8(sentence);
            // Russian capitals by their code points: the tool runs in any locale.
            const wxChar32 first = text.empty() ? 0 : text[0].GetValue();
            // Capitals from А to Я lie 0x20 below their small letters: П, U+041F, becomes U+043F.
            // Ё lies outside that range and has its own line. Both tests use the saved first
            // letter, so one cannot act on the other's result.
            if (first >= 0x0410 && first <= 0x042F) text[0] = wxUniChar(first + 0x20);
            if (first == 0x0401) text[0] = wxUniChar(0x0451);
            sentence = text.utf8_string();
        }
        std::printf("%d. %s%s\n", steps, where.c_str(), sentence.c_str());
        std::fflush(stdout); // a run stopped early keeps the steps found so far
        // The tutor only proposes a step; without applying it the next call would start from the
        // same board and the path would not advance.
        Tutor::Apply(board, step);
    }
    const bool solved = step.kind == Tutor::Kind::Solved;
    int open = 0;
    for (int8_t c : board.cells) open += c == 0;
    // On failure the tutor's last sentence gives the reason, followed by how many cells stayed
    // open.
    std::printf("%s\n", solved ? ("решён за " + Tutor::Count(steps, "шаг", "шага", "шагов")).c_str()
                               : (step.sentence + "; открыто " + Tutor::Count(open, "клетка", "клетки", "клеток")).c_str());
    for (const auto& [rule, count] : counts) std::printf("  %s: %d\n", RuleName(rule), count);
    if (!tried.empty()) {
        std::string cells;
        for (const std::string& t : tried) cells += (cells.empty() ? "" : ", ") + t;
        std::printf("  пробы понадобились в клетках (строка, столбец): %s\n", cells.c_str());
    }
    return solved ? 0 : 1;
}

// --size WxH (or `def` when not given); false, said, when it is not that.
bool GridSize(const Args& args, const char* def, int& width, int& height)
{
    const std::string size = args.Get("size", def);
    char x = 0, extra = 0;
    // Exactly three fields must match: "30x20" gives 30, 'x', 20 and nothing more. "30x20a"
    // matches a fourth and "30" only one, so both are refused. Only the form is judged here, not
    // whether the numbers suit a grid.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 && (x == 'x' || x == 'X')) return true;
    Fail(wxString::FromUTF8("размер сетки задаётся как --size ШИРИНАxВЫСОТА, например --size 30x20"));
    return false;
}

int FromImage(const Args& args)
{
    if (args.plain.size() != 2) return Usage(), 2;
    int width = 0, height = 0;
    // The empty default cannot match the size pattern, which makes --size compulsory for this
    // command.
    if (!GridSize(args, "", width, height)) return 1;
    // The bound of 1000 only keeps the number small enough for an int; it is not the range of
    // usable colour counts, which PicturePuzzle::Make gets to judge.
    const int colours = int(args.Count("colours", 1, 1000));
    const int threshold = int(args.Count("threshold", 128, 1000));
    const wxString picture = Wx(args.plain[0]);
    PicturePuzzle::Image image;
    PicturePuzzle::Grid grid;
    wxString why;
    LongWork::Control control;
    // Make runs only when Load has succeeded, and whichever of them fails leaves its reason in
    // `why`.
    if (!PicturePuzzle::Load(picture, image, why, control) ||
        !PicturePuzzle::Make(image, width, height, colours, threshold, grid, why))
        return Fail(picture + ": " + why);
    NonPuzzle puzzle;
    puzzle.width = grid.width;
    puzzle.height = grid.height;
    // The size and title are set before FromParts, which gets this same object along with the
    // colours and cells. The title is the picture's name without folder and extension.
    puzzle.title = wxFileName(picture).GetName();
    if (!NonPuzzle::FromParts(puzzle, grid.colours, nullptr, &grid.cells, why)) return Fail(picture + ": " + why);
    const wxString out = Wx(args.plain[1]);
    if (!AtomicFile::Write(out, puzzle.NonText(), why)) return Fail(out + ": " + why);
    // The verdict is information only: the crossword is already written, and the exit code stays 0
    // even when it has several solutions or was not solved within the default 10 seconds.
    CheckOne(args.plain[1], 1, puzzle.Clues(), puzzle.ColourCount(), puzzle.title, LimitsOf(args, 10), false);
    return 0;
}

int Generate(const Args& args)
{
    if (args.plain.size() != 1) return Usage(), 2;
    PuzzleGenerator::Options o;
    if (!GridSize(args, "15x15", o.width, o.height)) return 1;
    o.colours = int(args.Count("colours", 1, 1000));
    o.level = int(args.Count("level", 2, 1000));
    o.seed = args.Count("seed", 1);
    o.symmetric = args.Get("symmetric") == "1";
    // An empty text means the options can be used. Asked before Make, so that an impossible
    // request ends with a reason at once.
    const std::string bad = PuzzleGenerator::Check(o);
    if (!bad.empty()) return Fail(wxString::FromUTF8(bad));
    PuzzleGenerator generator;
    // On a terminal the tries are counted as they go: a large crossword takes a while.
    if (isatty(STDERR_FILENO))
        generator.progress = [](int pictures, int changes) {
            // The carriage return without a newline makes each count overwrite the one before.
            // `pictures` starts at 0, hence the + 1.
            std::fprintf(stderr, "\rкартинка %d, изменений %d ", pictures + 1, changes);
        };
    const PuzzleGenerator::Result made = generator.Make(o);
    // Clears the counter line so that the result or an error starts on an empty one. `progress` is
    // unset when stderr is not a terminal, and then no control codes are sent.
    if (generator.progress) std::fputs("\r\033[K", stderr);
    if (!made.ok) return Fail(wxString::FromUTF8(made.why));
    NonPuzzle puzzle;
    wxString why;
    if (!RandomCrosswords::Puzzle(o, made, RandomCrosswords::RandomTitle(o), puzzle, why)) return Fail(why);
    const wxString out = Wx(args.plain[0]);
    if (!AtomicFile::Write(out, puzzle.NonText(), why)) return Fail(out + ": " + why);
    // Prints the level the generator reports for the finished crossword, not the one from the
    // options.
    std::printf("%s: %dx%d, сложность %d\n", args.plain[0].c_str(), o.width, o.height, made.level);
    return 0;
}

int FromNon(const Args& args)
{
    // OUT comes first here, unlike in the other commands, because any number of puzzle files may
    // follow it.
    if (args.plain.size() < 2) return Usage(), 2;
    std::vector<NonPuzzle> pages;
    // Settle wants a flag that can stop it; nothing sets this one, so only the time and memory
    // limits end a solve.
    const std::atomic<bool> never{false};
    const NonogramSolver::Limits limits = LimitsOf(args, PuzzleImport::kSolveSeconds);
    for (size_t i = 1; i < args.plain.size(); ++i) {
        const wxString file = Wx(args.plain[i]);
        std::vector<NonPuzzle> puzzles;
        wxString why;
        if (!PuzzleImport::Read(file, puzzles, why)) {
            Fail(file + wxString::FromUTF8(" пропущен: ") + why);
            continue;
        }
        for (NonPuzzle& puzzle : puzzles) {
            const NonogramSolver::Result r = PuzzleImport::Settle(puzzle, never, limits.seconds, limits.memoryBytes);
            // A puzzle is kept only when it has a picture after Settle. One that has none is
            // skipped with the solver's verdict, and the others still go into the issue.
            if (!puzzle.HasPicture()) {
                Fail(file + wxString::FromUTF8(" «") + puzzle.title + wxString::FromUTF8("» пропущен: ") +
                     Wx(Verdict(r, limits)));
                continue;
            }
            pages.push_back(std::move(puzzle));
        }
    }
    // Skipped puzzles do not fail the command as long as one is left; only an issue without pages
    // is refused.
    if (pages.empty()) return Fail(wxString::FromUTF8("ни один кроссворд не подошёл, номер не создан"));
    // The body is built as XML for any version; PackPages turns it into binary records when
    // --version asks for the old form.
    return PackPages(HeaderFrom(args), PersonalIssue::IssueBody(pages, false), args.plain[0]);
}

} // namespace

int main(int argc, char** argv)
{
    // Help and version are answered before wxWidgets is started, as neither needs it.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return Usage(stdout), 0;
    if (argc == 2 && std::string(argv[1]) == "--version") return std::printf("ngrm %s\n", NG_VERSION), 0;
    // Keeps wxWidgets initialised until main returns, so it has to be created before any handler
    // runs.
    wxInitializer wx;
    if (argc < 2) return Usage(), 2;
    const std::string command = argv[1];
    Args args;
    if (!args.Parse(argc, argv, 2)) return Usage(), 2;
    // An option a command does not know is refused, not ignored: --colors was taken as black and white.
    const std::map<std::string, std::set<std::string>> known = {
        {"info", {}},
        {"pack", {"version", "n1", "n2", "n3", "name", "date"}},
        {"unpack", {}},
        {"from-non", {"version", "n1", "n2", "n3", "name", "date", "seconds", "memory"}},
        {"from-xml", {"version", "n1", "n2", "n3", "name", "date", "seconds", "memory"}},
        {"check", {"seconds", "memory", "need", "show"}},
        {"explain", {}},
        {"from-image", {"size", "colours", "threshold", "seconds", "memory"}},
        {"generate", {"size", "colours", "level", "seed", "symmetric"}},
    };
    // An unknown command has no entry and passes this check; it matches none of the calls below
    // and ends at the usage text.
    if (const auto found = known.find(command); found != known.end())
        for (const auto& [option, value] : args.options)
            if (!found->second.count(option)) {
                std::fprintf(stderr, "ngrm %s: неизвестный параметр --%s\n", command.c_str(), option.c_str());
                return Usage(), 2;
            }
    try {
        // With any other number of files this test fails and control falls through to the usage at
        // the end; the other handlers check their own argument counts.
        if (command == "info" && args.plain.size() == 1) return Info(args.plain[0]);
        if (command == "pack") return Pack(args);
        if (command == "unpack") return Unpack(args);
        if (command == "from-non" || command == "from-xml") return FromNon(args);
        if (command == "check") return Check(args);
        if (command == "explain") return Explain(args);
        if (command == "from-image") return FromImage(args);
        if (command == "generate") return Generate(args);
    } catch (const BadArgument& bad) {
        // Caught ahead of std::exception, which is also its base: in the other order a wrong
        // argument would end with 1 instead of 2.
        Fail(wxString::FromUTF8(bad.what()));
        return 2;
    } catch (const std::exception& e) {
        return Fail(wxString::FromUTF8("не удалось: ") + wxString(e.what()));
    }
    Usage();
    return 2;
}
