#pragma once

#include "ShellScriptedRun.h"

#include "core/text/StringHash.h"

#include <string>

/// The campaign as a new player plays it, one script of timed touches (campaign.script beside this
/// file) with the seed it was made for: the first city won while the prism segment a crawler or
/// a rocket truck left is dragged onto the robot, the prisms it paid spent in the armoury on the
/// second weapon of the colour the robot kept, then a second city given up from the pause panel
/// and a quit from the menu.
namespace ShellTestSupport
{

inline const char* const kCampaignSeed = "2";
/// Frames of the script, counted as --frames counts them.
/// The first city under way, its robot grown by the segments dragged onto it.
inline const int kCampaignFirstFightFrame = 3000;
/// Back in the menu after the first city was won and paid.
inline const int kCampaignFirstCityWonFrame = 4480;
/// In the armoury, the weapon bought.
inline const int kCampaignArmouryFrame = 4830;
/// Back in the menu from the armoury.
inline const int kCampaignBackFromTheArmouryFrame = 4970;
/// The second city under way, with the robot the first one recorded.
inline const int kCampaignSecondFightFrame = 5830;
/// Back in the menu after the second city was given up.
inline const int kCampaignSecondCityLostFrame = 6720;
/// The script's quit.
inline const int kCampaignQuitFrame = 6780;

/// The weapon the armoury sells the player: the second yellow one, at a colour's first price; the
/// robot the first city kept is one yellow segment.
inline const char* const kCampaignWeapon = "YellowArc";
inline const char* const kCampaignWeaponColour = "yellow";
inline const int kCampaignWeaponPrice = 9;

inline std::string CampaignScript()
{
    return VantleTestSupport::ReadFile(WYRMCRUSHER_CAMPAIGN_SCRIPT);
}

/// The loadout's record of an equipped weapon: the hash of its id, written signed.
inline std::string EquippedWeaponRecord(const char* weapon)
{
    return std::to_string(static_cast<int>(StringHash(weapon, static_cast<int>(std::string(weapon).size()))));
}

} // namespace ShellTestSupport
