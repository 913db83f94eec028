#include "settings/tcOptionsItem_Password.h"
#include "settings/SecretBox.h"

wxString tcOptionsItem_Password::ToString() const
{
    return m_box->Protect(*m_member);
}

void tcOptionsItem_Password::FromString(const wxString& text)
{
    *m_member = SecretBox::IsProtected(text) ? m_box->Unprotect(text) : text;
}
