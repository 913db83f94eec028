/*
 * Shows how the crossword was solved and takes the keyword from keyboard and mouse. The
 * constructor fixes the texts, the letter caps and the row's geometry, and Draw and the click
 * handling work from the same values, so hits match what is painted. Input changes m_entry, which
 * holds the text and the cursor, and then asks for a repaint, while a timer blinks the cursor's
 * cap. The dialog ends either through Accept, which passes the text on first, or through Escape,
 * which passes none.
 */
#include "contest/KeyPanel.h"
#include "base/RussianText.h"
#include "gui/Toolkit.h"
#include "board/Assets.h"
#include "contest/KeywordDlg.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>

namespace {

const wxColour kDark(0, 63, 63), kMid(63, 127, 127), kLight(127, 175, 175);

wxFont TahomaBold(int points)
{
    return wxFont(wxFontInfo(std::max(points, 1)).FaceName("Tahoma").Family(wxFONTFAMILY_SWISS).Bold());
}

} // namespace

KeyPanel::KeyPanel(KeywordDlg* dialog, int result, const wxString& name, const wxString& title,
                   const wxBitmap& picture)
    : wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxWANTS_CHARS | wxTAB_TRAVERSAL, "panel"),
      m_dialog(dialog), m_entry(name, title), m_picture(picture), m_blink(this)
{
    SetBackgroundColour(kLight);
    // wxAutoBufferedPaintDC requires this style. The background is then not erased beforehand, so
    // Draw has to fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    static const char* const headings[] = {"Кроссворд решён", "Кроссворд решён", "Решение кроссворда"};
    static const char* const statuses[] = {"без ошибок", "с ошибками", "не закончено"};
    static const wxColour colours[] = {wxColour(0, 127, 0), wxColour(127, 0, 0), *wxBLACK};
    // A result outside 0 to 2 is shown as unfinished, which also keeps the table indexes in range.
    const int r = result >= 0 && result <= 2 ? result : 2;
    m_texts[0] = wxString::FromUTF8(headings[r]);
    m_texts[1] = wxString::FromUTF8(statuses[r]);
    bool anyToType = false;
    for (size_t i = 0; i < m_entry.Length(); ++i) anyToType = anyToType || m_entry.Editable(i);
    // A name that hides no letter: the panel only says the crossword is solved.
    m_texts[2] = anyToType ? wxString::FromUTF8("Введите ключевое слово:") : wxString();
    m_statusColour = colours[r];

    // The caps: white takes the light tone; the highlighted cap is halfway
    // between the normal one and the light tone.
    wxImage cap = Assets::LetterTile().Copy();
    cap.Replace(255, 255, 255, kLight.Red(), kLight.Green(), kLight.Blue());
    // A deep copy is needed: wxImage shares its pixels on plain assignment, and writing through
    // GetData would then change the normal cap as well.
    wxImage lit = cap.Copy();
    unsigned char* p = lit.GetData();
    for (int i = 0; i < lit.GetWidth() * lit.GetHeight(); ++i, p += 3) {
        // Each channel moves halfway to the light tone: black turns to 63 in red, while pixels
        // that already have the light tone stay as they are.
        p[0] = (p[0] + kLight.Red()) / 2;
        p[1] = (p[1] + kLight.Green()) / 2;
        p[2] = (p[2] + kLight.Blue()) / 2;
    }
    m_caps[0] = wxBitmap(cap);
    m_caps[1] = wxBitmap(lit);

    const int ppi = Toolkit::LogicalPpi(this);
    // Point sizes shrink as the resolution grows so that the text keeps its pixel height within
    // the fixed pixel layout: 10 points at 96 ppi, 8 at 120.
    m_textFont = TahomaBold(960 / ppi);
    m_letterFont = TahomaBold(1920 / ppi);
    wxClientDC dc(this);
    dc.SetFont(m_textFont);
    const int letters = int(m_entry.Length());
    // The row is as wide as the letters or the prompt, whichever is wider, and the letters are
    // centred in it. Six letters take 120; with a prompt of 180 they start at 30 + 146 = 176 and
    // the panel is 336 wide. The text font must be selected before this measurement.
    m_rowWidth = std::max(20 * letters, dc.GetTextExtent(m_texts[2]).x);
    m_rowX = (m_rowWidth - 20 * letters) / 2 + 146;
    SetClientSize(m_rowWidth + 156, 186);
    dialog->SetClientSize(m_rowWidth + 156, 186);

    Bind(wxEVT_PAINT, &KeyPanel::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &KeyPanel::OnKey, this);
    Bind(wxEVT_CHAR, &KeyPanel::OnKey, this);
    Bind(wxEVT_LEFT_DOWN, &KeyPanel::OnLeftDown, this);
    Bind(wxEVT_TIMER, &KeyPanel::OnTimer, this);
    m_blink.Start(300);
    SetFocus();
}

wxRect KeyPanel::LetterRow() const
{
    return wxRect(m_rowX, m_rowY, 20 * int(m_entry.Length()), 20);
}

