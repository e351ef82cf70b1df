#pragma once

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <vector>

namespace quelvane::test
{
    /** The host's side of a plug-in view on Linux: the frame that the view
        asks to resize, which also serves as the run loop that the VST3 rules
        require a Linux host to supply. The plug-in registers its file
        descriptors (its X connection, its message queue) and timers here,
        and the host's UI thread, the test's main thread, dispatches them in
        runFor() and runUntil().
    */
    class HostFrame final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>>
    {
        using Base = Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>>;

    public:
        // IPlugFrame: the host follows the view's request, as a DAW resizes its window.
        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

        // IRunLoop
        Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                            Steinberg::Linux::FileDescriptor fd) override;
        Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
        Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                     Steinberg::Linux::TimerInterval milliseconds) override;
        Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

        // Counts the plug-in's requests for the run loop through its frame.
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
        int runLoopRequests() const noexcept { return runLoopQueries; }

        void runFor (std::chrono::milliseconds duration);

        /** Runs until `done` holds or `timeout` passes; returns whether it holds. */
        bool runUntil (const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds (3));

        int numEventHandlers() const noexcept { return (int) handlers.size(); }
        std::vector<Steinberg::ViewRect> resizeRequests() const { return requests; }

    private:
        using Clock = std::chrono::steady_clock;

        struct Registration
        {
            Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
            int fd;
        };

        struct Timer
        {
            Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
            std::chrono::milliseconds interval;
            Clock::time_point due;
        };

        void dispatchOnce (Clock::time_point deadline);

        std::vector<Registration> handlers;
        std::vector<Timer> timers;
        std::vector<Steinberg::ViewRect> requests;
        int runLoopQueries = 0;
    };
}
