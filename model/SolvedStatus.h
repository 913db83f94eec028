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
    bool Save(const wxString& path) const;

    void Set(int32_t id, const wxString& text) { m_texts[id] = text; }
    wxString Get(int32_t id) const;
    const std::map<int32_t, wxString>& Texts() const { return m_texts; }

private:
    std::map<int32_t, wxString> m_texts;
};
