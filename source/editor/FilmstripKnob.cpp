#include "editor/FilmstripKnob.h"

#include <BinaryData.h>

FilmstripKnob::FilmstripKnob()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    // The cache keys the strip by the resource's address, so every open knob
    // shares one decoded copy of this very large picture.
    filmstrip = juce::ImageCache::getFromMemory (BinaryData::knob_strip_jpg, BinaryData::knob_strip_jpgSize);

    setMouseDragSensitivity (300);
    setPopupDisplayEnabled (true, true, nullptr, 2000);
    setNumDecimalPlacesToDisplay (0);
    setTextValueSuffix ("%");
}

FilmstripKnob::~FilmstripKnob() = default;

void FilmstripKnob::paint (juce::Graphics& g)
{
    if (! filmstrip.isValid())
        return;

    // Single precision and round-half-even, so that a value exactly between
    // two frames always lands on the same one.
    const auto proportion = static_cast<float> (valueToProportionOfLength (getValue()));
    const auto frame = juce::jlimit (0, frameCount - 1, juce::roundToInt (proportion * static_cast<float> (frameCount - 1)));

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (filmstrip,
                 0, 0, getWidth(), getHeight(),
                 (frame % framesPerRow) * frameSize, (frame / framesPerRow) * frameSize, frameSize, frameSize,
                 false);
}
