// A module that exports more than its entry points lets a second plug-in
// built on the same framework bind to this one's framework symbols.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace
{
    std::filesystem::path sharedObjectOf (const std::filesystem::path& bundle)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator (bundle / "Contents"))
            if (entry.path().extension() == ".so")
                return entry.path();

        return {};
    }

    /** The names of the symbols that `file` defines in its dynamic symbol table. */
    std::set<std::string> definedDynamicSymbols (const std::filesystem::path& file)
    {
        const auto command = "nm -D --defined-only '" + file.string() + "'";
        const std::unique_ptr<FILE, int (*) (FILE*)> pipe { popen (command.c_str(), "r"), pclose };

        std::set<std::string> names;

        if (pipe == nullptr)
            return names;

        char line[1024];

        while (std::fgets (line, sizeof (line), pipe.get()) != nullptr)
        {
            std::istringstream fields { line };
            std::string address, type, name;

            if (fields >> address >> type >> name)
                names.insert (name);
        }

        return names;
    }
}

TEST (Module, ExportsOnlyTheVst3EntryPoints)
{
    const auto library = sharedObjectOf (QUELVANE_BUILT_BUNDLE);
    ASSERT_FALSE (library.empty()) << "no shared object in " << QUELVANE_BUILT_BUNDLE;

    EXPECT_EQ (definedDynamicSymbols (library), (std::set<std::string> { "GetPluginFactory", "ModuleEntry", "ModuleExit" }));
}
