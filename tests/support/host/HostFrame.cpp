/*
 * Serves both as the view's frame and as a single-threaded run loop. resizeView records each
 * request and passes it straight to the view. The register calls hold a reference to each handler
 * and timer. runFor and runUntil call dispatchOnce repeatedly: it polls the registered descriptors
 * until the nearest timer or deadline, calls the handlers whose descriptors are ready, then fires
 * the timers that are due, all on the calling thread.
 */
#include "host/HostFrame.h"

#include <algorithm>
#include <poll.h>

namespace quelvane::test
{
    using namespace Steinberg;

    tresult PLUGIN_API HostFrame::resizeView (IPlugView* view, ViewRect* newSize)
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;

        // Recorded before onSize, so a test sees the request even when the view refuses it.
        requests.push_back (*newSize);
        return view->onSize (newSize);
    }

    tresult PLUGIN_API HostFrame::queryInterface (const TUID iid, void** obj)
    {
        // Only counted: the base still answers with this frame's own IRunLoop.
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            ++runLoopQueries;

        return Base::queryInterface (iid, obj);
    }

    tresult PLUGIN_API HostFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
    {
        if (handler == nullptr)
            return kInvalidArgument;

        // The IPtr keeps the handler alive while it is registered; registering one handler twice
        // makes two entries, and a single unregister removes both.
        handlers.push_back ({ IPtr<Linux::IEventHandler> (handler), fd });
        return kResultTrue;
    }

    tresult PLUGIN_API HostFrame::unregisterEventHandler (Linux::IEventHandler* handler)
    {
        const auto before = handlers.size();
        std::erase_if (handlers, [handler] (const Registration& r) { return r.handler == handler; });
        return handlers.size() < before ? kResultTrue : kResultFalse;
    }

    tresult PLUGIN_API HostFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        const std::chrono::milliseconds interval { (long) milliseconds };
        // First due one interval after registration, e.g. 50 ms from now for 50, not at once.
        timers.push_back ({ IPtr<Linux::ITimerHandler> (handler), interval, Clock::now() + interval });
        return kResultTrue;
    }

    tresult PLUGIN_API HostFrame::unregisterTimer (Linux::ITimerHandler* handler)
    {
        const auto before = timers.size();
        std::erase_if (timers, [handler] (const Timer& t) { return t.handler == handler; });
        return timers.size() < before ? kResultTrue : kResultFalse;
    }

    void HostFrame::runFor (std::chrono::milliseconds duration)
    {
        const auto deadline = Clock::now() + duration;

        while (Clock::now() < deadline)
            dispatchOnce (deadline);
    }

    bool HostFrame::runUntil (const std::function<bool()>& done, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;

        while (! done())
        {
            if (Clock::now() >= deadline)
                return false;

            // Waits at most 20 ms per pass so that done() is checked again soon even when nothing
            // is ready; with 5 ms left it waits only until the deadline.
            dispatchOnce (std::min (deadline, Clock::now() + std::chrono::milliseconds (20)));
        }

        return true;
    }

    void HostFrame::dispatchOnce (Clock::time_point deadline)
    {
        auto wakeUp = deadline;

        // A timer already overdue gives a negative wait, clamped to zero below, so poll returns at
        // once.
        for (const auto& t : timers)
            wakeUp = std::min (wakeUp, t.due);

        std::vector<pollfd> fds;

        for (const auto& r : handlers)
            fds.push_back ({ r.fd, POLLIN, 0 });

        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - Clock::now());
        ::poll (fds.data(), fds.size(), (int) std::max<long> (0, (long) wait.count()));

        // A callback may register or unregister handlers (the plug-in
        // re-registers all of its descriptors whenever their set changes),
        // so each one is looked up again before it is called.
        for (const auto& p : fds)
        {
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;

            const auto it = std::find_if (handlers.begin(), handlers.end(), [&p] (const Registration& r) { return r.fd == p.fd; });

            if (it != handlers.end())
            {
                const auto handler = it->handler;
                handler->onFDIsSet (p.fd);
            }
        }

        const auto now = Clock::now();
        std::vector<IPtr<Linux::ITimerHandler>> dueTimers;

        for (auto& t : timers)
        {
            // A due timer is rescheduled from now, not from its old due time, so missed periods
            // are skipped rather than fired in a burst.
            if (t.due <= now)
            {
                dueTimers.push_back (t.handler);
                t.due = now + t.interval;
            }
        }

        // Collected first and checked again before each call, because an earlier callback may
        // unregister a later timer, which then does not fire.
        for (const auto& handler : dueTimers)
            if (std::any_of (timers.begin(), timers.end(), [&handler] (const Timer& t) { return t.handler == handler; }))
                handler->onTimer();
    }
}
