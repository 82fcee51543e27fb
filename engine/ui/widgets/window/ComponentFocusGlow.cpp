/*
 * Fades a window in step with its parent's d-pad focus. On post-update it reads the focus amount
 * from the parent and scales its own stored colour alpha by it. When the parent is a text, it also
 * writes the parent's stroke and soft shadow properties. The window's own post-update runs last,
 * once those values are in place; without a visual parent it is the only step taken.
 */
#include "ui/widgets/window/ComponentFocusGlow.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

namespace Vantle
{

static const u32 kFocusGlowCategoryBits = 1;
static const u32 kGlowAlphaShift = 24;
static const u32 kGlowColourMask = 0x00FFFFFFu;
static const float kGlowOpaqueAlpha = 255.0f;
static const float kTextGlowSize = 20.0f;
// The text's glow: a warm yellow whose alpha follows the focus.
static const u32 kTextGlowRGB = 0x00FFF902u;
static const Colour kSecondStrokeColour(0xFF000000u);

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentFocusGlow::GetTypeInfoStatic()
{
    // Built on the first call, so the window record it names as parent exists by then, whatever
    // order static initialisation runs in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentFocusGlow"), QuoinUI::GenerateCustomTypeId(),
                                          kFocusGlowCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentWindow::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentFocusGlowTypeRegistration = ComponentFocusGlow::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentFocusGlow::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentFocusGlow>(ComponentFocusGlow::GetTypeInfoStatic());
}

// Built as a window, then given the glow's identity.
ComponentFocusGlow::ComponentFocusGlow()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentFocusGlow::~ComponentFocusGlow() = default;

// ---------------------------------------------------------------------------------------------
// The glow.

static Colour WithAlpha(u32 rgb, float alpha)
{
    // Expects alpha between 0 and 255 and drops the fraction: 127.5 becomes 127, or 0x7F in the
    // top byte. The mask removes any alpha already in rgb, which would otherwise be or-ed into the
    // new one.
    return Colour((static_cast<u32>(alpha) << kGlowAlphaShift) | (rgb & kGlowColourMask));
}

void ComponentFocusGlow::PostUpdate()
{
    Component* parent = GetParent();
    if (parent != nullptr && parent->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
    {
        float const focus = static_cast<ComponentVisual*>(parent)->GetDpadFocusLerp();
        // The stored colour, not last frame's override, so the fade never compounds.
        if (UIPropertyMapEntry<Colour>* colour = FindNamedProperty<Colour>(this, "colour"))
        {
            Colour const stored = colour->GetValue();
            // With a stored alpha of 200, focus 0.5 gives 100 and focus 0 hides the window.
            colour->SetAnimatedValue(WithAlpha(stored.GetARGB(), focus * static_cast<float>(stored.GetAlpha())));
        }
        if (parent->IsInstanceOf(ComponentText::GetTypeInfoStatic()))
        {
            SetNamedProperty(parent, "secondStrokeSize", focus);
            SetNamedProperty(parent, "secondStrokeColour", kSecondStrokeColour);
            // Without an offset the shadow spreads evenly around the letters and reads as a glow,
            // not a drop shadow.
            SetNamedProperty(parent, "softShadowOffset", _Vector3<float>(0.0f, 0.0f, 0.0f));
            SetNamedProperty(parent, "softShadowSize", kTextGlowSize);
            SetNamedProperty(parent, "softShadowColour", WithAlpha(kTextGlowRGB, focus * kGlowOpaqueAlpha));
        }
    }
    ComponentWindow::PostUpdate();
}

} // namespace Vantle
