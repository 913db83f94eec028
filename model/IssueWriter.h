#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

namespace pugi { class xml_document; }
class NGPage;

struct IssueHeader {
    uint32_t version = 133120;
    uint32_t n1 = 0, n2 = 0, n3 = 0;
    wxString name;
    wxString date;
};

// Makes issue files: the tool that builds the shipped issue and the tests use it.
class IssueWriter {
public:
    // The whole file: header and body behind raw DEFLATE.
    static std::string Pack(const IssueHeader& header, const std::string& body, int pageCount);
    // An XML body from page elements.
    static std::string XmlBody(const std::vector<NGPage>& pages);
    // A page as it was read (before prepare for play) back to its element.
    static std::string PageElement(const NGPage& page);
    // An old-format record; false with a reason when the page does not fit it.
    static bool Record(const NGPage& page, std::string& out, wxString& why);
    // Pages of an XML body, as the issue reader would read them.
    static bool ReadXmlPages(const std::string& body, std::vector<NGPage>& pages, wxString& why);
    // The same from a body already parsed.
    static bool ReadXmlPages(const pugi::xml_document& doc, std::vector<NGPage>& pages, wxString& why);
};
