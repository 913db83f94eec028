#pragma once
#include <cstdint>
#include <map>
#include <wx/string.h>

// "solution.sav": the solved-status text of every issue ever saved, by
// issue identifier.
class SolvedStatus {
public:
    static wxString DefaultPath();
    static SolvedStatus Load(const wxString& path);
    // The process's one map, read from the default file at its first use
    // (and read again when the user folder moves, as it does between tests).
    static SolvedStatus& Shared();
    // Stores the text in the shared map and writes the map to its file.
    static bool Store(int32_t id, const wxString& text);
    bool Save(const wxString& path) const;

    void Set(int32_t id, const wxString& text) { m_texts[id] = text; }
    wxString Get(int32_t id) const;
    const std::map<int32_t, wxString>& Texts() const { return m_texts; }

private:
    std::map<int32_t, wxString> m_texts;
};
