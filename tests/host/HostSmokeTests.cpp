/*
 * Drives one instance of the built module through a host's usual order (setup, activate, start
 * processing, process one block, save state) and checks that each step succeeds, that the output
 * buffer was written and that the controller lists two parameters.
 */
#include "host/TestHost.h"

#include <gtest/gtest.h>

using namespace quelvane::test;

TEST (TestHost, CreatesConnectsProcessesAndSavesAnInstanceOfTheBuiltModule)
{
    PluginInstance plugin { builtModule() };

    ASSERT_EQ (plugin.setupProcessing (48000.0, 256), Steinberg::kResultOk);
    ASSERT_EQ (plugin.setActive (true), Steinberg::kResultOk);
    ASSERT_EQ (plugin.setProcessing (true), Steinberg::kResultOk);

    const AudioChannels input (2, std::vector<float> (256, 0.25f));
    AudioChannels output (2, std::vector<float> (256, 0.0f));
    EXPECT_EQ (plugin.process (input, output), Steinberg::kResultOk);
    EXPECT_NE (output[0].back(), 0.0f) << "the plug-in ignored the host's buffers";

    EXPECT_FALSE (plugin.getState().empty());
    EXPECT_EQ (plugin.controller().getParameterCount(), 2);
}
