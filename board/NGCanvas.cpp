/*
 * Shows one page in a scrolled window and turns mouse, wheel, key and timer events into calls on
 * the page's renderer and its play session. ShowPage picks the renderer, and until there is one
 * the input handlers do next to nothing. A pointer stroke starts in OnButtonDown, grows through
 * OnMotion and the scroll timer, and ends in FinishStroke; the keyboard's cell cursor goes through
 * CellKey and KeyStroke instead. Both ways report the edit through onEdited and, once the
 * crossword is complete, ask for the keyword. Handlers change the state first and then call
 * Refresh, since OnPaint draws from that state.
 */
#include "board/NGCanvas.h"
#include "gui/Toolkit.h"
#include <wx/settings.h>
#include "board/Assets.h"
#include "board/ColourRules.h"
#include "board/NGDraw.h"
#include "board/PDraw.h"
#include "board/X3Draw.h"
#include "model/NGPage.h"
#include "settings/NGOptions.h"
#include "model/SolutionCheck.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/utils.h>

namespace {

// These two serve the whole window: kLight ends the background gradient, kDark replaces the black
// of the cursor images, and the indicator uses the pair for its two states, swapped between letter
// and ground.
const wxColour kDark(0, 63, 63), kLight(127, 175, 175);

wxColour Rgb(uint32_t c)
{
    return DrawBase::Colour(c);
}

// The link's address is not opened: the click handler in ShowShuffleMessage takes the event
// without skipping it, so wxHtmlWindow does not load a page.
const char* kShuffleHtml =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head><body>"
    "<h1>Путаница</h1>"
    "<p>Это необычный кроссворд.</p>"
    "<p>Цифры в <b>некоторых</b> линиях задания <b>перемешаны</b> между собой.</p>"
    "<p>Вы отличите такие линии по белым цифрам на чёрном фоне.</p>"
    "<p><a href=\".\">Больше не показывать это сообщение</a></p>"
    "</body></html>";

} // namespace

NGCanvas::NGCanvas(wxWindow* frame)
    : wxScrolled<wxPanel>(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS,
                          "panel"),
      m_autoScroll(this)
{
    // wxAutoBufferedPaintDC needs this style set before the first paint. With the empty erase
    // handler below, the background is drawn by OnPaint alone and does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_cursorImage = Assets::Cursor(0).Copy();
    Assets::MapColours(m_cursorImage, {{*wxBLACK, kDark}});
    // The buttons are children of the frame, not of the canvas, so they stay put while the board
    // scrolls. Their ids are consecutive and button i stands for colour i + 1; OnPalette and
    // UpdatePalette both count on this.
    for (int i = 0; i < 16; ++i) {
        auto* button = new wxBitmapButton(frame, kFirstPaletteId + i, wxBitmap(Assets::PaletteButton()),
                                          wxDefaultPosition, wxSize(16, 16), wxBORDER_NONE);
        button->Hide();
        button->Bind(wxEVT_BUTTON, &NGCanvas::OnPalette, this);
        m_palette.push_back(button);
    }
    m_indicator = new wxBitmapButton(frame, wxID_ANY, wxBitmap(Assets::Indicator(true)), wxDefaultPosition,
                                     wxSize(34, 34), wxBORDER_NONE);
    m_indicator->Hide();

    Bind(wxEVT_SIZE, &NGCanvas::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_PAINT, &NGCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &NGCanvas::OnButtonDown, this);
    Bind(wxEVT_RIGHT_DOWN, &NGCanvas::OnButtonDown, this);
    // A quick second press arrives as a double click: it is a press all the same.
    Bind(wxEVT_LEFT_DCLICK, &NGCanvas::OnButtonDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &NGCanvas::OnButtonDown, this);
    Bind(wxEVT_LEFT_UP, &NGCanvas::OnButtonUp, this);
    Bind(wxEVT_RIGHT_UP, &NGCanvas::OnButtonUp, this);
    Bind(wxEVT_ENTER_WINDOW, &NGCanvas::OnEnter, this);
    Bind(wxEVT_MOTION, &NGCanvas::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &NGCanvas::OnLeave, this);
    Bind(wxEVT_MOUSEWHEEL, &NGCanvas::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &NGCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &NGCanvas::OnKeyUp, this);
    // Shift may come up in another window: the run is made when the board
    // loses the keys.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // Skipped so that wxWidgets still does its own work on the loss of focus.
        event.Skip();
        EndKeyRun();
        Refresh();
    });
    Bind(wxEVT_TIMER, &NGCanvas::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &NGCanvas::OnCaptureLost, this);
}

