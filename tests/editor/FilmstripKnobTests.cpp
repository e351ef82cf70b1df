// The knob's picture for each value, and its value bubble: text, look and
// placement, seen on the X display.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace quelvane::test;

namespace
{
    Raster paintKnob (FilmstripKnob& knob, juce::Rectangle<int> bounds)
    {
        knob.setBounds (bounds);
        return toRaster (knob.createComponentSnapshot (knob.getLocalBounds()));
    }
}

TEST (FilmstripKnob, ShowsTheFrameForItsProportionRoundingHalfToEven)
{
    struct Case
    {
        double proportion;
        Box frame;
    };

    // 64.5 / 127 lands exactly between frames 64 and 65, in single precision
    // too, and must go to the even one, 64, where rounding half away from zero
    // takes 65 (between 63 and 64, as at 0.5, both ways give 64); 15 and 16
    // are the ends of the first row and the start of the second.
    const Case cases[] {
        { 0.0, { 0, 0, 440, 440 } },
        { 64.5 / 127.0, { 0, 1760, 440, 440 } },
        { 1.0, { 6600, 3080, 440, 440 } },
        { 15.0 / 127.0, { 6600, 0, 440, 440 } },
        { 16.0 / 127.0, { 0, 440, 440, 440 } },
        { 0.3 / 127.0, { 0, 0, 440, 440 } },
        { 126.7 / 127.0, { 6600, 3080, 440, 440 } },
    };

    const auto& strip = picturesFromFiles().strip;
    ASSERT_EQ (strip.width, 7040);

    FilmstripKnob knob;
    knob.setRange (0.0, 1.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("proportion " + std::to_string (c.proportion));
        knob.setValue (c.proportion, juce::dontSendNotification);

        // At the frame's own size the frame is copied pixel for pixel.
        const auto shown = paintKnob (knob, { 0, 0, 440, 440 });
        EXPECT_EQ (compare (shown, shown.bounds(), strip, c.frame).mean, 0.0);
        EXPECT_EQ (countVisiblePixels (shown, shown.bounds()), 440 * 440);
    }
}

TEST (FilmstripKnob, StretchesTheFrameOverAnAreaThatIsNotSquare)
{
    FilmstripKnob knob;
    knob.setRange (0.0, 1.0);
    knob.setValue (1.0, juce::dontSendNotification);

    const auto shown = paintKnob (knob, { 0, 0, 440, 220 });

    const auto difference = compare (shown, shown.bounds(), picturesFromFiles().strip, Picture::frame (127));
    EXPECT_LT (difference.mean, 3.0);
    EXPECT_EQ (difference.stronglyDiffering, 0);
    EXPECT_EQ (countVisiblePixels (shown, shown.bounds()), 440 * 220);
}

TEST (FilmstripKnob, BubbleTextIsTheParameterTextWithOnePercentSign)
{
    EditorFixture f;
    ASSERT_NE (f.knob, nullptr);

    const std::pair<float, const char*> cases[] { { 0.0f, "0.00%" }, { 37.5f, "37.50%" }, { 100.0f, "100.00%" }, { 12.34f, "12.34%" } };

    for (const auto& [amount, text] : cases)
    {
        f.setParameter ("amount", amount);
        pump (10);

        EXPECT_EQ (f.knob->getTextFromValue (f.knob->getValue()), text);
    }
}

namespace
{
    bool isBetweenBlackAndBubbleYellow (juce::Colour c)
    {
        // Anti-aliased black text over 0xffffe0: red equals green, and blue
        // keeps the background's share of 0xe0 / 0xff.
        const auto expectedBlue = c.getRed() * 0xe0 / 0xff;
        return std::abs (c.getRed() - c.getGreen()) <= 2 && std::abs (c.getBlue() - expectedBlue) <= 3;
    }
}

TEST (FilmstripKnob, HoverShowsAPlainYellowBubbleBelowTheKnobWithoutShadow)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    // The second window puts the knob's lower edge at the bottom of the
    // screen, where there is no room below: the bubble must still go there.
    const juce::Point<int> windowPositions[] { { 60, 60 }, { 60, screen.getBottom() - 435 } };

    for (const auto position : windowPositions)
    {
        SCOPED_TRACE ("window at " + position.toString().toStdString());

        EditorFixture f;
        ASSERT_NE (f.knob, nullptr);
        f.setParameter ("amount", 37.5f);
        f.show (position);

        EXPECT_EQ (f.knob->getCurrentPopupDisplay(), nullptr);
        f.moveTo (centreOf (Window::knob));
        f.moveTo (centreOf (Window::knob) + juce::Point<int> (3, 2));
        pump (50);

        auto* bubble = dynamic_cast<juce::BubbleComponent*> (f.knob->getCurrentPopupDisplay());
        ASSERT_NE (bubble, nullptr);

        EXPECT_TRUE (bubble->isOnDesktop());
        EXPECT_EQ (bubble->getComponentEffect(), nullptr);

        // Hovering starts the bubble's own time-out.
        auto* timer = dynamic_cast<juce::Timer*> (bubble);
        ASSERT_NE (timer, nullptr);
        EXPECT_EQ (timer->getTimerInterval(), 2000);

        const auto font = f.knob->getLookAndFeel().getSliderPopupFont (*f.knob);
        EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
        EXPECT_FALSE (font.isBold());

        const auto image = bubble->createComponentSnapshot (bubble->getLocalBounds());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const juce::Colour fill (0xffffffe0);

        juce::Rectangle<int> body;
        int fillPixels = 0, darkPixels = 0, strayPixels = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = pixels.getPixelColour (x, y);

                if (c.getAlpha() == 0)
                    continue;

                body = body.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : body.getUnion ({ x, y, 1, 1 });
                fillPixels += c == fill ? 1 : 0;
                darkPixels += c.getRed() < 0x40 ? 1 : 0;
                strayPixels += isBetweenBlackAndBubbleYellow (c) ? 0 : 1;
            }
        }

        ASSERT_FALSE (body.isEmpty());
        EXPECT_GT (fillPixels, body.getWidth() * body.getHeight() / 2);
        EXPECT_GT (darkPixels, 10) << "the text is black";
        EXPECT_EQ (strayPixels, 0) << "no outline, arrow or shadow";

        // A plain rectangle: its corners are fill, with no rounding or outline.
        for (const auto corner : { body.getTopLeft(), body.getTopRight() - juce::Point<int> (1, 0),
                                   body.getBottomLeft() - juce::Point<int> (0, 1), body.getBottomRight() - juce::Point<int> (1, 1) })
            EXPECT_EQ (pixels.getPixelColour (corner.x, corner.y), fill) << corner.toString();

        // What the user sees of the bubble lies wholly below the knob, centred under it.
        const auto knobOnScreen = f.knob->getScreenBounds();
        const auto bodyOnScreen = body + bubble->getScreenPosition();
        EXPECT_GE (bodyOnScreen.getY(), knobOnScreen.getBottom());
        EXPECT_NEAR (bodyOnScreen.getCentreX(), knobOnScreen.getCentreX(), 1);

        // Leaving the knob closes the bubble at once.
        f.moveTo ({ 20, 20 });
        EXPECT_EQ (f.knob->getCurrentPopupDisplay(), nullptr);
    }
}
