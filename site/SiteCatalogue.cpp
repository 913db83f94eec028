/*
 * Turns the site's answers into values and keeps no state between calls. Parse walks a two-level
 * XML tree, sections and their issues, into a flat list. FieldsFor splits a site path into the
 * fields of a download request, and NumberOf takes an issue number from the file name found that
 * way. Inflate unpacks a compressed answer or gives an empty string.
 */
#include "base/Cp1251.h"
#include "site/SiteCatalogue.h"
#include "base/RawDeflate.h"
#include "base/TextNumber.h"

#include <map>
#include <wx/tokenzr.h>
#include <pugixml.hpp>

namespace {

// A missing attribute gives an empty string, since pugixml returns an empty value for it.
wxString Attr(const pugi::xml_node& node, const char* name)
{
    return Cp1251::Text(node.attribute(name).value());
}

} // namespace

std::vector<tcNumberInfo> SiteCatalogue::Parse(const pugi::xml_document& doc, const wxString& oldStamp, wxString& stamp,
                                               const std::atomic<bool>* cancel, bool* cut)
{
    std::vector<tcNumberInfo> issues;
    if (cut) *cut = false;
    stamp = oldStamp;
    const pugi::xml_node root = doc.document_element();
    if (!root) return issues;
    if (root.attribute("lastnews")) stamp = Attr(root, "lastnews");
    for (pugi::xml_node section : root.children()) {
        if (section.type() != pugi::node_element) continue;
        const wxString title = Attr(section, "title");
        for (pugi::xml_node issue : section.children()) {
            if (issue.type() != pugi::node_element) continue;
            // An early end returns a partial list, and `stamp` may already hold the new value; the
            // caller has to drop both if it wants all or nothing.
            if (cancel && cancel->load(std::memory_order_relaxed)) return issues;
            // Checked before an issue is read, so exactly kMaxIssues issues leave `cut` false and
            // one more issue element sets it. Entries skipped for their numbers do not count
            // towards the limit.
            if (issues.size() >= kMaxIssues) {
                if (cut) *cut = true;
                return issues;
            }
            tcNumberInfo info;
            info.ext = ".ngrm";
            info.date = Attr(issue, "date");
            info.n1 = Attr(issue, "n1");
            info.n2 = Attr(issue, "n2");
            info.n3 = Attr(issue, "n3");
            info.path = Attr(issue, "path");
            info.section = title;
            info.name = Attr(issue, "name");
            if (info.name.empty()) info.name = info.section;
            info.local = false;
            // The numbers become a file name in the user folder: nothing but digits.
            if (!tcNumberInfo::PlainNumber(info.n1) || !tcNumberInfo::PlainNumber(info.n2) ||
                !tcNumberInfo::PlainNumber(info.n3))
                continue;
            issues.push_back(std::move(info));
        }
    }
    return issues;
}

bool SiteCatalogue::Download::BareName() const
{
    return tcNumberInfo::BareName(fn);
}

// "a/b/c.ngrm" gives code "a", arh "b" and fn "c.ngrm"; "a/c.ngrm" leaves arh empty, and "c.ngrm"
// fills only fn. With more than three parts those between the second and the last are dropped.
SiteCatalogue::Download SiteCatalogue::FieldsFor(const wxString& sitePath)
{
    // The '\0' turns off wxSplit's escape character, so a backslash in the path stays an ordinary
    // character.
    wxArrayString parts = wxSplit(sitePath, '/', '\0');
    // A closing slash leaves an empty last part, which would otherwise become the file name.
    if (!parts.empty() && parts.back().empty() && sitePath.EndsWith("/")) parts.pop_back();
    Download d;
    if (parts.empty()) return d;
    if (parts.size() >= 2) d.code = parts[0];
    if (parts.size() >= 3) d.arh = parts[1];
    d.fn = parts.back();
    return d;
}

long SiteCatalogue::NumberOf(const wxString& fn)
{
    const wxArrayString parts = wxSplit(fn, '-', '\0');
    if (parts.size() < 3) return 0;
    // The number is looked for in the third part between dashes. The cap is the largest int32_t,
    // so the caller can narrow the result without overflow.
    return long(std::min<int64_t>(TextNumber::LeadingUnsigned(parts[2]), 0x7FFFFFFF));
}

std::string SiteCatalogue::Inflate(const std::string& body)
{
    std::string out;
    // Not compressed, damaged or beyond 32 MB: nothing to show.
    if (RawDeflate::Inflate(body, out, size_t(32) << 20, RawDeflate::kZlibOrGzip) != RawDeflate::Result::Complete)
        out.clear();
    return out;
}