NGCanvas::~NGCanvas()
{
    // A window must not be destroyed while it holds the mouse, and a late tick must not reach a
    // canvas half taken down.
    m_autoScroll.Stop();
    if (HasCapture()) wxWindow::ReleaseMouse();
}

// ---- BoardWindow ---------------------------------------------------------------------------

void NGCanvas::SetVirtual(const wxSize& size, int scrollRate)
{
    // One scroll unit is scrollRate pixels both ways. GetViewStart and Scroll count in these
    // units, while cell rectangles are in pixels.
    SetScrollRate(scrollRate, scrollRate);
    SetVirtualSize(size);
}

int NGCanvas::ScreenResolution() const
{
    // In window pixels: at a scale factor of 2 the screen reports twice the
    // pixels per inch, and fonts sized from that came out half as large.
    return Toolkit::LogicalPpi(this);
}

double NGCanvas::PixelScale() const
{
    return GetContentScaleFactor();
}

int NGCanvas::ScrollbarThickness() const
{
    const int thickness = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // GetMetric gives -1 where the platform has no such measure; 16 pixels stand in then.
    return thickness > 0 ? thickness : 16;
}

bool NGCanvas::KeyHeld(wxKeyCode key) const
{
    return wxGetKeyState(key);
}

// ---- Pages -----------------------------------------------------------------------------------

void NGCanvas::ShowPage(NGPage* page, const wxString& caption, bool digital)
{
    m_digital = digital;
    // Read before the old renderer goes, so that a zoom chosen by the reader carries over to the
    // next page.
    const int fixed = m_renderer ? m_renderer->fixedCellSize() : 0;
    m_renderer.reset();
    // Clearing the text along with hiding the button keeps the two in step: if the new page has
    // the same answer as the old one, UpdateIndicator still sees a change and shows the button
    // again.
    m_indicatorText = wxString();
    m_indicator->Hide();
    if (page) {
        // The page's own kind comes first: a link page gets PDraw even in digital mode.
        if (page->IsLink())
            m_renderer = std::make_unique<PDraw>(*page, caption, *this);
        else if (digital)
            m_renderer = std::make_unique<X3Draw>(*page, caption, *this);
        else
            m_renderer = std::make_unique<NGDraw>(*page, caption, *this);
        m_renderer->SetFixedCellSize(fixed);
        m_renderer->Layout();
    }
    UpdateCursor();
    UpdatePalette();
    Refresh();
    // Comes last because the dialog may be modal: the board behind it is laid out and due for
    // painting by then.
    if (page && page->mixed && GetOptions().ShowShuffleMessage) ShowShuffleMessage();
}

void NGCanvas::ShowShuffleMessage()
{
    wxDialog dialog(this, wxID_ANY, wxString::FromUTF8("Путаница"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* html = new wxHtmlWindow(&dialog, wxID_ANY, wxDefaultPosition, wxSize(400, 200));
    html->SetPage(wxString::FromUTF8(kShuffleHtml));
    // A click on the link both switches the message off for good, by saving the options at once,
    // and closes the dialog. The dialog can be captured by reference because it outlives its child
    // window.
    html->Bind(wxEVT_HTML_LINK_CLICKED, [&dialog](wxHtmlLinkEvent&) {
        GetOptions().ShowShuffleMessage = false;
        GetOptions().Save();
        dialog.EndModal(wxID_OK);
    });
    // At least 400 x 200, and as tall as the text needs at the system font,
    // so that the last paragraph (the link) is never cut off.
    if (wxHtmlContainerCell* cell = html->GetInternalRepresentation()) {
        // The text is laid out 400 wide first, since its height depends on the width. A text 250
        // high gives a window 258 high; one 150 high keeps the minimum of 200.
        cell->Layout(400);
        html->SetSize(wxSize(std::max(400, cell->GetWidth()), std::max(200, cell->GetHeight() + 8)));
    }
    dialog.SetClientSize(html->GetSize());
    dialog.Centre();
    // The hook sees Escape before the HTML window, which may have the focus, can take it. Other
    // keys are skipped and go their usual way.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) dialog.EndModal(wxID_CANCEL);
        else event.Skip();
    });
    // When this callback is set it gets the finished dialog and ShowModal is not called.
    if (runShuffleDialog)
        runShuffleDialog(dialog);
    else
        dialog.ShowModal();
}

