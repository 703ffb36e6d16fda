#pragma once
// The address space of the process held to what it maps now and `more` bytes, while it lives.
// Outside the address sanitizer only, which holds terabytes of it for its own bookkeeping: there it
// holds nothing, and says so.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(int64_t more)
    {
#if !defined(__SANITIZE_ADDRESS__)
        getrlimit(RLIMIT_AS, &FOld);
        std::ifstream statm("/proc/self/statm");
        int64_t pages = 0;
        statm >> pages;
        const rlimit limit{static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + more), FOld.rlim_max};
        FSet = pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
#else
        (void)more;
#endif
    }
    ~TAddressSpaceLimit()
    {
        if (FSet) setrlimit(RLIMIT_AS, &FOld);
    }
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;
    bool Set() const { return FSet; }

private:
    rlimit FOld{};
    bool FSet = false;
};
