#pragma once

// Where things are in the editor's window and in its pictures, as the tests
// expect them; free of the framework, so that the tests of the built module
// can use it too.

namespace quelvane::test
{
    struct Box
    {
        int x = 0, y = 0, width = 0, height = 0;

        constexpr int right() const noexcept { return x + width; }
        constexpr int bottom() const noexcept { return y + height; }
        constexpr int centreX() const noexcept { return x + width / 2; }
        constexpr int centreY() const noexcept { return y + height / 2; }
        constexpr bool contains (int px, int py) const noexcept { return px >= x && py >= y && px < right() && py < bottom(); }
    };

    namespace Window
    {
        inline constexpr Box bounds { 0, 0, 520, 646 };
        inline constexpr Box knob { 150, 213, 217, 217 };
        inline constexpr Box button { 231, 502, 72, 72 };

        // Where the two faceplates differ: the LED, and the push-button under the button.
        inline constexpr Box led { 450, 73, 48, 48 };
    }

    namespace Picture
    {
        constexpr Box frame (int n) noexcept { return { (n % 16) * 440, (n / 16) * 440, 440, 440 }; }
    }
}