void NGCanvas::FitDirection(bool vertical)
{
    if (!m_renderer) return;
    m_renderer->FitDirection(vertical);
    Refresh();
}

void NGCanvas::Zoom(int fixedCellSize)
{
    if (!m_renderer) return;
    // Zero stands for no fixed size, so anything below it is taken as zero too.
    m_renderer->SetFixedCellSize(std::max(fixedCellSize, 0));
    m_renderer->Layout();
    Refresh();
}

// ---- Paint and size ---------------------------------------------------------------------------

void NGCanvas::OnSize(wxSizeEvent& event)
{
    if (m_renderer)
        m_renderer->Layout();
    else
        Refresh();
    event.Skip();
}

void NGCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Shift, Ctrl or Alt may be released while another window has the keys, and no key-up arrives
    // here. The next paint then puts the plain cursor back; UpdateCursor clears the flag, so this
    // happens once.
    if (m_renderer && m_modifierCursor && !KeyHeld(WXK_CONTROL) && !KeyHeld(WXK_ALT) && !KeyHeld(WXK_SHIFT))
        UpdateCursor();
    const wxSize window = GetClientSize();
    wxSize area = window;
    if (m_renderer) {
        UpdateIndicator();
        // A cell size of zero means the board has no layout yet, and the measures below depend on
        // it.
        if (m_renderer->cellSize() == 0) m_renderer->Layout();
        const int cs = m_renderer->cellSize();
        area = GetVirtualSize() + wxSize(2 * cs, 2 * cs);
    }
    // From here on the DC draws in virtual pixels, shifted by the scroll position.
    DoPrepareDC(dc);
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    // The gradient spans the whole sheet, so it scrolls along instead of starting anew at the
    // window's top. It must also reach the window's far edge: a sheet 500 high with cells of 20
    // gives 540, but an unscrolled window 600 high raises that to 600.
    area.x = std::max(area.x, origin.x + window.x);
    area.y = std::max(area.y, origin.y + window.y);
    dc.GradientFillLinear(wxRect(wxPoint(0, 0), area), wxColour(63, 127, 127), kLight, wxSOUTH);
    if (m_renderer) m_renderer->PaintSheet(dc, GetViewStart(), window);
}

// ---- Mouse ----------------------------------------------------------------------------------

void NGCanvas::OnButtonDown(wxMouseEvent& event)
{
    SetFocus();
    if (!m_renderer) return;
    // Must precede MouseDown: hiding the cell cursor makes an open run of Shift+arrows, which
    // would otherwise mix with the new stroke.
    ShowKeyCursor(false); // the pointer takes over
    const bool left = event.LeftDown() || event.LeftDClick();
    const int result = m_renderer->MouseDown(GetViewStart(), left, event.GetPosition());
    // With the mouse captured, motions and the release outside the window still arrive. A press
    // that starts no stroke captures nothing, and a second button pressed during a stroke must not
    // capture again.
    if (m_renderer->Stroke() != PlaySession::Stroke::None && !HasCapture()) CaptureMouse();
    Refresh();
    UpdateCursor();
    // A press on the header asks for the keyword even if the crossword is not finished.
    if (result == 1) ShowKeyword(true);
}

void NGCanvas::ReleaseMouse()
{
    // wxWidgets objects to a release without a capture, so callers may come here in either state.
    // The qualified name is needed because this method hides the base one.
    if (HasCapture()) wxWindow::ReleaseMouse();
}

