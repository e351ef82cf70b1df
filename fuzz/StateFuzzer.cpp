// Feeds arbitrary bytes to the built module's state restore, as a damaged or
// hostile project or preset file would, then saves: nothing may crash or be
// reported by the sanitizers, the saved chunk keeps its frame, and both
// parameters stay within their ranges.

#include "host/ParameterIds.h"
#include "host/TestHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    using namespace quelvane::test;

    void require (bool condition, const char* what)
    {
        if (condition)
            return;

        std::fprintf (stderr, "StateFuzzer: %s\n", what);
        std::abort();
    }

    std::uint64_t littleEndian (const Bytes& bytes, size_t offset, int numBytes)
    {
        std::uint64_t value = 0;

        for (int i = numBytes - 1; i >= 0; --i)
            value = value << 8 | bytes[offset + static_cast<size_t> (i)];

        return value;
    }

    // Magic, text length, text, zero byte, then the client's 31-byte trailer
    // with an empty private block.
    void requireSavedFrame (const Bytes& saved)
    {
        constexpr std::string_view marker = "JUCEPrivateData";

        require (saved.size() >= 9 + 31, "the saved chunk is too short");
        require (littleEndian (saved, 0, 4) == 0x21324356, "the saved chunk lacks the magic number");
        require (littleEndian (saved, 4, 4) == saved.size() - 40, "the saved text length does not match the chunk");
        require (saved[saved.size() - 32] == 0, "the saved text is not followed by a zero byte");
        require (littleEndian (saved, saved.size() - 31, 8) == 0 && littleEndian (saved, saved.size() - 23, 8) == 0,
                 "the saved trailer is not empty");
        require (std::memcmp (saved.data() + saved.size() - marker.size(), marker.data(), marker.size()) == 0,
                 "the saved chunk lacks the trailer's marker");
    }

    PluginInstance& instance()
    {
        static PluginInstance plugin { builtModule() };
        return plugin;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& plugin = instance();

    plugin.setState ({ data, size });
    const auto saved = plugin.getState();
    requireSavedFrame (saved);

    // The controller takes its values from the processor's parameters.
    plugin.setComponentState (saved);
    plugin.componentHandler().clear();

    const auto amount = plugin.getParamNormalized (ParamId::amount);
    const auto bypass = plugin.getParamNormalized (ParamId::bypass);
    require (amount >= 0.0 && amount <= 1.0, "amount left its range");
    require (bypass == 0.0 || bypass == 1.0, "bypass is neither off nor on");

    return 0;
}
