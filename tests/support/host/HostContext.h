#pragma once

#include "host/HostFrame.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

namespace quelvane::test
{
    /** The host application object handed to the plug-in's factory, offering
        the host's run loop as well, as Linux hosts commonly do. Through it
        the plug-in's component and controller stay on the host's loop while
        no view is open, so that what the plug-in queues while its view closes
        is delivered on the host's thread before the host releases it.
    */
    class HostContext final
        : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IHostApplication>>
    {
        using Base = Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IHostApplication>>;

    public:
        explicit HostContext (Steinberg::IPtr<HostFrame> runLoop) : loop (std::move (runLoop)) {}

        Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    private:
        Steinberg::Vst::HostApplication application;
        Steinberg::IPtr<HostFrame> loop;
    };
}
