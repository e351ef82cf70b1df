// Known answers through the built module, worked out from the exciter's own
// numbers rather than from the reference exciter: a steady tone's level out
// over its level in, measured once the glide to the knob's setting is over.
//
// The oversampler's half-band filters pass up to about 0.44 of the host rate:
// at 96 kHz, about 42 kHz, so that a 20 kHz tone lies well inside (at 44.1 kHz
// it would lie in their transition). So at 0 % each tone comes out as it went
// in; at 100 % the output gain is +2 dB (x 1.2589), the cut-off 1600 Hz
// (resonance 0.6), the mix 0.9 and the drive +12 dB (x 3.981):
//
//   - 50 Hz, which the high-pass takes down by (50 / 1600)^2, is only made
//     louder: x 1.2589 (1.2578 with what the high-pass lets through);
//   - 20 kHz at -40 dBFS, too quiet to saturate and far above the cut-off,
//     is added back at 0.9: x (1 + 0.9) x 1.2589 = x 2.392 (2.384 with the
//     high-pass's 0.998 and 7 degrees there);
//   - 1600 Hz, at the cut-off, comes out of the high-pass at 0.6 and 90
//     degrees: x |1 + 0.9 x 0.6 j| x 1.2589 = x 1.431 (a cut-off 100 Hz
//     away would give 1.369 or 1.499);
//   - 20 kHz at 0.5, driven to tanh (1.99 sin) whose fundamental is 0.562
//     of the undriven one: x |1 + 0.9 x 0.562 x 0.998 e^(7 degrees j)| x
//     1.2589 = x 1.890 (a drive of +9 dB or +15 dB would give 2.044 or 1.738).
//
// The tolerances leave room for what the round figures leave out, and stay
// well inside the distance to a wrong gain, mix, cut-off or drive.

#include "audio/TestSignal.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>

using namespace quelvane::test;

namespace
{
    constexpr double rate = 96000.0;
    constexpr int block = 512;

    // Set at the first block; the glide has long ended when the measurement starts.
    constexpr int totalFrames = static_cast<int> (0.3 * rate);
    constexpr int measuredFrames = static_cast<int> (0.1 * rate);

    struct KnownAnswer
    {
        const char* name;
        double amountPercent;
        double toneHz;
        float amplitude;
        double expectedGain;
        double tolerance; // relative
    };

    std::ostream& operator<< (std::ostream& out, const KnownAnswer& k) { return out << k.name; }

    const KnownAnswer knownAnswers[] {
        { "ZeroPercentLowToneAsItWentIn", 0.0, 50.0, 0.5f, 1.0, 0.001 },
        { "ZeroPercentQuietHighToneAsItWentIn", 0.0, 20000.0, 0.01f, 1.0, 0.001 },
        { "FullLowToneTwoDecibelsLouder", 100.0, 50.0, 0.5f, 1.2589, 0.005 },
        { "FullQuietHighToneAddedBackAtPointNine", 100.0, 20000.0, 0.01f, 2.3920, 0.01 },
        { "FullToneAtTheCutOff", 100.0, 1600.0, 0.01f, 1.4308, 0.01 },
        { "FullLoudHighToneSaturatedByTheDrive", 100.0, 20000.0, 0.5f, 1.8905, 0.01 },
    };

    // The tone's amplitude in the last `measuredFrames` of `signal`, which
    // hold a whole number of its periods.
    double amplitudeOf (const std::vector<float>& signal, double hz)
    {
        std::complex<double> sum;
        const auto start = signal.size() - static_cast<size_t> (measuredFrames);

        for (size_t i = start; i < signal.size(); ++i)
            sum += static_cast<double> (signal[i]) * std::polar (1.0, -2.0 * std::numbers::pi * hz * static_cast<double> (i) / rate);

        return 2.0 * std::abs (sum) / measuredFrames;
    }

    class ExciterKnownAnswer : public ::testing::TestWithParam<KnownAnswer>
    {
    };
}

TEST_P (ExciterKnownAnswer, ToneLevelAfterTheGlide)
{
    const auto& k = GetParam();
    ASSERT_EQ (std::fmod (k.toneHz * measuredFrames / rate, 1.0), 0.0) << "not a whole number of periods";

    const auto input = makeSine (2, totalFrames, rate, k.toneHz, k.amplitude);

    HostedPlugin host { rate, block };
    const auto output = host.run (input, block, { { 0, { amountChange (k.amountPercent) } } });

    for (size_t c = 0; c < output.size(); ++c)
    {
        const auto gain = amplitudeOf (output[c], k.toneHz) / amplitudeOf (input[c], k.toneHz);
        EXPECT_NEAR (gain, k.expectedGain, k.expectedGain * k.tolerance) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P (Tones, ExciterKnownAnswer, ::testing::ValuesIn (knownAnswers));
