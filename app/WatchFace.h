#pragma once
#include <vector>

// The stopwatch face: seven-segment digits of minutes and seconds as
// rectangles, without leading zeros, blank from one hour on.
class WatchFace {
public:
    struct Rect {
        int x, y, w, h;
        bool operator==(const Rect&) const = default;
    };
    static std::vector<Rect> Shapes(long elapsedSeconds, int width, int height);
    // The digits drawn, for reading a face in tests: "7", "1:05", "".
    static std::vector<int> Digits(long elapsedSeconds);
};
