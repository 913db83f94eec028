#pragma once
#include <cstddef>
#include <string>
#include <utility>

#include "base/LongWork.h"

// How the program reaches the site: the host, the limits of one exchange
// and who runs the transfers. Wiring, not settings: the build gives the
// host, tests change it and the limits, a waiting window lends its runner.
struct SiteLink {
    std::string host;
    size_t answerLimit;
    long silenceSeconds;
    // Runs the transfers: the program's progress window runs them on a
    // worker thread and its Cancel stops them; unset, they run here.
    LongWork::Runner runTransfer;

    // The one link of the process.
    static SiteLink& Get();

    // Lends a runner to the link while it lives.
    class Runner {
    public:
        explicit Runner(LongWork::Runner runner) : m_saved(std::exchange(Get().runTransfer, std::move(runner))) {}
        ~Runner() { Get().runTransfer = std::move(m_saved); }
        Runner(const Runner&) = delete;
        Runner& operator=(const Runner&) = delete;

    private:
        LongWork::Runner m_saved;
    };
};
