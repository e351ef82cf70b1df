/*
 * Forwards getName and createInstance to the SDK's HostApplication, and answers a query for
 * IRunLoop with the held frame, so the plug-in also finds the host's loop through its context.
 */
#include "host/HostContext.h"

namespace quelvane::test
{
    using namespace Steinberg;

    tresult PLUGIN_API HostContext::getName (Vst::String128 name)
    {
        return application.getName (name);
    }

    tresult PLUGIN_API HostContext::createInstance (TUID cid, TUID iid, void** obj)
    {
        return application.createInstance (cid, iid, obj);
    }

    tresult PLUGIN_API HostContext::queryInterface (const TUID iid, void** obj)
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            auto* runLoop = static_cast<Linux::IRunLoop*> (loop.get());
            // The caller owns what queryInterface hands out, so a reference is taken first.
            runLoop->addRef();
            *obj = runLoop;
            return kResultOk;
        }

        return Base::queryInterface (iid, obj);
    }
}
