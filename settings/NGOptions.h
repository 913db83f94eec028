#pragma once
#include "settings/tcOptions.h"

// The program's own options on top of the general store.
class NGOptions : public tcOptions {
public:
    NGOptions();
    explicit NGOptions(const OptionFolders& folders);
    ~NGOptions() override;

    int32_t TipLevel = 3, PodsSize = 16, FrameSize = 8, ComfortSize = 14, CloseType = 0;
    int32_t PageDlgWidth = 0, PageDlgHeight = 0; // the crossword selection as the reader sized it; 0: its own size
    bool ShowPods = true, ShowLen = true, ShowEmpty = false;
    int32_t CurType = 0, Timer = 10;
    static constexpr int32_t kMaxTimerMinutes = 24 * 60; // an autosave at least once a day
    static constexpr int32_t kMaxComfortSize = 200;      // the board's largest cell
    bool Rotate = false, AutoScroll = false, ActiveEmptyPomet = true, ShowKonkurs = false, HighlightCurrent = true,
         ShowShuffleMessage = true, ShowWatch = false;
    wxString Fio, Email, Address, Wmyd;
    int32_t Pay = 0;

    // Keeps values read from ng.ini within what the program can use.
    void ClampLoaded();

private:
    void RegisterOwn();
};

// The one option object of the program, created and loaded on first use and
// saved when the process ends.
NGOptions& GetOptions();
