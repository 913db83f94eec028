/*
 * Exercises the options dialog against the shared options object and the ini file it saves to.
 * Controls are set directly, and where a change handler matters the matching event is sent by hand
 * or real keys are typed. ShowModal blocks, so work on an open dialog is queued with CallAfter
 * beforehand and runs inside the modal loop, where it also closes the dialog.
 */
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include "common/Artifacts.h"
#include "common/GuiWait.h"
#include "common/TempDir.h"
#include "settings/NGOptions.h"
#include "settings/OptionsDlg.h"

TEST(OptionsDialog, CancelChangesNothingApplyStoresAndSaves)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    NGOptions& o = GetOptions();
    o.TipLevel = 3;
    o.Timer = 10;
    o.ShowWatch = false;
    o.Save();
    const std::string before = TempDir::ReadFile(o.IniPath().utf8_string());
    {
        OptionsDlg dlg(frame);
        dlg.tips->SetSelection(1);
        dlg.timer->SetValue(0);
        // Queued before ShowModal, which blocks until something ends the loop; dlg can be captured
        // by reference because it outlives that loop.
        dlg.CallAfter([&dlg] { dlg.EndModal(wxID_CANCEL); });
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(o.TipLevel, 3);
    EXPECT_EQ(TempDir::ReadFile(o.IniPath().utf8_string()), before);
    {
        OptionsDlg dlg(frame);
        dlg.tips->SetSelection(1);
        dlg.timer->SetValue(0);
        dlg.showWatch->SetValue(true);
        // No EndModal here: Apply itself has to close the dialog with wxID_OK, or ShowModal would
        // not return.
        dlg.CallAfter([&dlg] { dlg.Apply(); });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    }
    EXPECT_EQ(o.TipLevel, 1);
    EXPECT_EQ(o.Timer, 0);
    EXPECT_TRUE(o.ShowWatch);
    const std::string after = TempDir::ReadFile(o.IniPath().utf8_string());
    // The line ending is part of the match, so a value such as 10 cannot pass for 1.
    EXPECT_NE(after.find("TipLevel = 1\r\n"), std::string::npos);
    EXPECT_NE(after.find("Timer = 0\r\n"), std::string::npos);
    o.TipLevel = 3;
    o.Timer = 10;
    o.ShowWatch = false;
    frame->Destroy();
}

TEST(OptionsDialog, PreviewFollowsTheControlsThatShapeTheBoard)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    OptionsDlg dlg(frame);
    dlg.comfortSize->SetValue(20);
    // SetValue sends no spin event, so it is sent by hand; ProcessEvent runs the handler before
    // returning, and the preview can be checked at once.
    wxSpinEvent spin(wxEVT_SPINCTRL, dlg.comfortSize->GetId());
    spin.SetEventObject(dlg.comfortSize);
    dlg.comfortSize->GetEventHandler()->ProcessEvent(spin);
    // Seven by twelve cells plus one pixel: 141 by 241.
    EXPECT_EQ(dlg.Preview().GetSize(), wxSize(7 * 20 + 1, 12 * 20 + 1));
    const int redraws = dlg.previewRedraws();
    auto toggle = [](wxCheckBox* box) {
        box->SetValue(!box->GetValue());
        wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
        ev.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(ev);
    };
    toggle(dlg.showWatch); // not a board option: no redraw
    toggle(dlg.yearFolding);
    EXPECT_EQ(dlg.previewRedraws(), redraws);
    toggle(dlg.highlight);
    EXPECT_EQ(dlg.previewRedraws(), redraws + 1);
    // The highlighted column is yellow only while highlighting is on.
    const wxImage on = dlg.Preview().ConvertToImage();
    toggle(dlg.highlight);
    const wxImage off = dlg.Preview().ConvertToImage();
    const int x = 6 * 20 + 10, y = 5 * 20 + 10; // the current column, clear of the corner
    // Yellow has no blue. Exactly one picture must show that, whichever state highlighting started
    // in, as the two toggles only guarantee opposite states.
    EXPECT_NE(on.GetBlue(x, y) == 0, off.GetBlue(x, y) == 0);
    // Destruction of a top-level window is deferred, so dlg, a child on the stack, goes first.
    frame->Destroy();
}

// At a comfortable size of 100 the preview would be 1201 pixels high: the
// dialog stays within the work area with the preview scaled down, and keeps
// its place while a new size is typed.
TEST(OptionsDialog, StaysOnTheScreenAndKeepsItsPlace)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    frame->Show();
    NGOptions& o = GetOptions();
    const int32_t saved = o.ComfortSize;
    o.ComfortSize = 100;
    {
        OptionsDlg dlg(frame);
        dlg.CallAfter([&] {
            WaitUntilPlaced(&dlg);
            const wxRect work = wxDisplay(&dlg).GetClientArea();
            const wxRect r = dlg.GetRect();
            EXPECT_TRUE(work.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
            wxStaticBitmap* preview = nullptr;
            // The preview sits two levels down, inside a child of the dialog; the last match wins.
            for (wxWindow* child : dlg.GetChildren())
                for (wxWindow* inner : child->GetChildren())
                    if (auto* b = dynamic_cast<wxStaticBitmap*>(inner)) preview = b;
            ASSERT_NE(preview, nullptr);
            EXPECT_LT(preview->GetBitmap().GetHeight(), 12 * 100 + 1); // scaled down
            EXPECT_GT(preview->GetBitmap().GetHeight(), 300);           // still a real preview
            ScreenShot(r.x, r.y, r.width, r.height, "settings-cell-100.png");

            // Typed with the real keyboard: 1, 18 on the way to 18; every value redraws.
            const wxPoint before = dlg.GetPosition();
            const int redraws = dlg.previewRedraws();
            dlg.comfortSize->SetFocus();
            // Selects the whole text, so the typed digits replace the old 100 instead of joining
            // it.
            dlg.comfortSize->SetSelection(-1, -1);
            wxUIActionSimulator sim;
            sim.Text("18");
            // Simulated keys arrive through the event loop, so the value is not there yet when
            // Text returns.
            WaitFor([&] { return dlg.comfortSize->GetValue() == 18; });
            InputTaken();
            EXPECT_EQ(dlg.comfortSize->GetValue(), 18);
            EXPECT_GT(dlg.previewRedraws(), redraws);
            EXPECT_EQ(dlg.GetPosition(), before);
            dlg.EndModal(wxID_CANCEL);
        });
        dlg.ShowModal();
    }
    o.ComfortSize = saved;
    frame->Destroy();
}