void NGCanvas::FinishStroke()
{
    // Several events can end the same stroke: the release, the loss of the capture, the pointer's
    // return. The first one does the work and the others find no stroke.
    if (!m_renderer || m_renderer->Stroke() == PlaySession::Stroke::None) return;
    ReleaseMouse();
    const bool complete = m_renderer->FinishStroke();
    if (onEdited) onEdited();
    if (complete) {
        // This position is off the board, so no cell stays marked under the pointer of a finished
        // crossword.
        m_renderer->play().PointTo(-1, -1);
        Refresh();
        // Not from inside the button handler: a modal loop there would keep
        // the toolkit in the middle of the release.
        CallAfter([this] { ShowKeyword(false); });
    } else {
        Refresh();
    }
}

void NGCanvas::OnButtonUp(wxMouseEvent&)
{
    FinishStroke();
}

void NGCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // wxWidgets requires a window that captures the mouse to handle this event. The cells drawn so
    // far are kept, as with a normal release.
    FinishStroke();
}

void NGCanvas::OnEnter(wxMouseEvent& event)
{
    // A button released outside the window ends the stroke on return.
    if (m_renderer && m_renderer->Stroke() != PlaySession::Stroke::None && !event.LeftIsDown() && !event.RightIsDown()) FinishStroke();
}

void NGCanvas::OnMotion(wxMouseEvent& event)
{
    // Moving over the board is enough to give it the keys.
    SetFocus();
    if (!m_renderer) return;
    // Set anew by each motion, so moving away from the edge stops the scrolling: the next tick
    // finds a zero step and does not start the timer again.
    m_scrollStep = wxPoint(0, 0);
    if (GetOptions().AutoScroll || m_renderer->Stroke() != PlaySession::Stroke::None) {
        const wxSize client = GetClientSize();
        const wxPoint p = event.GetPosition();
        // The band that scrolls is one cell wide along each edge. With cells of 20 in a window 800
        // wide, x = 15 scrolls left, x = 790 right and x = 400 not at all. Each motion inside the
        // band also scrolls at once, without waiting for the timer.
        const int cs = m_renderer->cellSize();
        if (p.x < cs) m_scrollStep.x = -1;
        if (p.x > client.x - cs) m_scrollStep.x = 1;
        if (p.y < cs) m_scrollStep.y = -1;
        if (p.y > client.y - cs) m_scrollStep.y = 1;
        AutoScrollStep();
    }
    // Looked up after the scroll step, which may have moved another cell under the pointer.
    const wxPoint cell = m_renderer->HitCell(event.GetX(), event.GetY());
    if (m_renderer->play().PointTo(cell.x, cell.y)) Refresh();
}

void NGCanvas::OnLeave(wxMouseEvent&)
{
    m_autoScroll.Stop();
    // During a captured stroke motions still come from outside the window, and they set the step
    // and start the timer again.
    m_scrollStep = wxPoint(0, 0);
}

void NGCanvas::AutoScrollStep()
{
    if (!m_renderer || m_scrollStep == wxPoint(0, 0)) return;
    Freeze();
    const wxPoint view = GetViewStart();
    Scroll(view.x + m_scrollStep.x, view.y + m_scrollStep.y);
    // The pointer may be standing still, so the path is led on from its last cell: from (12, 5) a
    // step to the right points to (13, 5). The stroke grows as the board moves beneath it.
    if (!m_renderer->play().path().empty()) {
        const auto cur = m_renderer->play().path().back();
        m_renderer->play().PointTo(cur.first + m_scrollStep.x, cur.second + m_scrollStep.y);
    }
    Refresh();
    Thaw();
    // A single shot, renewed by each step, keeps the scrolling going every 300 ms. Starting it
    // again while it runs only puts off the tick, so frequent motions do not pile up timers.
    m_autoScroll.StartOnce(300);
}

void NGCanvas::OnTimer(wxTimerEvent&)
{
    AutoScrollStep();
}

