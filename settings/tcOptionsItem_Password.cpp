/*
 * Reuses the stored text while the password is unchanged, since sealing again would alter it
 * through a new nonce.
 */
#include "settings/tcOptionsItem_Password.h"
#include "settings/SecretBox.h"

wxString tcOptionsItem_Password::ToString() const
{
    // Unchanged since it was read: the file keeps its own text.
    if (*m_member == m_loaded && SecretBox::IsProtected(m_stored)) return m_stored;
    m_stored = m_box->Protect(*m_member);
    m_loaded = *m_member;
    return m_stored;
}

void tcOptionsItem_Password::FromString(const wxString& text)
{
    m_stored = text;
    m_unreadable = false;
    if (!SecretBox::IsProtected(text))
        *m_member = text;
    else
        m_unreadable = !m_box->Unprotect(text, *m_member);
    // Copied last: after a failed opening both are empty, which ToString takes as unchanged.
    m_loaded = *m_member;
}
