#include "host/LoadedModule.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace quelvane::test
{
    Steinberg::FUnknown& defaultHostContext()
    {
        static Steinberg::Vst::HostApplication hostApplication;
        return hostApplication;
    }

    const VST3::Hosting::Module& loadModule (const std::string& path)
    {
        // Made before the modules, so that it is destroyed after them.
        auto& hostContext = defaultHostContext();

        // The SDK's loader names the shared object after the bundle folder's
        // last component, so a path ending in "/.." or "/" would name the
        // wrong file.
        auto normalised = std::filesystem::path (path).lexically_normal();

        if (! normalised.has_filename())
            normalised = normalised.parent_path();

        const auto bundlePath = normalised.generic_string();

        // Unloading a module runs ModuleExit and dlclose; doing that between
        // tests would make every test pay for the framework's start-up and
        // hide faults that only show when instances outlive one another.
        static std::mutex mutex;
        static std::map<std::string, VST3::Hosting::Module::Ptr> modules;

        const std::lock_guard lock { mutex };

        if (const auto found = modules.find (bundlePath); found != modules.end())
            return *found->second;

        std::string error;
        auto module = VST3::Hosting::Module::create (bundlePath, error);

        if (module == nullptr)
            throw std::runtime_error ("cannot load " + bundlePath + ": " + error);

        module->getFactory().setHostContext (&hostContext);
        return *modules.emplace (bundlePath, std::move (module)).first->second;
    }

    VST3::Hosting::ClassInfo findClass (const VST3::Hosting::PluginFactory& factory, std::string_view category)
    {
        for (auto& info : factory.classInfos())
            if (info.category() == category)
                return info;

        throw std::runtime_error ("the factory has no class of category " + std::string (category));
    }
}
