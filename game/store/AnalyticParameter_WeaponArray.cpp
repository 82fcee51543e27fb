/*
 * Describes the robot's weapons as one run of text, built afresh from the current segments at each
 * request. A creator registered during static initialisation supplies the parameters, and Init
 * gives each its key. IsValid and GetValue both ask the game state for the segments, and GetValue
 * also needs the loadout to turn colours into tags.
 */
#include "AnalyticParameter_WeaponArray.h"

#include "GadgetControl.h"
#include "GameAnalyticsState.h"

#include "game/base/GamePropertyEnums.h"
#include "services/analytics/AnalyticParameterFactory.h"

#include <tinyxml.h>

#include <vector>

namespace
{
namespace AnalyticParameter_WeaponArrayLocal
{
AnalyticParameterCreator_WeaponArray const s_creator;

struct Registration
{
    Registration() { Vantle::AnalyticParameterFactory::GetInstance()->Register(&s_creator); }
};
Registration const s_registration;
} // namespace AnalyticParameter_WeaponArrayLocal
} // namespace

void AnalyticParameter_WeaponArray::Init(TiXmlElement const* element)
{
    if (element != nullptr)
    {
        m_key = Vantle::AsciiString(element->Attribute("key"));
    }
}

Vantle::IAnalyticParameter* AnalyticParameter_WeaponArray::Copy() const
{
    AnalyticParameter_WeaponArray* copy = new AnalyticParameter_WeaponArray();
    copy->m_key = m_key;
    return copy;
}

bool AnalyticParameter_WeaponArray::IsValid() const
{
    GameAnalyticsState const* state = GameAnalytics::GetState();
    std::vector<GameAnalyticsState::Segment> segments;
    // The segments are collected only to learn whether there are any to report. The order of the
    // tests keeps a null state from being dereferenced.
    return !m_key.IsEmpty() && state != nullptr && state->GetSegments(segments);
}

Vantle::AsciiString AnalyticParameter_WeaponArray::GetValue(Vantle::Event const&) const
{
    Vantle::AsciiString text;
    GameAnalyticsState const* state = GameAnalytics::GetState();
    GadgetControl const* loadout = state != nullptr ? state->m_loadout : nullptr;
    std::vector<GameAnalyticsState::Segment> segments;
    // A null state also leaves the loadout null, so the first test protects the call in the
    // second.
    if (loadout == nullptr || !state->GetSegments(segments))
    {
        return text;
    }
    for (GameAnalyticsState::Segment const& segment : segments)
    {
        SegmentColour::Colour const colour = static_cast<SegmentColour::Colour>(segment.m_colour);
        // Relies on the weapon colours being consecutive in the enum from red to purple.
        if (colour >= SegmentColour::red && colour <= SegmentColour::purple)
        {
            text.Append(loadout->GetAnalyticTag(colour));
            // Levels are stored from 0: a tag "AB" at stored level 2 adds "AB3".
            text.Append(segment.m_upgradeLevel + 1);
        }
        else if (colour == SegmentColour::powerupNuke || colour == SegmentColour::powerupRapidFire)
        {
            // These two power-ups add their tag without a level; colours outside both tests add
            // nothing.
            text.Append(loadout->GetAnalyticTag(colour));
        }
    }
    return text;
}
