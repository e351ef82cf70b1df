#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider that shows its value as one of the pre-rendered frames of a
// filmstrip picture: 128 views of the knob, 16 to a row, from the bottom of
// the range to the top.
class FilmstripKnob final : public juce::Slider
{
public:
    FilmstripKnob();
    ~FilmstripKnob() override;

    void paint (juce::Graphics& g) override;

private:
    static constexpr int frameCount = 128;
    static constexpr int framesPerRow = 16;
    static constexpr int frameSize = 440;

    juce::Image filmstrip;
};
