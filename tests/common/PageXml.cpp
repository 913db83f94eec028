#include "common/PageXml.h"
#include "model/NGPage.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

bool PageFromXml(const std::string& xml, NGPage& page, int number)
{
    wxLogNull quiet;
    wxMemoryInputStream in(xml.data(), xml.size());
    wxXmlDocument doc;
    if (!doc.Load(in, "UTF-8") || !doc.GetRoot()) return false;
    return page.ReadElement(*doc.GetRoot(), number);
}

std::string PageXml(const std::string& attributes, const std::string& text, const std::string& children)
{
    return "<page " + attributes + ">" + text + children + "</page>";
}
