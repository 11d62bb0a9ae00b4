// Small value types shared by the engine, the platform and the game.
#pragma once
#include <cstdint>
#include <string>

namespace sw {

// A colour value as the game stores it: red in the low byte, green in the middle
// byte, blue in the high byte (red + 256 * green + 65536 * blue).
using Colour = std::uint32_t;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kPanelBlue = 0xCD8E37;  // red 55, green 142, blue 205
constexpr Colour kGreyed = 0x404040;

constexpr Colour make_colour(int r, int g, int b) {
    return Colour(r & 255) | (Colour(g & 255) << 8) | (Colour(b & 255) << 16);
}
constexpr int colour_red(Colour c) { return int(c & 255); }
constexpr int colour_green(Colour c) { return int((c >> 8) & 255); }
constexpr int colour_blue(Colour c) { return int((c >> 16) & 255); }

// Turns a number read from a save file into a colour value; anything that is not
// a whole number in 0..0xFFFFFF keeps only its low 24 bits, and NaN is black.
Colour colour_from_number(double v);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Normal draws over what lies beneath by the image's alpha; Add adds the image's
// colour to it. PremultipliedOver is the explicit (one, one-minus-source-alpha)
// pair, used to lay a captured screen image over an opaque background.
enum class Blend { Normal, Add, PremultipliedOver };

constexpr int kRoomWidth = 480;
constexpr int kRoomHeight = 800;
constexpr int kFrameRate = 60;

// Real numbers that step by 0.1, 0.05 or 0.025 compare equal within this.
constexpr double kEpsilon = 0.00001;
inline bool near(double a, double b) { return (a > b ? a - b : b - a) < kEpsilon; }

// The speed a list that a finger drags gets from a turn of the mouse wheel: each notch
// adds what a quick flick would (about one button's glide), up to a limit.
constexpr double kWheelNotchSpeed = 14, kWheelMaxSpeed = 56;
inline double wheel_flick(double speed, double notches) {
    const double v = speed + notches * kWheelNotchSpeed;
    return v > kWheelMaxSpeed ? kWheelMaxSpeed : v < -kWheelMaxSpeed ? -kWheelMaxSpeed : v;
}

}  // namespace sw
