#pragma once

#include "host/ParameterChanges.h"

#include <pluginterfaces/vst/vsttypes.h>

namespace quelvane::test
{
    namespace ParamId
    {
        // The VST3 IDs that the client hashes from the string IDs "amount" and
        // "bypass"; hosts store automation under these numbers.
        constexpr Steinberg::Vst::ParamID amount = 733630552;
        constexpr Steinberg::Vst::ParamID bypass = 773352680;
    }

    /** A change at the start of a block, in the units a user sets. */
    inline ParameterChange amountChange (double percent) { return { ParamId::amount, 0, percent / 100.0 }; }
    inline ParameterChange bypassChange (bool on) { return { ParamId::bypass, 0, on ? 1.0 : 0.0 }; }
}
