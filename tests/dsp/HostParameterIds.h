#pragma once

#include <pluginterfaces/vst/vsttypes.h>

namespace quelvane::testing::ParamId
{
    // The VST3 IDs that the client hashes from the string IDs "amount" and
    // "bypass"; hosts store automation under these numbers.
    constexpr Steinberg::Vst::ParamID amount = 733630552;
    constexpr Steinberg::Vst::ParamID bypass = 773352680;
}
