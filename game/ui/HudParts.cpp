/*
 * Finds the parts of a HUD screen by path and reads or writes their properties, animations and
 * positions for the controllers that hold them. The typed lookups share one template, which
 * fetches the component, checks its kind and reports a miss together with the asking line. The
 * results may be null and most setters accept that, so a controller can look a part up once and go
 * on using it without checks of its own. Writes go either through a named property or through the
 * component's own setter. Nothing is stored here between calls.
 */
#include "HudParts.h"

#include "ComponentScore.h"

#include "core/base/MissingNames.h"
#include "definitions/ComponentRotation.h"
#include "game/base/GameCamera.h"
#include "game/base/GameCoordinates.h"
#include "game/base/GameScreen.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/text/StringSource.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include <cmath>

namespace
{
namespace HudPartsLocal
{
// Casts only after the runtime type check, so the static_cast never sees an object of another
// kind. Null and a wrong kind both come back as null, and callers that need to tell them apart
// must look at the untyped pointer, as FindAs does.
template <typename T>
T* As(Vantle::Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(T::GetTypeInfoStatic()))
    {
        return nullptr;
    }
    return static_cast<T*>(component);
}

/// The asking line and the component the search started from.
std::string Asker(Vantle::Component* from, Vantle::SourceLocation const& where)
{
    // A null component leaves the id empty. The pointer of an AsciiString is tested before it is
    // joined to the message, because adding a null char pointer to a std::string is undefined.
    Vantle::AsciiString const id = from != nullptr ? Vantle::AsciiString(from->GetIdString().GetValue()) : Vantle::AsciiString();
    return Vantle::MissingNames::Where(where) + " below \"" + (id._GetPtr() != nullptr ? id._GetPtr() : "") + "\"";
}

/// The part below `from` as the kind asked for; a miss, or a part of another kind, is reported
/// (the kind's name follows the path then).
template <typename T>
T* FindAs(Vantle::Component* from, char const* path, char const* kind, Vantle::SourceLocation const& where)
{
    // A null start is passed on silently. When it came from an earlier lookup that failed, that
    // miss is already reported, and a chain of lookups then names only the first missing part.
    if (from == nullptr)
    {
        return nullptr;
    }
    Vantle::Component* found = from->GetComponent(Vantle::AsciiString(path));
    T* typed = As<T>(found);
    if (typed == nullptr)
    {
        // For the path "panel.label" asked for as a text, a missing part is reported as
        // "panel.label", and one that exists as a texture is reported as "panel.label (as a
        // text)".
        std::string const name = found == nullptr ? std::string(path) : std::string(path) + " (as " + kind + ")";
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, name, Asker(from, where));
    }
    return typed;
}
} // namespace HudPartsLocal
} // namespace

Vantle::Component* HudParts::Find(Vantle::Component* from, char const* path, Vantle::SourceLocation const& where)
{
    return HudPartsLocal::FindAs<Vantle::Component>(from, path, "a component", where);
}

Vantle::ComponentVisual* HudParts::AsVisual(Vantle::Component* component)
{
    // Unlike the Find functions this reports nothing, so it suits components whose kind is not
    // known beforehand.
    return HudPartsLocal::As<Vantle::ComponentVisual>(component);
}

Vantle::ComponentVisual* HudParts::FindVisual(Vantle::Component* from, char const* path, Vantle::SourceLocation const& where)
{
    return HudPartsLocal::FindAs<Vantle::ComponentVisual>(from, path, "a visual", where);
}

Vantle::ComponentText* HudParts::FindText(Vantle::Component* from, char const* path, Vantle::SourceLocation const& where)
{
    return HudPartsLocal::FindAs<Vantle::ComponentText>(from, path, "a text", where);
}

Vantle::ComponentTexture* HudParts::FindTexture(Vantle::Component* from, char const* path, Vantle::SourceLocation const& where)
{
    return HudPartsLocal::FindAs<Vantle::ComponentTexture>(from, path, "a texture", where);
}

ComponentScore* HudParts::FindScore(Vantle::Component* from, char const* path, Vantle::SourceLocation const& where)
{
    return HudPartsLocal::FindAs<ComponentScore>(from, path, "a score", where);
}

void HudParts::SetText(Vantle::Component* text, std::string const& value)
{
    // The value goes over as a C string, so anything after an embedded zero character is dropped.
    Vantle::SetNamedProperty(text, "text", Vantle::AsciiString(value.c_str()));
}

