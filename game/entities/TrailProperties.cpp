/*
 * Gives a trail template its default values and ties its fields to named properties, so that trail
 * data can override them. The constructor fills the plain fields from one set of constants, and
 * SetupProperty then declares the same fields by name with the same constants as defaults. A field
 * therefore holds a usable value before its property is declared, as long as the two places agree.
 * The texture has no default here and gets its handle in SetupProperty.
 */
#include "TrailProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyTexture.h"

VANTLE_PROPERTY_CLASS_REGISTER(TrailProperties, GamePropertyTemplate)

const char* const TrailProperties::kTypeName = "TrailProperties";

namespace
{
namespace TrailPropertiesLocal
{
const float kMaxLength = 400.0f;
const float kFadeLength = 80.0f;
const Colour kColour(0xFFFFFFFFu);
/// White with no alpha: a point fades out rather than to another colour.
const Colour kFadeColour(0x00FFFFFFu);
// Counted from the end of the fade start time, not from the moment a point is laid: with these
// defaults GetFadeEnd returns 0.4 + 1.0 = 1.4 seconds.
const float kFadeTime = 1.0f;
const float kFadeStartTime = 0.4f;
const float kExpandRate = 20.0f;
const float kStartWidth = 8.0f;
const float kPathSegmentLength = 20.0f;
const float kLightningSegmentLength = 40.0f;
const float kLightningSegmentLengthVariation = 0.2f;
const float kLightningAngleChange = 30.0f;
const float kWanderDamp = 1.0f;
} // namespace TrailPropertiesLocal
} // namespace

// The initialisers follow the order of the fields in the header, which is the order C++ runs them
// in. A new field needs an entry here as well as a declaration in SetupProperty, or it is
// indeterminate until something writes it.
TrailProperties::TrailProperties()
    : m_trailMaxLength(TrailPropertiesLocal::kMaxLength), m_trailFadeLength(TrailPropertiesLocal::kFadeLength),
      m_trailColour(TrailPropertiesLocal::kColour), m_trailFadeColour(TrailPropertiesLocal::kFadeColour),
      m_trailFadeTime(TrailPropertiesLocal::kFadeTime), m_trailFadeStartTime(TrailPropertiesLocal::kFadeStartTime),
      m_trailExpandRate(TrailPropertiesLocal::kExpandRate), m_trailStartWidth(TrailPropertiesLocal::kStartWidth),
      m_stretchUVs(false), m_pathSegmentLength(TrailPropertiesLocal::kPathSegmentLength),
      m_lightningSegmentLength(TrailPropertiesLocal::kLightningSegmentLength),
      m_lightningSegmentLengthVariation(TrailPropertiesLocal::kLightningSegmentLengthVariation),
      m_lightningAngleChange(TrailPropertiesLocal::kLightningAngleChange), m_nodeRandomWanderSpeed(0.0f),
      m_nodeAngleWanderSpeed(0.0f), m_nodeWanderDamp(TrailPropertiesLocal::kWanderDamp),
      m_drawDepth(DRAWLAYER_FLOATING_SEGMENTS), m_attachToSource(false), m_relativeToSource(false)
{
}

TrailProperties::~TrailProperties() = default;

// The calls hand over the field itself together with its property name and default. The names are
// keys, so a changed spelling cuts data written under the old name off from its field.
void TrailProperties::SetupProperty()
{
    using namespace TrailPropertiesLocal;
    m_texture = DeclareTextureProperty(this, "Texture");
    DeclareLinkedProperty(this, m_trailMaxLength, "trailMaxLength", kMaxLength);
    DeclareLinkedProperty(this, m_trailFadeLength, "trailFadeLength", kFadeLength);
    DeclareLinkedProperty(this, m_trailColour, "trailColour", kColour);
    DeclareLinkedProperty(this, m_trailFadeColour, "trailFadeColour", kFadeColour);
    DeclareLinkedProperty(this, m_trailFadeTime, "trailFadeTime", kFadeTime);
    DeclareLinkedProperty(this, m_trailFadeStartTime, "trailFadeStartTime", kFadeStartTime);
    DeclareLinkedProperty(this, m_trailExpandRate, "trailExpandRate", kExpandRate);
    DeclareLinkedProperty(this, m_trailStartWidth, "trailStartWidth", kStartWidth);
    DeclareLinkedProperty(this, m_stretchUVs, "stretchUVs", false);
    DeclareLinkedProperty(this, m_pathSegmentLength, "pathSegmentLength", kPathSegmentLength);
    DeclareLinkedProperty(this, m_lightningSegmentLength, "lightningSegmentLength", kLightningSegmentLength);
    DeclareLinkedProperty(this, m_lightningSegmentLengthVariation, "lightningSegmentLengthVariation",
                          kLightningSegmentLengthVariation);
    DeclareLinkedProperty(this, m_lightningAngleChange, "lightningAngleChange", kLightningAngleChange);
    DeclareLinkedProperty(this, m_nodeRandomWanderSpeed, "nodeRandomWanderSpeed", 0.0f);
    DeclareLinkedProperty(this, m_nodeAngleWanderSpeed, "nodeAngleWanderSpeed", 0.0f);
    DeclareLinkedProperty(this, m_nodeWanderDamp, "nodeWanderDamp", kWanderDamp);
    // The cast gives the default the type of the int field it is linked to, in place of the
    // DrawLayer enumeration.
    DeclareLinkedProperty(this, m_drawDepth, "drawDepth", static_cast<int>(DRAWLAYER_FLOATING_SEGMENTS));
    DeclareLinkedProperty(this, m_attachToSource, "attachToSource", false);
    DeclareLinkedProperty(this, m_relativeToSource, "relativeToSource", false);
}
