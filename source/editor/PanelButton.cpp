/*
 * Builds a toggle button that draws nothing and shows a hand cursor.
 */
#include "editor/PanelButton.h"

PanelButton::PanelButton()
    : juce::Button ("Bypass")
{
    // Each click flips the toggle state, and thereby the bypass parameter.
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PanelButton::paintButton (juce::Graphics&, bool, bool)
{
}
