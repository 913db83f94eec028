/*
 * Ties the option fields to their names in the general store, loads them and brings two of them
 * into range. The order in the constructors matters: the fields must be registered before Load can
 * fill them, and ClampLoaded must see the loaded values.
 */
#include "settings/NGOptions.h"

#include <algorithm>

NGOptions::NGOptions() : tcOptions("ng.ini", "ngrm")
{
    RegisterOwn();
    Load();
    ClampLoaded();
}

NGOptions::NGOptions(const OptionFolders& folders) : tcOptions("ng.ini", "ngrm", folders)
{
    RegisterOwn();
    Load();
    ClampLoaded();
}

NGOptions::~NGOptions()
{
    // Has to happen here: the registered fields are members of this class and are gone by the time
    // the base destructor runs.
    Save();
}

void NGOptions::RegisterOwn()
{
    if (LastNumber == -1) LastNumber = 2777;
    RegisterLong("TipLevel", &TipLevel);
    RegisterBool("ShowPods", &ShowPods);
    RegisterBool("ShowLen", &ShowLen);
    RegisterLong("PodsSize", &PodsSize);
    RegisterBool("ShowEmpty", &ShowEmpty);
    RegisterLong("FrameSize", &FrameSize);
    RegisterLong("CloseType", &CloseType);
    RegisterLong("CurType", &CurType);
    RegisterLong("Timer", &Timer);
    RegisterString("Fio", &Fio);
    RegisterString("Email", &Email);
    RegisterString("Address", &Address);
    RegisterString("Wmyd", &Wmyd);
    RegisterLong("Pay", &Pay);
    RegisterLong("ComfortSize", &ComfortSize);
    RegisterLong("PageDlgWidth", &PageDlgWidth);
    RegisterLong("PageDlgHeight", &PageDlgHeight);
    RegisterBool("Rotate", &Rotate);
    RegisterBool("AutoScroll", &AutoScroll);
    RegisterBool("ActiveEmptyPomet", &ActiveEmptyPomet);
    RegisterBool("ShowKonkurs", &ShowKonkurs);
    RegisterBool("HighlightCurrent", &HighlightCurrent);
    RegisterBool("ShowShuffleMessage", &ShowShuffleMessage);
    RegisterBool("ShowWatch", &ShowWatch);
}

void NGOptions::ClampLoaded()
{
    ComfortSize = std::clamp<int32_t>(ComfortSize, 1, kMaxComfortSize);
    // At the upper limit, 1440 minutes make 86,400,000 ms, which fits 32 bits.
    Timer = std::clamp<int32_t>(Timer, 0, kMaxTimerMinutes); // minutes × 60000 must fit the timer
}

NGOptions& GetOptions()
{
    static NGOptions options;
    return options;
}
