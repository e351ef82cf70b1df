#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible toggle laid over the push-button that the faceplate picture
// shows: the picture itself draws the raised or pressed cap.
class PanelButton final : public juce::Button
{
public:
    PanelButton();

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
