#pragma once

/// The top bar's slide menu (its sound switches, achievements, account, news and privacy
/// buttons): hidden while the robot is out in space or fighting, where the bar keeps only its
/// counters, and shown again in the menu.
namespace TopBarMenu
{
/// Plays the slide menu's "hide"; it disables itself once faded.
void Hide();
/// Enables the slide menu and plays its "show"; the prism counter shows too.
void Show();
/// Shows or hides the bar's prism counter (its panel, badge and amount): a fight counts the
/// prisms on its own HUD, and a second counter of the same prisms beside it only confused.
void ShowPrismCounter(bool shown);
} // namespace TopBarMenu