wxRect KeyPanel::OkButton() const
{
    // Ends 10 pixels before the panel's right edge. Its middle, m_rowWidth + 106, is repeated in
    // Draw for the label and has to change with it.
    return wxRect(m_rowWidth + 66, 156, 80, 20);
}

void KeyPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void KeyPanel::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kLight));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int letters = int(m_entry.Length());
    // The middle of the letters is also the middle of m_rowWidth, so the three texts and the row
    // share one axis.
    const int centre = m_rowX + 10 * letters;
    dc.SetFont(m_textFont);
    const int ys[3] = {30, 50, 90};
    for (int i = 0; i < 3; ++i) {
        dc.SetTextForeground(i < 2 ? m_statusColour : *wxBLACK);
        dc.DrawText(m_texts[i], centre - dc.GetTextExtent(m_texts[i]).x / 2, ys[i]);
    }
    dc.SetPen(wxPen(kMid));
    dc.SetBrush(wxBrush(kDark));
    dc.DrawRoundedRectangle(10, 10, 126, 166, 13);
    if (m_picture.IsOk()) {
        const int pw = m_picture.GetWidth(), ph = m_picture.GetHeight();
        dc.SetPen(wxPen(*wxWHITE, 4));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The picture is centred at 73, 93, the middle of the dark box. It is drawn after the
        // frame and covers the inner part of the four pixel line.
        dc.DrawRectangle(73 - pw / 2, 93 - ph / 2, pw + 1, ph + 1);
        dc.DrawBitmap(m_picture, 73 - pw / 2, 93 - ph / 2, false);
    }
    const wxString& entry = m_entry.Entry();
    dc.SetFont(m_letterFont);
    dc.SetTextForeground(*wxBLACK);
    for (int i = 0; i < letters; ++i) {
        const int x = m_rowX + 20 * i;
        // Places the cursor cannot enter show their character as plain text; the others get a cap,
        // the lit one under the cursor during the visible half of the blink.
        if (!m_entry.Navigable(size_t(i)))
            dc.DrawText(wxString(entry[size_t(i)]), x + 4, m_rowY - 7);
        else
            dc.DrawBitmap(m_caps[i == m_entry.Cursor() && m_cursorShown ? 1 : 0], x, m_rowY);
    }
    dc.SetFont(m_textFont);
    for (int i = 0; i < letters; ++i) {
        // The second pass writes the letters over the caps in lower case and in the smaller font;
        // characters that are no letters are skipped, so their caps stay empty.
        const wxUniChar lower = RussianText::Lower(entry[size_t(i)]);
        if (!RussianText::IsLetter(lower)) continue;
        const wxString text(lower);
        dc.DrawText(text, m_rowX + 20 * i - dc.GetTextExtent(text).x / 2 + 9, m_rowY);
    }
    const wxRect ok = OkButton();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(wxBrush(kMid));
    dc.DrawRoundedRectangle(ok, 10);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText("OK", m_rowWidth + 106 - dc.GetTextExtent("OK").x / 2, 158);
}

void KeyPanel::Accept()
{
    // The text has to reach the dialog before EndModal, so that it is there when the modal call
    // returns.
    m_dialog->SetResultText(m_entry.Entry());
    m_dialog->EndModal(KeywordDlg::kAccepted);
}

void KeyPanel::OnKey(wxKeyEvent& event)
{
    // Handled on key-down and not passed on, so no character event follows;
    // a character event that does come (another toolkit port) is read the same way.
    const wxUniChar letter = KeywordEntry::LetterFor(wxUniChar(event.GetUnicodeKey()), event.GetKeyCode());
    // A letter wins over the key code; only keys that give no letter are looked up as editing
    // keys. Space and Delete go through Type as well, with the hidden mark in place of a letter.
    if (letter != wxUniChar(0)) {
        m_entry.Type(letter);
    } else {
        switch (event.GetKeyCode()) {
        case WXK_BACK: case WXK_LEFT: case WXK_NUMPAD_LEFT: m_entry.Back(); break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: m_entry.Forward(); break;
        case WXK_HOME: case WXK_NUMPAD_HOME: m_entry.Home(); break;
        case WXK_END: case WXK_NUMPAD_END: m_entry.End(); break;
        case WXK_SPACE: case WXK_DELETE: case WXK_NUMPAD_DELETE: m_entry.Type(wxUniChar(KeywordEntry::kHidden)); break;
        case WXK_RETURN: case WXK_NUMPAD_ENTER: Accept(); return;
        case WXK_ESCAPE: m_dialog->EndModal(KeywordDlg::kEscaped); return;
        default: break;
        }
    }
    // The cursor is lit at once, so its new place shows without waiting for the next timer tick.
    m_cursorShown = true;
    Refresh(false);
}

void KeyPanel::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    if (LetterRow().Contains(p)) {
        // Contains has limited the offset to the row, so the index runs from 0 to Length() - 1: a
        // click 45 pixels in gives 2.
        m_entry.Click((p.x - m_rowX) / 20);
        m_cursorShown = true;
        Refresh(false);
    } else if (OkButton().Contains(p)) {
        Accept();
    }
}

void KeyPanel::OnTimer(wxTimerEvent&)
{
    m_cursorShown = !m_cursorShown;
    Refresh(false);
}
