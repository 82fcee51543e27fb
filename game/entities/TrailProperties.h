#pragma once

#include "core/math/Colour.h"
#include "properties/GamePropertyTemplate.h"

class GamePropertyTexture;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(TrailProperties, GamePropertyTemplate)
/// A trail template: the ribbon's texture, how it widens and fades with age and distance, the
/// spacing and drift of its points, the lightning shape lightning shots read, its draw layer and
/// how it follows its source. Every value is linked, so edits take effect at once.
class TrailProperties : public TrailPropertiesIntermediate
{
public:
    static const char* const kTypeName;

    TrailProperties();
    ~TrailProperties() override;

    void SetupProperty() override;

    /// Seconds after which a point (or a trail given no new position) is fully faded.
    float GetFadeEnd() const { return m_trailFadeStartTime + m_trailFadeTime; }

    _GamePropertyPtr<GamePropertyTexture> m_texture;
    float m_trailMaxLength;
    float m_trailFadeLength;
    Colour m_trailColour;
    Colour m_trailFadeColour;
    float m_trailFadeTime;
    float m_trailFadeStartTime;
    float m_trailExpandRate;
    float m_trailStartWidth;
    bool m_stretchUVs;
    float m_pathSegmentLength;
    float m_lightningSegmentLength;
    float m_lightningSegmentLengthVariation;
    float m_lightningAngleChange;
    float m_nodeRandomWanderSpeed;
    float m_nodeAngleWanderSpeed;
    float m_nodeWanderDamp;
    /// A value of the game's DrawLayer enumeration.
    int m_drawDepth;
    bool m_attachToSource;
    bool m_relativeToSource;
};