void NGCanvas::OnWheel(wxMouseEvent& event)
{
    if (!m_renderer) return;
    if (event.ControlDown()) {
        m_renderer->play().StepColour(event.GetWheelRotation() < 0);
        UpdateCursor();
        Refresh();
        return;
    }
    // Five units for a full notch: a rotation of 120 with a delta of 120 gives 5. Multiplying
    // first keeps part of a finer step, so 60 gives 2, though less than 24 rounds to nothing. The
    // fallback avoids a division by zero.
    const int delta = event.GetWheelDelta() ? event.GetWheelDelta() : 120;
    const int lines = event.GetWheelRotation() * 5 / delta;
    wxPoint view = GetViewStart();
    if (event.ShiftDown() || event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        view.x -= lines;
    else
        view.y -= lines;
    Scroll(view);
    // The pointer has not moved but the board has, so the cell under it is looked up again.
    const wxPoint cell = m_renderer->HitCell(event.GetX(), event.GetY());
    m_renderer->play().PointTo(cell.x, cell.y);
    Refresh();
}

// ---- Keys -----------------------------------------------------------------------------------

void NGCanvas::OnKeyDown(wxKeyEvent& event)
{
    if (!m_renderer) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    const int cs = m_renderer->cellSize();
    // The cell cursor has the first claim on a key; what it takes neither scrolls the view nor
    // changes the colour.
    if (CellKey(event)) return;
    if (event.ControlDown()) {
        // Starting from the present size lets the test below tell whether a zoom key was pressed.
        // From 20, plus gives 21 and minus 19, while 0 gives up the fixed size. The keypad's
        // Insert and Page Up are its 0 and 9 without Num Lock.
        int size = cs;
        switch (code) {
        case '+': case '=': case WXK_NUMPAD_ADD: size = cs + 1; break;
        case '-': case WXK_NUMPAD_SUBTRACT: size = cs - 1; break;
        case '0': case WXK_NUMPAD0: case WXK_NUMPAD_INSERT: size = 0; break;
        case '9': case WXK_NUMPAD9: case WXK_NUMPAD_PAGEUP: size = GetOptions().ComfortSize; break;
        case 'Y':
            m_renderer->play().Redo();
            if (onEdited) onEdited();
            break;
        case 'Z':
            if (event.ShiftDown())
                m_renderer->play().Redo();
            else
                m_renderer->play().Undo();
            if (onEdited) onEdited();
            break;
        default: break;
        }
        if (size != cs) {
            Zoom(std::max(size, 0));
            return;
        }
    } else {
        // Arrows get here when CellKey has left them, as it does with plain arrows while the cell
        // cursor is hidden. They scroll by five units.
        wxPoint view = GetViewStart();
        switch (code) {
        case WXK_LEFT: case WXK_NUMPAD_LEFT: view.x -= 5; break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: view.x += 5; break;
        case WXK_UP: case WXK_NUMPAD_UP: view.y -= 5; break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: view.y += 5; break;
        default: break;
        }
        if (view != GetViewStart()) Scroll(view);
    }
    m_renderer->ColourKey(code);
    UpdateCursor();
    Refresh();
}

// The keyboard's cell cursor: keys that only make sense on a cell show it
// (the arrows alone scroll the view until it is shown); shown, the arrows
// move it and Space, X, Delete and Backspace play its cell.
bool NGCanvas::CellKey(const wxKeyEvent& event)
{
    PlaySession& play = m_renderer->play();
    const int code = event.GetKeyCode();
    int dx = 0, dy = 0;
    switch (code) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: dx = -1; break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: dx = 1; break;
    case WXK_UP: case WXK_NUMPAD_UP: dy = -1; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: dy = 1; break;
    default: break;
    }
    const bool arrow = dx != 0 || dy != 0;
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown();
    auto stroke = PlaySession::Stroke::None;
    // Taken as a cell key unless a case says otherwise. X, Delete, Backspace, Home, End and the
    // page keys thus bring up a hidden cursor. Space needs it shown already, or else it goes on to
    // ColourKey; arrows need it shown, or Ctrl or Shift held.
    bool cellKey = true;
    switch (code) {
    case WXK_SPACE: stroke = PlaySession::Stroke::Paint; cellKey = play.keyCursor() && !ctrl; break;
    case 'X': case WXK_DELETE: case WXK_NUMPAD_DELETE: stroke = PlaySession::Stroke::Cross; break;
    case WXK_BACK: stroke = PlaySession::Stroke::Clear; break;
    case WXK_HOME: case WXK_END: case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
    case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEUP: case WXK_NUMPAD_PAGEDOWN: break;
    default: cellKey = arrow && (play.keyCursor() || ctrl || shift); break;
    }
    // With Ctrl held only the arrows are taken, which leaves Ctrl+Z, Ctrl+Y and the zoom keys,
    // Ctrl+Page Up among them, to OnKeyDown.
    if (!cellKey || event.AltDown() || (ctrl && !arrow)) return false;
    // The key that brings the cursor up also acts at once; it need not be pressed twice.
    play.ShowKeyCursor();
    bool finished = false;
    // The order of the tests decides: Ctrl+Shift+arrow jumps, since Ctrl is asked first. Once
    // arrows, Home and End are dealt with, a key without a stroke can only be a page key.
    if (arrow && ctrl)
        play.JumpKeyCursor(dx, dy);
    else if (arrow)
        play.MoveKeyCursor(dx, dy, shift);
    else if (code == WXK_HOME || code == WXK_NUMPAD_HOME || code == WXK_END || code == WXK_NUMPAD_END)
        play.KeyCursorToEnd(false, code == WXK_END || code == WXK_NUMPAD_END);
    else if (stroke == PlaySession::Stroke::None)
        play.KeyCursorToEnd(true, code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN);
    else
        finished = KeyStroke(stroke);
    ShowKeyCursorCell();
    Refresh();
    // Put off until the key handler has returned, as in FinishStroke.
    if (finished) CallAfter([this] { ShowKeyword(false); });
    return true;
}

