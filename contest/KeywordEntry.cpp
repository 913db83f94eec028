#include "contest/KeywordEntry.h"
#include "base/RussianText.h"

#include <algorithm>

#include <cstring>

namespace {

const char* kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,.;'[]`";
const char* kRussianUtf8 = "фисвуапршолдьтщзйкыегмцчнябюжэхъё";

} // namespace

wxUniChar KeywordEntry::LetterFor(wxUniChar ch, int keyCode)
{
    const wxUniChar lower = RussianText::Lower(ch);
    if (RussianText::IsLower(lower)) return lower;
    static const wxString russian = wxString::FromUTF8(kRussianUtf8);
    if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 32; // character events carry the lower case
    const char* at = keyCode > 0 && keyCode < 128 ? std::strchr(kLatin, keyCode) : nullptr;
    if (!at || !*at) return wxUniChar(0);
    return russian[size_t(at - kLatin)];
}

KeywordEntry::KeywordEntry(const wxString& name, const wxString& title) : m_name(name), m_entry(title)
{
    int firstEditable = -1;
    for (size_t i = 0; i < m_entry.length(); ++i) {
        if (!Editable(i)) continue;
        if (m_entry[i] == kHidden) {
            m_cursor = int(i);
            return;
        }
        if (firstEditable < 0) firstEditable = int(i);
    }
    if (firstEditable >= 0)
        m_cursor = firstEditable;
    else
        Home();
}

void KeywordEntry::Forward()
{
    for (size_t i = size_t(m_cursor) + 1; i < m_entry.length(); ++i)
        if (Navigable(i)) {
            m_cursor = int(i);
            return;
        }
}

void KeywordEntry::Back()
{
    for (int i = m_cursor - 1; i >= 0; --i)
        if (Navigable(size_t(i))) {
            m_cursor = i;
            return;
        }
}

void KeywordEntry::Home()
{
    for (size_t i = 0; i < m_entry.length(); ++i)
        if (Navigable(i)) {
            m_cursor = int(i);
            return;
        }
}

void KeywordEntry::End()
{
    for (size_t i = m_entry.length(); i-- > 0;)
        if (Navigable(i)) {
            m_cursor = int(i);
            return;
        }
}

void KeywordEntry::Type(wxUniChar letter)
{
    // The letter goes to the first place at or after the cursor that takes one (given letters are
    // stepped over, not typed on: "ои" into Д_М_К makes ДОМИК), and the cursor goes on to the next such
    // place. With none left the key is ignored: nothing typed before is overwritten.
    size_t at = size_t(std::max(m_cursor, 0));
    while (at < m_entry.length() && !Editable(at)) ++at;
    if (at >= m_entry.length()) return;
    m_entry[at] = letter;
    m_cursor = int(at);
    for (size_t i = at + 1; i < m_entry.length(); ++i)
        if (Editable(i)) {
            m_cursor = int(i);
            return;
        }
    Forward(); // past the last place, so that another key finds none
}

void KeywordEntry::Click(int position)
{
    if (position >= 0 && Navigable(size_t(position))) m_cursor = position;
}
