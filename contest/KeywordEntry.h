#pragma once
#include <wx/string.h>

// The editing rules of the keyword letter row: only the positions where the
// name hides a letter ("Ђ") take letters; the cursor walks over the letters.
class KeywordEntry {
public:
    static constexpr wxChar32 kHidden = 0x0402;

    // The cursor starts where the reader can type: the first letter still
    // to be found, else the first that can be changed.
    KeywordEntry(const wxString& name, const wxString& title);

    const wxString& Entry() const { return m_entry; }
    size_t Length() const { return m_entry.length(); }
    int Cursor() const { return m_cursor; }
    bool Navigable(size_t i) const { return i < m_entry.length() && m_entry[i].GetValue() > 127; }
    bool Editable(size_t i) const { return i < m_name.length() && i < m_entry.length() && m_name[i] == kHidden; }

    // Puts the letter at the first position from the cursor on that takes
    // letters and moves to the next such position; ignored when none is left.
    void Type(wxUniChar letter);
    void Back();
    void Forward();
    void Home();
    void End();
    void Click(int position);

    // The Russian letter a key stands for: the character itself when it is
    // one (capitals turned to lower case), else the letter on the same key
    // of the Russian layout, else 0.
    static wxUniChar LetterFor(wxUniChar ch, int keyCode);

private:
    wxString m_name;
    wxString m_entry;
    int m_cursor = 0;
};
