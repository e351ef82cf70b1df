#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The string IDs are what hosts hash into the parameters' VST3 IDs and what
// saved states name, so they must never change.
namespace ParameterIds
{
    inline const juce::ParameterID amount { "amount", 1 };
    inline const juce::ParameterID bypass { "bypass", 1 };
}
