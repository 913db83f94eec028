/*
 * Makes issue files in the user's folder and opens them for tests. XmlIssue wraps page XML through
 * Body and packs it, Write stores bytes under the name an info gives, and Install copies a
 * finished file there instead. OpenForPlay then loads by path.
 */
#include "common/IssueFiles.h"
#include "model/PlayKit.h"
#include "common/TempDir.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

#include <filesystem>

std::string IssueFiles::UserDir()
{
    return GetOptions().UserDir().utf8_string();
}

tcNumberInfo IssueFiles::Info(const std::string& n1, const std::string& n2, const std::string& n3)
{
    tcNumberInfo info;
    info.n1 = wxString::FromUTF8(n1);
    info.n2 = wxString::FromUTF8(n2);
    info.n3 = wxString::FromUTF8(n3);
    info.ext = ".ngrm";
    return info;
}

std::string IssueFiles::Write(const tcNumberInfo& info, const std::string& bytes)
{
    const std::string path = UserDir() + "/" + info.FileName().utf8_string();
    TempDir::WriteFile(path, bytes);
    return path;
}

// The pages go in verbatim, so the caller escapes them: "<page/>" gives "<issue><page/></issue>"
// after the XML declaration.
std::string IssueFiles::Body(const std::string& pagesXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issue>" + pagesXml + "</issue>";
}

std::string IssueFiles::XmlIssue(const IssueHeader& header, const std::string& pagesXml, int pageCount)
{
    return IssueWriter::Pack(header, Body(pagesXml), pageCount);
}

std::string IssueFiles::ReadPacked(const std::string& path)
{
    return TempDir::ReadFile(path);
}

tcNumberInfo IssueFiles::Install(const std::string& source)
{
    const std::string name = std::filesystem::path(source).filename().string();
    // Overwriting lets a test install the same issue twice; without it the second copy would
    // throw.
    std::filesystem::copy_file(source, UserDir() + "/" + name, std::filesystem::copy_options::overwrite_existing);
    tcNumberInfo info;
    tcNumberInfo::FromFileName(wxString::FromUTF8(name), info);
    return info;
}

PlayKit IssueFiles::OptionsKit()
{
    return PlayKit{GetOptions().CurType != 0, GetOptions().Rotate};
}

bool IssueFiles::OpenForPlay(NGNumber& issue, const wxString& path, const PlayKit& kit)
{
    tcNumberInfo info;
    tcNumberInfo::FromFileName(path, info);
    // Play opens only after a successful load; a failed load returns false at once.
    return issue.LoadFrom(path, info, true) && issue.OpenForPlay(kit);
}