bool NGCanvas::KeyStroke(PlaySession::Stroke stroke)
{
    PlaySession& play = m_renderer->play();
    // None stands for the end of a run, whose cells are made together; other values play the
    // cursor's cell. The result says whether the crossword is now finished, and the caller then
    // asks for the keyword.
    const bool finished = stroke == PlaySession::Stroke::None ? play.EndKeyRun() : play.KeyStroke(stroke);
    if (onEdited) onEdited();
    return finished;
}

// Shift released, the cursor hidden or the keys gone elsewhere: a run of
// Shift+arrows going on is made; finishing the crossword, it asks for the keyword.
void NGCanvas::EndKeyRun()
{
    // Without an open run nothing happens, not even onEdited, so this can be called on any release
    // of Shift or loss of focus.
    if (!m_renderer || !m_renderer->play().keyRun()) return;
    if (KeyStroke(PlaySession::Stroke::None)) CallAfter([this] { ShowKeyword(false); });
}

void NGCanvas::ShowKeyCursorCell()
{
    const wxRect cell = m_renderer->KeyCursorRect();
    int ux = 1, uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    // A direction that does not scroll reports zero pixels per unit, which the divisions below
    // could not take.
    if (cell.IsEmpty() || ux <= 0 || uy <= 0) return;
    const wxSize client = GetClientSize();
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    wxPoint view = GetViewStart();
    // A cell's width of room beside it, so that its neighbours show too.
    const int room = m_renderer->cellSize();
    // Pixels become scroll units, rounded so that the room is shown in full. With units of 10,
    // room 20 and a window 400 wide, a right edge at 519 gives (539 - 400) / 10 + 1 = 14, and the
    // view then reaches 540. On the left, 95 - 20 = 75 rounds down to 7.
    if (cell.x - room < origin.x) view.x = std::max(0, (cell.x - room) / ux);
    if (cell.GetRight() + room > origin.x + client.x) view.x = (cell.GetRight() + room - client.x) / ux + 1;
    if (cell.y - room < origin.y) view.y = std::max(0, (cell.y - room) / uy);
    if (cell.GetBottom() + room > origin.y + client.y) view.y = (cell.GetBottom() + room - client.y) / uy + 1;
    if (view != GetViewStart()) Scroll(view);
}

