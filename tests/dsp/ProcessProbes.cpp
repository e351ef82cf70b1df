/*
 * Replaces the process's allocation, free, mutex-lock, tanhf and tan entry points with versions
 * that count the calls a thread makes between beginCounting() and endCounting(), then forward to
 * the C library. The counts and the counting flag are thread_local, so calls on other threads are
 * never counted. Math calls are counted a second time when denormals are not being flushed. The
 * real math functions are resolved as the process starts, so a counted call never looks anything
 * up.
 */
#include "ProcessProbes.h"

#include <dlfcn.h>
#include <pthread.h>
#include <xmmintrin.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's own entry points behind malloc and friends: forwarding to these
// instead of looking the next definition up keeps the probes free of
// allocations of their own.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    // The lock's implementation under its old versioned name, bound when the
    // executable is linked, so that no look-up can re-enter the probe.
    int realMutexLock (pthread_mutex_t*);
    __asm__(".symver realMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
}

namespace quelvane::test::probes
{

    namespace
    {
        // Per-thread, so a host's other threads cannot inflate the module's counts.
        thread_local bool counting = false;
        thread_local Counts counts;

        template <typename Function>
        Function next (const char* name) noexcept
        {
            // dlsym with RTLD_NEXT finds the definition after this one in lookup order, which is
            // the library's tanhf or tan.
            return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        }

        // Looked up while the process starts, never on a counted thread.
        struct RealFunctions
        {
            float (*tanhf) (float) = next<float (*) (float)> ("tanhf");
            double (*tan) (double) = next<double (*) (double)> ("tan");
        };

        const RealFunctions& real() noexcept
        {
            static const RealFunctions functions;
            return functions;
        }

        // Forces the look-ups during static initialization, before any thread counts. Otherwise
        // the first real() call would run dlsym inside a counted region.
        [[maybe_unused]] const auto& resolvedAtStartUp = real();

        void countAllocation() noexcept
        {
            if (counting)
                ++counts.allocations;
        }

        void countFree (void* p) noexcept
        {
            if (counting && p != nullptr)
                ++counts.frees;
        }

        void countMathCall (long Counts::*calls) noexcept
        {
            if (! counting)
                return;

            ++(counts.*calls);

            // A math call made while FTZ and DAZ are not both set is tallied here as well, so
            // tests can see processing that runs without denormal flushing.
            if (! flushingDenormals())
                ++counts.mathCallsWithoutFlushing;
        }

        void* allocate (std::size_t size, std::size_t alignment = 0)
        {
            countAllocation();
            // Requests aligned above alignof(std::max_align_t) go to memalign; all others go to
            // plain malloc.
            auto* p = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size) : __libc_malloc (size);

            // Only operator new throws, and a null result for size 0 is passed on unchanged.
            if (p == nullptr && size != 0)
                throw std::bad_alloc();

            return p;
        }

        void* allocateNoThrow (std::size_t size, std::size_t alignment = 0) noexcept
        {
            countAllocation();
            return alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size) : __libc_malloc (size);
        }

        void release (void* p) noexcept
        {
            countFree (p);
            __libc_free (p);
        }
    }

    void beginCounting() noexcept
    {
        counts = {};
        counting = true;
    }

    Counts endCounting() noexcept
    {
        counting = false;
        return counts;
    }

    bool flushingDenormals() noexcept
    {
        // These are the MXCSR's flush-to-zero and denormals-are-zero bits; the result is true only
        // when both are set.
        constexpr unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040;
        return (_mm_getcsr() & (flushToZero | denormalsAreZero)) == (flushToZero | denormalsAreZero);
    }

}

//==============================================================================
using namespace quelvane::test::probes;

extern "C"
{
    void* malloc (std::size_t size) { return allocateNoThrow (size); }
    void free (void* p) { release (p); }

    void* calloc (std::size_t n, std::size_t size)
    {
        // calloc and realloc each count as one allocation, whatever realloc then does with p.
        countAllocation();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        countAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) { return allocateNoThrow (size, alignment); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) { return allocateNoThrow (size, alignment); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        // Counted even when it fails; ENOMEM is returned only when a non-zero size could not be
        // served.
        countAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // Locks taken on a counted thread are tallied so tests can see the module take a mutex
        // while processing.
        if (counting)
            ++counts.mutexLocks;

        return realMutexLock (mutex);
    }

    float tanhf (float x)
    {
        countMathCall (&Counts::tanhfCalls);
        return real().tanhf (x);
    }

    double tan (double x)
    {
        countMathCall (&Counts::tanCalls);
        return real().tan (x);
    }
}

// Throwing new forms go through allocate, nothrow forms through allocateNoThrow, and every delete
// through release.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
