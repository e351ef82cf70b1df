#pragma once

// Probes on what a loaded module does on the calling thread. The test
// executable defines the C library's allocation functions, the C++ allocation
// operators, pthread_mutex_lock and the maths functions tanhf and tan, and
// exports them, so the module's calls bind to these definitions before the
// system's; each forwards to the real one and, while counting is on for the
// calling thread, counts the call (and, for the maths functions, whether the
// floating-point unit was flushing denormals at that moment).

namespace quelvane::test::probes
{

    struct Counts
    {
        long allocations = 0;
        long frees = 0;
        long mutexLocks = 0;
        long tanhfCalls = 0;
        long tanCalls = 0;
        long mathCallsWithoutFlushing = 0;
    };

    // Counting covers only calls made on the calling thread between these two.
    void beginCounting() noexcept;
    Counts endCounting() noexcept;

    // Whether flush-to-zero and denormals-are-zero are both on for this thread.
    bool flushingDenormals() noexcept;

}
