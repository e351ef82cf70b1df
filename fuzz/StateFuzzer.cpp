// Feeds arbitrary bytes to the built module's state restore, as a damaged or
// hostile project or preset file would, then saves: nothing may crash or be
// reported by the sanitizers, the saved chunk keeps its frame, and both
// parameters stay within their ranges.

#include "host/ParameterIds.h"
#include "host/TestHost.h"
#include "state/StateChunks.h"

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

    // Magic, text length, text, zero byte, then the client's trailer with an
    // empty private block: a zero word, the private length 0 and the marker.
    void requireSavedFrame (const Bytes& saved)
    {
        constexpr size_t trailerSize = 8 + 8 + trailerMarker.size();
        constexpr size_t frameSize = 8 + 1 + trailerSize;

        require (saved.size() >= frameSize, "the saved chunk is too short");
        require (readLittleEndian (saved, 0, 4) == processorBlockMagic, "the saved chunk lacks the magic number");
        require (readLittleEndian (saved, 4, 4) == saved.size() - frameSize, "the saved text length does not match the chunk");
        require (saved[saved.size() - trailerSize - 1] == 0, "the saved text is not followed by a zero byte");
        require (readLittleEndian (saved, saved.size() - trailerSize, 8) == 0 && readLittleEndian (saved, saved.size() - trailerSize + 8, 8) == 0,
                 "the saved trailer is not empty");
        require (std::memcmp (saved.data() + saved.size() - trailerMarker.size(), trailerMarker.data(), trailerMarker.size()) == 0,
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
