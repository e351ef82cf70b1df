#pragma once

// What the module's Amount parameter holds for a value a host sends, for the
// tests that feed the reference exciter the amount the module's audio thread
// reads: the percentage on the parameter's 0.01 grid, worked out with the
// framework's range as the parameter's own is.

#include <juce_core/juce_core.h>

namespace quelvane::test
{
    /** The raw amount (0..100 %) that the parameter holds once the host has
        sent `normalised`, which the client hands on as a float.
    */
    inline float rawAmountFor (double normalised)
    {
        const juce::NormalisableRange<float> amountRange { 0.0f, 100.0f, 0.01f };
        return amountRange.snapToLegalValue (amountRange.convertFrom0to1 (static_cast<float> (normalised)));
    }
}
