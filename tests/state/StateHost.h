#pragma once

// One active instance of the built module whose parameters a test sets the
// way a host's automation does, through a processed block.

#include "HostParameterIds.h"
#include "StateChunks.h"
#include "harness/TestHost.h"

namespace quelvane::testing
{

class StateHost
{
public:
    // The block size must leave room for the 64 frames that setParameters processes.
    explicit StateHost (double sampleRate = 44100.0, int maxBlockFrames = 64)
    {
        plugin.setupProcessing (sampleRate, maxBlockFrames);
        plugin.setActive (true);
        plugin.setProcessing (true);
    }

    void setParameters (double amountPercent, bool bypassed)
    {
        const testhost::ParameterChange changes[] { { ParamId::amount, 0, amountPercent / 100.0 },
                                                    { ParamId::bypass, 0, bypassed ? 1.0 : 0.0 } };
        const testhost::AudioChannels input (2, std::vector<float> (64, 0.0f));
        auto output = input;
        plugin.process (input, output, changes);
    }

    Bytes save() { return plugin.getState(); }

    testhost::PluginInstance plugin { testhost::builtModule() };
};

}
