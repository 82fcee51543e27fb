#pragma once

#include <ostream>

namespace ShellTestSupport
{

/// A spot in workspace units (the 1280 x 720 workspace, however large the window shows it).
struct Point
{
    int x;
    int y;
};

/// A colour read from the screen.
struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::ostream& operator<<(std::ostream& out, Rgb const& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// A clearly red colour, such as the menu's ATTACK fill or a BUY button.
inline bool IsRed(Rgb const& c)
{
    return c.r > c.g + 60 && c.r > c.b + 60;
}

/// A green button's face (the fight's pause button, RESUME, the armoury's UPGRADE).
inline bool IsGreen(Rgb const& c)
{
    return c.g > c.r + 40 && c.g > c.b + 20;
}

/// Where the tests find the menu and the screens it leads to, in workspace units: the main
/// menu's ATTACK button and its fill, red whenever the menu shows, its WEAPONS button and a spot
/// of its backdrop that answers no touch (data/ui/screens/main.xml); CONTINUE in space
/// (Intro.xml); the fight's pause button (game.xml) and the pause screen's RESUME (pause.xml).
namespace Menu
{
inline constexpr Point kAttackButton = {1020, 491};
inline constexpr Point kAttackFill = {810, 470};
inline constexpr Point kWeaponsButton = {898, 602};
inline constexpr Point kBackdrop = {700, 150};
inline constexpr Point kContinueButton = {1150, 610};
/// Where the cores of space's tutorial (a new player's first visit) come to rest, the red and
/// the yellow low left of the robot, the blue low right, and where a drag puts each on the chain:
/// between the robot's tail and the segment before it.
inline constexpr Point kTutorialCoreLowLeft = {260, 525};
inline constexpr Point kTutorialCoreLowRight = {800, 460};
inline constexpr Point kTutorialDrop = {585, 370};
inline constexpr Point kPauseButton = {1200, 140};
inline constexpr Point kResumeButton = {400, 452};
} // namespace Menu

} // namespace ShellTestSupport