void HudParts::SetTextOverride(Vantle::ComponentText* text, std::string const& value)
{
    if (text != nullptr)
    {
        text->SetStringOverride(Vantle::MakeStringSource(value));
    }
}

void HudParts::SetTextureName(Vantle::Component* texture, Vantle::AsciiString const& name)
{
    Vantle::SetNamedProperty(texture, "texture", name);
}

void HudParts::SetEnabled(Vantle::Component* component, bool enabled)
{
    if (component != nullptr)
    {
        component->SetIsEnabled(enabled);
    }
}

bool HudParts::IsEnabled(Vantle::Component* component)
{
    // The component's own switch: a part counts as shown by the HUD even while its screen is
    // not yet enabled.
    return component != nullptr && Vantle::GetNamedProperty<bool>(component, "enabled");
}

float HudParts::Play(Vantle::Component* component, char const* name, Vantle::SourceLocation const& where)
{
    // Null is answered before the animation check, so a part whose lookup already failed is not
    // reported a second time for its animation.
    if (component == nullptr)
    {
        return 0.0f;
    }
    Vantle::AsciiString const animation(name);
    // The check only adds a report. The play call below is made either way and its result is
    // returned unchanged, so use PlayIfPresent where a missing animation is expected.
    if (!component->HasAnimationBelow(animation))
    {
        Vantle::MissingNames::Report("animation", name, HudPartsLocal::Asker(component, where));
    }
    return component->PlayAnimation(animation, true);
}

float HudParts::PlayIfPresent(Vantle::Component* component, char const* name)
{
    return component != nullptr ? component->PlayAnimation(Vantle::AsciiString(name), true) : 0.0f;
}

bool HudParts::IsPlaying(Vantle::Component* component, char const* name)
{
    return component != nullptr && component->IsAnimationPlaying(Vantle::AsciiString(name), false);
}

void HudParts::StopAll(Vantle::Component* component)
{
    if (component != nullptr)
    {
        component->StopAllAnimations(true);
    }
}

bool HudParts::IsFinite(_Vector3<float> const& point)
{
    // One NaN or infinite coordinate is enough to fail the whole point.
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool HudParts::SetPosition(Vantle::Component* component, _Vector3<float> const& point)
{
    // Checked before the write, so a point such as (10, infinity, 0) never reaches the property.
    // False also covers a null component, so the caller cannot tell the two cases apart by the
    // answer.
    if (component == nullptr || !IsFinite(point))
    {
        return false;
    }
    Vantle::SetNamedProperty(component, "position", point);
    return true;
}

_Vector3<float> HudParts::GetPosition(Vantle::Component* component)
{
    return Vantle::GetNamedProperty<_Vector3<float>>(component, "position");
}

void HudParts::SetRotation(Vantle::Component* component, _Vector3<float> const& rotation)
{
    // A rotation that is not finite is dropped without an answer, and the component keeps the one
    // it had.
    if (IsFinite(rotation))
    {
        // The property holds its own angle type: a vector written there would find no property.
        Vantle::SetNamedProperty(component, "rotation", Vantle::ComponentRotation(rotation.x, rotation.y, rotation.z));
    }
}

void HudParts::SetVisible(Vantle::Component* component, bool visible)
{
    if (component != nullptr)
    {
        component->SetVisible(visible);
    }
}

_Vector3<float> HudParts::WorldToUI(GameCamera const* camera, _Vector3<float> const& world)
{
    // The manager's validity is tested before GetInstance is called further down. The zero vector
    // returned here is a finite point, so SetPosition would accept it and place the component at
    // the origin; callers that care must check the camera themselves.
    if (camera == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return _Vector3<float>();
    }
    // The screen and workspace sizes are read again on each call, so a result kept by the caller
    // goes stale when either size changes.
    return GameCoordinates::WorldToUI(*camera, world, GameScreen::GetSize(),
                                      Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}

_Vector3<float> HudParts::UIToWorld(GameCamera const* camera, _Vector3<float> const& ui)
{
    if (camera == nullptr || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return _Vector3<float>();
    }
    // Takes the same two sizes as WorldToUI, so both directions work from the same screen and
    // workspace; change them together.
    return GameCoordinates::UIToWorld(*camera, ui, GameScreen::GetSize(),
                                      Vantle::UserInterfaceManager::GetInstance()->GetWorkspaceSize());
}
