#pragma once

#include "ShellScriptedRun.h"

#include "core/text/StringHash.h"

#include <string>

/// The campaign as a new player plays it, one script of timed touches (campaign.script beside this
/// file) with the seed it was made for: space's tutorial on the first visit, the first city won
/// while the player drags what flies in onto the robot (the prism segment a fallen unit left among
/// it), the prisms it paid spent in the armoury on a weapon of a colour the robot kept, then a
/// second city given up from the pause panel and a quit from the menu. The seed is one whose first city, fought by
/// the robot the tutorial builds, sees a fallen unit leave a prism segment.
namespace ShellTestSupport
{

inline const char* const kCampaignSeed = "5";
/// Frames of the script, counted as --frames counts them.
/// The first city under way, its robot grown by the segments dragged onto it.
inline const int kCampaignFirstFightFrame = 3800;
/// Back in the menu after the first city was won and paid.
inline const int kCampaignFirstCityWonFrame = 4880;
/// In the armoury, the weapon bought.
inline const int kCampaignArmouryFrame = 5230;
/// Back in the menu from the armoury.
inline const int kCampaignBackFromTheArmouryFrame = 5370;
/// The second city under way, with the robot the first one recorded.
inline const int kCampaignSecondFightFrame = 6230;
/// Back in the menu after the second city was given up.
inline const int kCampaignSecondCityLostFrame = 7120;
/// The script's quit.
inline const int kCampaignQuitFrame = 7180;

/// The weapon the armoury sells the player: the first orange one (the second, the mortar, is the
/// orange segment's own), at a colour's first price; the robot the first city kept, the one the
/// tutorial's cores built, is an orange and a green segment.
inline const char* const kCampaignWeapon = "OrangeFlak";
inline const char* const kCampaignWeaponColour = "orange";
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
