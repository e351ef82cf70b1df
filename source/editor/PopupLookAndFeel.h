#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Styles the knob's value bubble: a plain light-yellow label with black text
// that always hangs below the knob, with none of the default arrow, outline
// or shadow.
class PopupLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PopupLookAndFeel();

    void drawBubble (juce::Graphics& g,
                     juce::BubbleComponent& bubble,
                     const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void setComponentEffectForBubbleComponent (juce::BubbleComponent& bubble) override;

    juce::Font getSliderPopupFont (juce::Slider& slider) override;
    int getSliderPopupPlacement (juce::Slider& slider) override;
};
