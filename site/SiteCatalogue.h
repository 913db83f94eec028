#pragma once
#include <atomic>
#include <string>
#include <vector>
#include <wx/string.h>

#include "model/tcNumberInfo.h"

namespace pugi { class xml_document; }

// What the site's answers mean, without any window: the catalogue's issues,
// the fields of a download, the news' compression.
class SiteCatalogue {
public:
    // The issues of a catalogue answer in order; the news stamp (the old
    // one when the answer carries none).
    // At most kMaxIssues are taken (`cut` then says the answer had more);
    // a set `cancel` ends the reading with what was read so far.
    static std::vector<tcNumberInfo> Parse(const pugi::xml_document& doc, const wxString& oldStamp, wxString& stamp,
                                           const std::atomic<bool>* cancel = nullptr, bool* cut = nullptr);
    // No newspaper has published this many issues: an answer longer than
    // this is cut here, so the list stays quick to show and small in memory.
    static constexpr size_t kMaxIssues = 20000; // "20 000" in what the reader is told

    struct Download {
        wxString code, arh, fn;
        bool BareName() const; // fn names a file in the folder itself
    };
    static Download FieldsFor(const wxString& sitePath);
    // The issue number a downloaded name gives LastNumber; 0 when none.
    static long NumberOf(const wxString& fn);
    // zlib or gzip data, detected by its header; anything else gives nothing.
    static std::string Inflate(const std::string& body);
};
