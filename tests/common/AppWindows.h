#pragma once
#include <string>
#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/NGFrm.h"
#include "board/NGCanvas.h"
#include "board/NGDraw.h"
#include "common/Artifacts.h"
#include "common/GuiWait.h"
#include "common/IssueFiles.h"
#include "library/NGFileDlg.h"
#include "model/NGNumber.h"
#include "settings/NGOptions.h"

// The main window as the app tests open it, and the reader's hand on it.
namespace AppWindows {
// A screenshot of the display as the X server has it (ImageMagick's import),
// so a person can look at the window.
inline void Shot(wxWindow* window, const std::string& name)
{
    Painted(window);
    const std::string dir = ArtifactDir();
    const wxRect r(window->GetScreenPosition(), window->GetSize());
    const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d %s/%s", r.width, r.height, r.x,
                                              r.y, dir.c_str(), name.c_str());
    wxArrayString out, err;
    wxExecute(command, out, err, wxEXEC_SYNC);
}

// The main window with its modal dialogs answered: the issue dialog opens
// the selected issue, the crossword dialog keeps the current crossword.
inline NGFrm* OpenFrame()
{
    auto* frame = new NGFrm();
    frame->SetSize(0, 0, 1100, 800);
    frame->Show();
    frame->runDialog = [](wxDialog& dlg) {
        if (auto* file = dynamic_cast<NGFileDlg*>(&dlg))
            dlg.CallAfter([file] { file->OpenSelected(false); });
        else
            dlg.CallAfter([&dlg] { dlg.EndModal(wxID_OK); });
        return dlg.ShowModal();
    };
    EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }, 10000)) << "the main window never showed";
    return frame;
}

// The sample issue in the library, chosen for the issue dialog, to be
// opened in the ordinary mode.
inline tcNumberInfo InstallSample()
{
    GetOptions().CurType = 0;
    GetOptions().ShowShuffleMessage = false;
    const tcNumberInfo info = IssueFiles::Install(NG_SAMPLE_ISSUE);
    GetOptions().LastNumber = int32_t(info.IdentifierNumber());
    return info;
}

// The sample issue in the ordinary mode, its first crossword on the board.
inline NGFrm* OpenSample()
{
    InstallSample();
    NGFrm* frame = OpenFrame();
    frame->ChooseIssue();
    // The dialogs gone, the window manager hands the keyboard back to the
    // main window; on a busy machine that takes a moment, and keys sent
    // before it go elsewhere.
    for (int tries = 0; tries < 3 && !frame->IsActive(); ++tries) {
        frame->Raise();
        WaitFor([&] { return frame->IsActive(); }, 3000);
    }
    EXPECT_TRUE(frame->IsActive()) << "the main window never took the keyboard back";
    return frame;
}

inline void Drag(NGCanvas* canvas, int x0, int y, int x1)
{
    DrawBase* r = canvas->renderer();
    // The pointer's place is read from the window on the screen: until the
    // toolkit has made it there, its client corner maps to the screen's.
    EXPECT_TRUE(WaitFor([&] { return canvas->IsShownOnScreen() && canvas->ClientToScreen(wxPoint(0, 0)) != wxPoint(0, 0); },
                        8000));
    Painted(canvas);
    auto at = [&](int x) {
        const wxPoint view = canvas->GetViewStart() * r->cellSize();
        return canvas->ClientToScreen(r->gridOrigin() +
                                      wxPoint(r->CellPos(x) + r->cellSize() / 2, r->CellPos(y) + r->cellSize() / 2) - view);
    };
    wxUIActionSimulator sim;
    PointerTo(at(x0) + wxPoint(1, 1));
    PointerTo(at(x0));
    sim.MouseDown();
    WaitFor([&] { return r->Stroke() != PlaySession::Stroke::None; });
    PointerTo(at(x1));
    sim.MouseUp();
    WaitFor([&] { return r->Stroke() == PlaySession::Stroke::None; });
    InputTaken();
}

// Fills the picture stroke by stroke with the real pointer, as a reader does.
inline void FillPicture(NGCanvas* canvas, const NGPage& page)
{
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width;) {
            if (page.solution.At(x, y) == 0 || page.BoardCell(x, y) == 1) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < page.width && page.solution.At(end + 1, y) != 0) ++end;
            Drag(canvas, x, y, end);
            x = end + 1;
        }
}

struct Tip {
    Tip() : saved(GetOptions().TipLevel) { GetOptions().TipLevel = 3; }
    ~Tip() { GetOptions().TipLevel = saved; }
    int saved;
};

// Counts the pointer's button presses on the board: the keyboard's tests expect none.
inline void CountPresses(wxWindow* board, int& presses)
{
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        board->Bind(type, [&presses](wxMouseEvent& event) {
            ++presses;
            event.Skip();
        });
}

} // namespace AppWindows
