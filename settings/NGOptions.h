#pragma once
#include "settings/tcOptions.h"

// The program's own options on top of the general store.
class NGOptions : public tcOptions {
public:
    NGOptions();
    explicit NGOptions(const OptionFolders& folders);
    ~NGOptions() override;

    int32_t TipLevel = 3, PodsSize = 16, FrameSize = 8, ComfortSize = 14, CloseType = 0;
    bool ShowPods = true, ShowLen = true, ShowEmpty = false;
    int32_t CurType = 0, Timer = 10;
    bool Rotate = false, AutoScroll = false, ActiveEmptyPomet = true, ShowKonkurs = false, HighlightCurrent = true,
         ShowShuffleMessage = true, ShowWatch = false;
    wxString Fio, Email, Address, Wmyd;
    int32_t Pay = 0;

private:
    void RegisterOwn();
};

// The one option object of the program, created and loaded on first use and
// saved when the process ends.
NGOptions& GetOptions();
