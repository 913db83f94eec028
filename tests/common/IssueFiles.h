#pragma once
#include <string>

#include "model/IssueWriter.h"
#include "model/PlayKit.h"
#include "model/tcNumberInfo.h"

class NGNumber;

// Issue files for tests, written into the user data folder under their
// library name n1-n2-n3.ngrm.
struct IssueFiles {
    static std::string UserDir();
    static tcNumberInfo Info(const std::string& n1, const std::string& n2, const std::string& n3);
    // Writes the packed issue and returns its path.
    static std::string Write(const tcNumberInfo& info, const std::string& bytes);
    static std::string XmlIssue(const IssueHeader& header, const std::string& pagesXml, int pageCount = 0);
    static std::string Body(const std::string& pagesXml);
    static std::string ReadPacked(const std::string& path);
    // Copies a built issue file (the sample, the old-format one) into the user folder.
    static tcNumberInfo Install(const std::string& source);
    // What the program opens an issue for play with, from the options.
    static PlayKit OptionsKit();
    // Reads the issue file at `path` and opens it for play with the kit (its progress restored).
    static bool OpenForPlay(NGNumber& issue, const wxString& path, const PlayKit& kit);
};