void NGCanvas::ShowKeyCursor(bool on)
{
    // A press of the pointer comes here every time: nothing to do then.
    if (!m_renderer || on == m_renderer->play().keyCursor()) return;
    if (on) {
        m_renderer->play().ShowKeyCursor();
        ShowKeyCursorCell();
    } else {
        // The run is made while the cursor still stands on its cells; only then is it hidden.
        EndKeyRun();
        m_renderer->play().HideKeyCursor();
    }
    Refresh();
}

void NGCanvas::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SHIFT) EndKeyRun();
    Refresh();
    // The pointer's image depends on the modifiers held, so a release may change it.
    UpdateCursor();
    event.Skip();
}

void NGCanvas::OnPalette(wxCommandEvent& event)
{
    if (!m_renderer) return;
    // The first button's id gives colour 1, the one four places on colour 5. Colour 0 has no
    // button.
    m_renderer->play().SetColour(event.GetId() - (kFirstPaletteId - 1));
    UpdateCursor();
    Refresh();
}

// ---- Cursor, palette, indicator ---------------------------------------------------------------

void NGCanvas::UpdateCursor()
{
    wxImage image = m_cursorImage.Copy();
    m_modifierCursor = false;
    if (!m_renderer) {
        SetCursor(wxCursor(image));
        return;
    }
    // One image at a time: with several modifiers held, Ctrl wins over Shift and Shift over Alt.
    const int which = KeyHeld(WXK_CONTROL) ? 1 : KeyHeld(WXK_SHIFT) ? 2 : KeyHeld(WXK_ALT) ? 3 : 0;
    if (which) {
        image = Assets::Cursor(which).Copy();
        Assets::MapColours(image, {{*wxBLACK, kDark}});
        m_modifierCursor = true;
    }
    const NGPage& page = m_renderer->page();
    // The palette follows the current colour from here, so whoever changes the colour needs to
    // call only UpdateCursor.
    ShowPressedColour(page.currentColour);
    // The mask keeps the index between 0 and 15.
    const uint32_t colour = page.colours[page.currentColour & 15];
    // The two greys in the image mark the places to fill with the current colour and its lighter
    // shade.
    Assets::MapColours(image, {{wxColour(229, 229, 229), Rgb(colour)},
                               {wxColour(204, 204, 204), Rgb(ColourRules::Lighter(colour))}});
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    SetCursor(wxCursor(image));
}

void NGCanvas::UpdatePalette()
{
    // The page before may have shown more colours than this one, so all go first. Digital boards
    // and pages with a single colour get no palette.
    for (wxBitmapButton* b : m_palette) b->Hide();
    if (!m_renderer || m_digital) return;
    const NGPage& page = m_renderer->page();
    if (page.colourCount < 2) return;
    for (int k = 1; k <= page.colourCount && k <= 15; ++k) {
        const uint32_t q = page.colours[k];
        const uint32_t lighter = ColourRules::Lighter(q);
        wxImage normal = Assets::PaletteButton().Copy(), hover = Assets::PaletteButton().Copy();
        const wxColour grey(127, 127, 127);
        Assets::MapColours(normal, {{*wxWHITE, Rgb(lighter)}, {grey, Rgb(q)}, {*wxBLACK, Rgb(ColourRules::Darker(q))}});
        Assets::MapColours(hover, {{grey, Rgb(lighter)}, {*wxWHITE, Rgb(ColourRules::Lighter(lighter))}, {*wxBLACK, Rgb(q)}});
        wxBitmapButton* button = m_palette[size_t(k - 1)];
        // The pressed face is the normal one turned by 180 degrees, so its light and dark edges
        // change sides and it looks pushed in.
        m_paletteFaces[size_t(k - 1)] = {Assets::Crisp(normal), Assets::Crisp(hover), Assets::Crisp(normal.Rotate180())};
        // Two columns, 20 pixels apart both ways: colour 4 lands at (+20, +20), colour 5 at (0,
        // +40).
        button->Move(m_paletteOrigin.x + 20 * ((k - 1) % 2), m_paletteOrigin.y + 20 * ((k - 1) / 2));
        button->Show();
    }
    m_pressedColour = -1; // new pictures: put them on again
    UpdateCursor();
}

