#pragma once

// Random oracle tests run their full count in the normal build and a
// quarter of it under the sanitizers, which make them ten times slower; the
// normal build keeps the coverage, the sanitizers still see every path.
constexpr int Rounds(int full)
{
#ifdef NG_SANITIZED
    return full / 4;
#else
    return full;
#endif
}
