#pragma once

#include <public.sdk/source/vst/hosting/module.h>

#include <string>
#include <string_view>

namespace quelvane::test
{
    /** The process's one host application object (the SDK's HostApplication,
        which counts no references). Modules keep the context they are given
        until they are unloaded, so it lives as long as the process; every
        loaded module's factory gets it first, as DAWs do right after loading.
    */
    Steinberg::FUnknown& defaultHostContext();

    /** The VST3 bundle at `bundlePath`, loaded through the SDK's own loader
        (dlopen, then ModuleEntry and GetPluginFactory, as a DAW does), and
        kept loaded until the process ends, as a DAW keeps a module while
        instances come and go. Loading the same path again gives the same
        module. Throws std::runtime_error with the loader's reason on failure.
    */
    const VST3::Hosting::Module& loadModule (const std::string& bundlePath);

#ifdef QUELVANE_BUILT_BUNDLE
    /** The Quelvane.vst3 that this build produced. */
    inline const VST3::Hosting::Module& builtModule() { return loadModule (QUELVANE_BUILT_BUNDLE); }
#endif

    /** The class of the first factory entry of `category` (for example
        kVstAudioEffectClass). Throws std::runtime_error when there is none.
    */
    VST3::Hosting::ClassInfo findClass (const VST3::Hosting::PluginFactory& factory, std::string_view category);
}
