#include "site/SiteCatalogue.h"
#include "model/RawDeflate.h"
#include "model/TextNumber.h"

#include <map>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

std::vector<tcNumberInfo> SiteCatalogue::Parse(const wxXmlDocument& doc, const wxString& oldStamp, wxString& stamp)
{
    std::vector<tcNumberInfo> issues;
    stamp = oldStamp;
    const wxXmlNode* root = doc.GetRoot();
    if (!root) return issues;
    stamp = root->GetAttribute("lastnews", oldStamp);
    for (const wxXmlNode* section = root->GetChildren(); section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString title = section->GetAttribute("title", "");
        for (const wxXmlNode* issue = section->GetChildren(); issue; issue = issue->GetNext()) {
            if (issue->GetType() != wxXML_ELEMENT_NODE) continue;
            std::map<wxString, wxString> attrs;
            for (const wxXmlAttribute* a = issue->GetAttributes(); a; a = a->GetNext()) attrs[a->GetName()] = a->GetValue();
            attrs["section"] = title;
            attrs["ext"] = ".ngrm";
            tcNumberInfo info;
            info.ext = attrs["ext"];
            info.date = attrs["date"];
            info.n1 = attrs["n1"];
            info.n2 = attrs["n2"];
            info.n3 = attrs["n3"];
            info.path = attrs["path"];
            info.section = attrs["section"];
            info.name = attrs["name"].empty() ? info.section : attrs["name"];
            info.local = false;
            issues.push_back(info);
        }
    }
    return issues;
}

bool SiteCatalogue::Download::BareName() const
{
    return !fn.empty() && fn != "." && fn != ".." && !fn.Contains("/") && !fn.Contains("\\");
}

SiteCatalogue::Download SiteCatalogue::FieldsFor(const wxString& sitePath)
{
    wxArrayString parts = wxSplit(sitePath, '/', '\0');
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
