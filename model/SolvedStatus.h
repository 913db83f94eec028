#pragma once
#include <cstdint>
#include <map>
#include <wx/string.h>

// "solution.sav": the solved-status text of every issue ever saved, by
// issue identifier.
class SolvedStatus {
public:
    // "solution.sav" of a library's folder (whatever the case of its name).
    static wxString PathIn(const wxString& folder);
    static SolvedStatus Load(const wxString& path);
    // The process's one map, read from the folder's file at its first use
    // (and read again when the folder changes, as it does between tests).
    static SolvedStatus& Shared(const wxString& folder);
    // Stores the text in the shared map and writes the map to its file.
    static bool Store(const wxString& folder, int32_t id, const wxString& text);
    bool Save(const wxString& path) const;

    void Set(int32_t id, const wxString& text) { m_texts[id] = text; }
    wxString Get(int32_t id) const;
    const std::map<int32_t, wxString>& Texts() const { return m_texts; }

private:
    std::map<int32_t, wxString> m_texts;
};
