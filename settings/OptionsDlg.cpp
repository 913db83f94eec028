/*
 * Builds the settings dialog, shows a sample board that follows its controls, and writes the
 * choices back when they are applied. The constructor fills the controls from GetOptions and binds
 * their events; a change that affects the sample redraws it through UpdatePreview, which also
 * sizes and places the window. Preview reads the controls and not the options, so the sample shows
 * choices that are not yet accepted. Apply is the step that copies them into the shared options
 * object and saves it.
 */
#include "settings/OptionsDlg.h"
#include "base/RussianText.h"
#include <wx/settings.h>
#include "gui/MessageBoxSink.h"
#include "gui/LibraryIcons.h"
#include "settings/NGOptions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

OptionsDlg::OptionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Ru("Настройки"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX, "dialog")
{
    // Everything but the two buttons scrolls when the screen is lower than
    // the dialog (800 x 600): the buttons stay in view.
    m_body = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    const NGOptions& o = GetOptions();
    const wxString tipLabels[] = {Ru("Не подсказывать"), Ru("Отмечать цифры серым"), Ru("  + Закрывать концы блоков"),
                                  Ru("    + Закрывать пустые места")};
    tips = new wxRadioBox(m_body, 1000, Ru("Подсказки"), wxDefaultPosition, wxDefaultSize, 4, tipLabels, 1, wxRA_SPECIFY_COLS);
    // ClampLoaded does not limit TipLevel, so a value from the file could name a button that does
    // not exist.
    tips->SetSelection(std::clamp(int(o.TipLevel), 0, 3));
    auto spin = [&](int id, int lo, int hi, int value) {
        // A value outside the control's range shows as the nearest end, and Apply then stores
        // that: a PodsSize of 4 appears as 8.
        auto* s = new wxSpinCtrl(m_body, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS | wxALIGN_RIGHT, lo, hi,
                                 std::clamp(value, lo, hi));
        return s;
    };
    auto check = [&](int id, const char* label, bool value) {
        auto* c = new wxCheckBox(m_body, id, Ru(label));
        c->SetValue(value);
        return c;
    };
    showPods = check(1003, "Показывать уголок", o.ShowPods);
    podsSize = spin(1002, 8, 127, o.PodsSize);
    showLen = check(1006, "Показывать длины блоков", o.ShowLen);
    showEmpty = check(1007, "Показывать длины пробелов", o.ShowEmpty);
    frameSize = spin(1008, 0, 63, o.FrameSize);
    comfortSize = spin(1014, 4, 100, o.ComfortSize);
    const wxString closeLabels[] = {Ru("Затенить клетку"), Ru("Убрать цифру")};
    closeType = new wxRadioBox(m_body, 1009, Ru("При закрытии цветного блока:"), wxDefaultPosition, wxDefaultSize, 2,
                               closeLabels, 1, wxRA_SPECIFY_ROWS);
    closeType->SetSelection(std::clamp(int(o.CloseType), 0, 1));
    timer = spin(1010, 0, 120, o.Timer);
    showWatch = check(wxID_ANY, "Показывать секундомер", o.ShowWatch);
    rotate = check(wxID_ANY, "Поворачивать кроссворды горизонтально", o.Rotate);
    autoScroll = check(wxID_ANY, "Прокручивать поле, если курсор на краю", o.AutoScroll);
    activeEmpty = check(wxID_ANY, "Ставить «крестики» на месте пустых пометок", o.ActiveEmptyPomet);
    showKonkurs = check(1012, "Отображать условия конкурса на поле", o.ShowKonkurs);
    highlight = check(1013, "Подсвечивать текущую строку и столбец", o.HighlightCurrent);
    hideDisk = check(wxID_ANY, "Убрать из списка номеров на сайте уже загруженные", o.HideDiskNumbers);
    yearFolding = check(wxID_ANY, "Группировать номера по годам", o.YearFolding);
    m_preview = new wxStaticBitmap(m_body, wxID_ANY, wxBitmap(1, 1));

    auto* grid = new wxGridBagSizer(8, 12);
    grid->Add(tips, wxGBPosition(0, 0), wxDefaultSpan, wxEXPAND);
    auto* corner = new wxStaticBoxSizer(wxVERTICAL, m_body, Ru("Уголок"));
    corner->Add(showPods);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(m_body, wxID_ANY, Ru("Размер клетки уголка")), 1, wxALIGN_CENTER_VERTICAL);
    sizeRow->Add(podsSize);
    corner->Add(sizeRow, 0, wxEXPAND);
    corner->Add(showLen, 0, wxLEFT, 12);
    corner->Add(showEmpty, 0, wxLEFT, 12);
    grid->Add(corner, wxGBPosition(1, 0), wxGBSpan(2, 1), wxEXPAND);
    // The preview covers rows 0 and 1 of the second column and the corner box rows 1 and 2 of the
    // first, so the frame row fits under the preview, beside the box.
    grid->Add(m_preview, wxGBPosition(0, 1), wxGBSpan(2, 1), wxALIGN_CENTER);
    auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
    frameRow->Add(new wxStaticText(m_body, wxID_ANY, Ru("Рамка"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 1,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    frameRow->Add(frameSize);
    grid->Add(frameRow, wxGBPosition(2, 1), wxDefaultSpan, wxEXPAND);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL | wxEXPAND, 4);
    auto* comfortRow = new wxBoxSizer(wxHORIZONTAL);
    comfortRow->Add(new wxStaticText(m_body, wxID_ANY, Ru("Комфортный размер клетки:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    comfortRow->Add(comfortSize);
    column->Add(comfortRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    column->Add(closeType, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    auto* other = new wxStaticBoxSizer(wxVERTICAL, m_body, Ru("Прочие настройки"));
    auto* timerRow = new wxBoxSizer(wxHORIZONTAL);
    timerRow->Add(new wxStaticText(m_body, wxID_ANY, Ru("Авто-сохранение каждые")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    timerRow->Add(timer);
    timerRow->Add(new wxStaticText(m_body, wxID_ANY, Ru("минут (0 — выкл.)")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    other->Add(timerRow);
    for (wxCheckBox* c : {showWatch, rotate, autoScroll, activeEmpty, showKonkurs, highlight, hideDisk, yearFolding})
        other->Add(c, 0, wxTOP, 2);
    column->Add(other, 0, wxALL | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* apply = new wxButton(this, wxID_OK, Ru("Применить настройки"));
    auto* cancel = new wxButton(this, wxID_CANCEL, Ru("Отменить изменения"));
    apply->SetBitmap(LibraryIcons::Button("open"));
    cancel->SetBitmap(LibraryIcons::Button("delete"));
    buttons->Add(apply, 1);
    buttons->Add(cancel, 1);
    m_body->SetSizer(column);
    // Vertical scrolling goes in steps of 12 pixels; a rate of 0 rules out sideways scrolling, so
    // the width has to fit by itself.
    m_body->SetScrollRate(0, 12);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // The body has the stretch factor and the buttons have none, so a lower window takes its
    // height from the body.
    outer->Add(m_body, 1, wxEXPAND);
    outer->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizer(outer);

    // The handler does not skip the event, so Apply itself has to end the dialog. Cancel needs no
    // handler: wxDialog closes on wxID_CANCEL, and no option has been touched by then.
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    for (wxCheckBox* c : {showPods, showLen, showEmpty, showKonkurs, highlight})
        c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePreview(); });
    for (wxRadioBox* r : {tips, closeType}) r->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { UpdatePreview(); });
    // Typed digits count at once, as the arrows do; an arrow click brings
    // both events for one value, which is drawn once.
    for (wxSpinCtrl* s : {podsSize, frameSize, comfortSize}) {
        s->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { UpdatePreviewForSizes(); });
        s->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            event.Skip();
            UpdatePreviewForSizes();
        });
    }
    // Comes last since it reads the controls and measures the finished sizers.
    UpdatePreview();
}

void OptionsDlg::Apply()
{
    NGOptions& o = GetOptions();
    o.TipLevel = tips->GetSelection();
    o.ShowPods = showPods->GetValue();
    o.ShowLen = showLen->GetValue();
    o.ShowEmpty = showEmpty->GetValue();
    o.PodsSize = podsSize->GetValue();
    o.FrameSize = frameSize->GetValue();
    o.CloseType = closeType->GetSelection();
    o.Timer = timer->GetValue();
    o.ComfortSize = comfortSize->GetValue();
    o.Rotate = rotate->GetValue();
    o.AutoScroll = autoScroll->GetValue();
    o.ActiveEmptyPomet = activeEmpty->GetValue();
    o.ShowKonkurs = showKonkurs->GetValue();
    o.HighlightCurrent = highlight->GetValue();
    o.HideDiskNumbers = hideDisk->GetValue();
    o.YearFolding = yearFolding->GetValue();
    o.ShowWatch = showWatch->GetValue();
    MessageBoxSink sink(this);
    o.Save(sink);
    EndModal(wxID_OK);
}

wxBitmap OptionsDlg::Preview() const
{
    const int s = comfortSize->GetValue();
    const int level = tips->GetSelection();
    // Seven columns by twelve rows: rows 0 and 1 hold clues, the other ten are board. The extra
    // pixel takes the closing grid line, so a cell of 14 gives 99 by 169.
    wxBitmap picture(7 * s + 1, 12 * s + 1);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(wxColour(239, 239, 239)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (level > 0) { // a satisfied clue is greyed
        dc.SetBrush(wxBrush(wxColour(175, 175, 175)));
        dc.DrawRectangle(0, 0, s, 2 * s);
    }
    if (highlight->GetValue()) { // the current row and column
        dc.SetBrush(*wxYELLOW_BRUSH);
        dc.DrawRectangle(0, 11 * s, 7 * s, s);
        // The row strip already covers the cell where both meet, so this one stops at row 10.
        dc.DrawRectangle(6 * s, 2 * s, s, 9 * s);
    }
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(0, 2 * s, s, 2 * s);
    dc.DrawRectangle(0, 8 * s, s, 3 * s);
    dc.SetFont(wxFont(wxFontInfo(std::max(s / 2, 1)).FaceName("Arial")));
    dc.SetTextForeground(*wxBLACK);
    auto centred = [&](const wxString& text, int col, int row) {
        const wxSize e = dc.GetTextExtent(text);
        dc.DrawText(text, col * s + (s - e.x) / 2, row * s + s / 5);
    };
    centred("2", 0, 0);
    centred("3", 0, 1);
    // Filler clues from 1 to 15 for the other columns; o = 1, u = 7 gives 126 % 15 + 1 = 7,
    // written in row 0.
    for (int o = 1; o <= 6; ++o)
        for (int u = 7; u <= 8; ++u) centred(wxString::Format("%d", u * (o + 17) % 15 + 1), o, u - 7);
    dc.SetPen(wxPen(wxColour(127, 127, 127)));
    auto cross = [&](int row) {
        const int i = s / 3;
        dc.DrawLine(i, row * s + i, s - i, row * s + s - i);
        dc.DrawLine(s - i, row * s + i, i, row * s + s - i);
    };
    // Rows 4, 7 and 11 are the cells that touch the ends of the two blocks; rows 5 and 6 are the
    // rest of the gap, closed one level higher.
    if (level >= 2)
        for (int row : {4, 7, 11}) cross(row);
    if (level >= 3)
        for (int row : {5, 6}) cross(row);
    if (showKonkurs->GetValue()) centred("K", 2, 5);
    for (int i = 0; i <= 12; ++i) dc.DrawLine(0, i * s, 7 * s + 1, i * s);
    for (int i = 0; i <= 7; ++i) dc.DrawLine(i * s, 0, i * s, 12 * s + 1);
    dc.DrawLine(0, 2 * s + 1, 7 * s + 1, 2 * s + 1);
    if (showPods->GetValue() && podsSize->GetValue() > 0) {
        // The corner of the current row, as the board draws it: clue boxes
        // between gradient halves, then the length of the current block.
        const int P = podsSize->GetValue(), F = frameSize->GetValue();
        const bool length = showLen->GetValue();
        const int boxes = 2 + (length ? 2 : 0), w = 2 * F + P * boxes, h = 2 * F + P;
        // The corner ends where the current column begins and starts halfway down the current row,
        // then is pushed back inside the picture. With a cell of 14, P = 16, F = 8 and the length
        // shown, w = 80 and h = 32, so x0 = 84 - 80 = 4 and y0 = min(136, 161) = 136.
        const int x0 = std::max(0, 6 * s - w), y0 = std::min(12 * s - h, 11 * s + s / 2);
        dc.GradientFillLinear(wxRect(x0, y0, w, h / 2), *wxWHITE, wxColour(127, 175, 175), wxSOUTH);
        dc.GradientFillLinear(wxRect(x0, y0 + h / 2, w, h - h / 2), wxColour(63, 127, 127), wxColour(127, 175, 175), wxSOUTH);
        dc.SetFont(wxFont(wxFontInfo(std::max(P / 2, 1)).FaceName("Arial")));
        const bool closed = closeType->GetSelection() != 0;
        for (int i = 0; i < 2; ++i) {
            const int bx = x0 + F + i * P;
            dc.SetPen(wxPen(wxColour(127, 175, 175)));
            // The first box stands for a finished block: from level 1 it is greyed, or keeps its
            // light fill and loses the digit, as closeType says.
            dc.SetBrush(wxBrush(i == 0 && level > 0 && !closed ? wxColour(175, 175, 175) : wxColour(239, 239, 239)));
            dc.DrawRectangle(bx, y0 + F, P, P);
            if (i == 0 && level > 0 && closed) continue; // a closed block loses its digit
            const wxString n = i == 0 ? "3" : "1";
            const wxSize e = dc.GetTextExtent(n);
            dc.DrawText(n, bx + (P - e.x) / 2, y0 + F + (P - e.y) / 2);
        }
        if (length) {
            // The length takes the fourth box and leaves the third as a gap. The bar behind it
            // sticks out 3 pixels above and to the left, light or black by showEmpty.
            const int bx = x0 + F + 3 * P;
            dc.SetBrush(wxBrush(showEmpty->GetValue() ? wxColour(239, 239, 239) : *wxBLACK));
            dc.DrawRectangle(bx - 3, y0 + F - 3, P + 7, 7);
            dc.SetBrush(wxBrush(wxColour(175, 175, 175)));
            dc.DrawRectangle(bx, y0 + F, P, P);
            const wxSize e = dc.GetTextExtent("7");
            dc.DrawText("7", bx + (P - e.x) / 2, y0 + F + (P - e.y) / 2);
        }
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}

void OptionsDlg::UpdatePreviewForSizes()
{
    // Equal values mean that these sizes are already drawn, so the second event of an arrow click
    // stops here.
    if (SpinValues() != m_drawnSizes) UpdatePreview();
}

std::array<int, 3> OptionsDlg::SpinValues() const
{
    return {podsSize->GetValue(), frameSize->GetValue(), comfortSize->GetValue()};
}

void OptionsDlg::FitWhole()
{
    // Sets the minimum back to the full content, which also undoes the reduced one that
    // UpdatePreview may have left; without it Fit would keep the window low.
    m_body->SetMinSize(m_body->GetSizer()->GetMinSize());
    m_body->FitInside();
    Fit();
}

void OptionsDlg::UpdatePreview()
{
    ++m_redraws;
    m_drawnSizes = SpinValues();
    const wxBitmap picture = Preview();
    m_preview->SetBitmap(picture);
    FitWhole();
    // Never larger than the screen's work area: a large comfortable size
    // shows its preview scaled down (never below a readable size), and what
    // still does not fit scrolls above the buttons.
    const wxRect work = wxDisplay(this).GetClientArea();
    wxSize size = GetSize();
    if (size.x > work.width || size.y > work.height) {
        // The excess over the screen is taken off the picture. At a cell of 100 the picture is
        // 1201 high; with 300 pixels too many, fy is 901 / 1201, about 0.75.
        const double fx = double(picture.GetWidth() - std::max(size.x - work.width, 0)) / picture.GetWidth();
        const double fy = double(picture.GetHeight() - std::max(size.y - work.height, 0)) / picture.GetHeight();
        const double readable = std::min(1.0, 300.0 / picture.GetHeight());
        // The readable height limits shrinking by fy but not by fx, as the body cannot scroll
        // sideways. With that picture and 1000 pixels too many in height, fy is 0.17 and readable
        // 0.25, so 0.25 is used and the rest scrolls.
        const double f = std::clamp(std::min(std::max(fy, readable), fx), 0.05, 1.0);
        const wxImage scaled = picture.ConvertToImage().Scale(std::max(int(picture.GetWidth() * f), 1),
                                                              std::max(int(picture.GetHeight() * f), 1),
                                                              wxIMAGE_QUALITY_HIGH);
        m_preview->SetBitmap(wxBitmap(scaled));
        FitWhole();
        size = GetSize();
    }
    if (size.y > work.height) {
        const wxSize body = m_body->GetSize();
        // What is still too high comes off the body, down to 100 pixels, and the scroll bar's
        // width is added so that it does not take room from the controls.
        m_body->SetMinSize(wxSize(body.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                                  std::max(body.y - (size.y - work.height), 100)));
        Fit();
    }
    // Centred once; afterwards it keeps its place while values change, moved
    // only as far as needed to stay on the screen.
    if (!m_placed) {
        Centre(wxBOTH);
        m_placed = true;
    }
    const wxRect r = GetRect();
    // GetRight is the last pixel inside, hence the + 1: on a work area 1920 wide from 0, a dialog
    // of 400 may start at 1520 at most. The inner max keeps the upper bound from falling below the
    // lower, which std::clamp requires; a dialog too wide then sits at the left edge.
    const int x = std::clamp(r.x, work.x, std::max(work.x, work.GetRight() + 1 - r.width));
    const int y = std::clamp(r.y, work.y, std::max(work.y, work.GetBottom() + 1 - r.height));
    if (x != r.x || y != r.y) Move(x, y);
    Refresh();
}