// The current colour's button shows its image turned over, as if pressed.
// It stays enabled: GTK would dim a disabled button's image and change its
// colour.
void NGCanvas::ShowPressedColour(int colour)
{
    if (colour == m_pressedColour) return;
    m_pressedColour = colour;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const PaletteFaces& faces = m_paletteFaces[i];
        // Buttons that have not been given pictures by any palette so far are passed over.
        if (!faces.normal.IsOk()) continue;
        const bool pressed = int(i) + 1 == colour;
        m_palette[i]->SetBitmap(pressed ? faces.pressed : faces.normal);
        m_palette[i]->SetBitmapCurrent(pressed ? faces.pressed : faces.hover);
    }
}

void NGCanvas::UpdateIndicator()
{
    const wxString s = m_renderer ? m_renderer->page().ContestAnswer() : wxString();
    // This runs at each paint, so the picture is built again only when the answer has changed.
    if (s == m_indicatorText) return;
    m_indicatorText = s;
    if (s.empty()) {
        m_indicator->Hide();
        return;
    }
    // A position beyond the end of a short answer counts as having no plus.
    auto plus = [&](size_t i) { return i < s.length() && s[i] == '+'; };
    wxImage image;
    if (s.length() == 5) {
        image = Assets::Indicator(true).Copy();
        std::vector<std::pair<wxColour, wxColour>> map;
        // Each of the five signs has two marker colours of its own in the image, told apart by
        // their blue value. For the third, (0, 0, 3) turns dark and (255, 255, 252) light if it is
        // a plus; otherwise the two are swapped.
        for (int i = 0; i < 5; ++i) {
            map.emplace_back(wxColour(0, 0, i + 1), plus(size_t(i)) ? kDark : kLight);
            map.emplace_back(wxColour(255, 255, 254 - i), plus(size_t(i)) ? kLight : kDark);
        }
        Assets::MapColours(image, map);
    } else {
        image = Assets::Indicator(false).Copy();
        std::vector<std::pair<wxColour, wxColour>> map;
        // Here the answer is read as four letters followed by their four signs. In "ABCD+--+" the
        // first and last squares turn dark and the others light; the letters drawn below take the
        // opposite shade.
        for (int j = 0; j < 4; ++j) map.emplace_back(wxColour(255, 255, 254 - j), plus(size_t(4 + j)) ? kDark : kLight);
        Assets::MapColours(image, map);
    }
    wxBitmap bitmap(image);
    if (s.length() != 5) {
        // The DC lives only in this block: a bitmap still selected into it could not be given to
        // the button.
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(8).FaceName("Arial").Bold()));
        for (int j = 0; j < 4 && size_t(j) < s.length(); ++j) {
            const wxString letter(s[size_t(j)]);
            dc.SetTextForeground(plus(size_t(4 + j)) ? kLight : kDark);
            const wxSize e = dc.GetTextExtent(letter);
            // The letters stand in a two by two grid, centred on 9 and 25. The last one, if 8 wide
            // and 12 high, is drawn at (21, 19).
            dc.DrawText(letter, 16 * (j % 2) + 9 - e.x / 2, 16 * (j / 2) + 9 - e.y / 2);
        }
    }
    m_indicator->SetBitmap(bitmap);
    m_indicator->Move(m_indicatorPosition);
    m_indicator->Show();
}

// ---- Keyword --------------------------------------------------------------------------------

void NGCanvas::ShowKeyword(bool manual)
{
    if (!m_renderer || !askKeyword) return;
    // Once its keyword is typed, a crossword ends quietly; one whose name
    // hides no letter (no Russian word to guess) still ends with "решён".
    const NGPage& page = m_renderer->page();
    // Asked for by hand, the dialog always opens. After a finishing move it stays away if the name
    // contains U+0402 and the title no longer does; with the character in both, or missing from
    // the name, it opens.
    if (!manual && !page.title.Contains(wxUniChar(0x0402)) && page.name.Contains(wxUniChar(0x0402))) return;
    askKeyword(*m_renderer);
    SetFocus(); // the board takes the keys again
    Refresh();
}

