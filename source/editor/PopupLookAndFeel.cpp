#include "editor/PopupLookAndFeel.h"

PopupLookAndFeel::PopupLookAndFeel()
{
    // The slider's bubble looks its text colour up under the tooltip's ID.
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xff000000));
}

void PopupLookAndFeel::drawBubble (juce::Graphics& g,
                                   juce::BubbleComponent&,
                                   const juce::Point<float>&,
                                   const juce::Rectangle<float>& body)
{
    g.setColour (juce::Colour (0xffffffe0));
    g.fillRect (body);
}

void PopupLookAndFeel::setComponentEffectForBubbleComponent (juce::BubbleComponent& bubble)
{
    // The bubble is born with the default look-and-feel, which gives it a drop
    // shadow; this runs again when it takes over the knob's, and takes it off.
    bubble.setComponentEffect (nullptr);
}

juce::Font PopupLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return juce::Font (juce::FontOptions (juce::String(), 15.0f, juce::Font::plain));
}

int PopupLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}
