#pragma once

/// The top bar's slide menu (its sound switches, achievements, account, news and privacy
/// buttons): hidden while the robot is out in space or fighting, where the bar keeps only its
/// counters, and shown again in the menu.
namespace TopBarMenu
{
/// Plays the slide menu's "hide"; it disables itself once faded.
void Hide();
/// Enables the slide menu and plays its "show".
void Show();
} // namespace TopBarMenu
