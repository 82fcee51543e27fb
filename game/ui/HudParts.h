#pragma once

#include "core/base/SourceLocation.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"

#include <string>

#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/texture/ComponentTexture.h"

class ComponentScore;
class GameCamera;

/// Lookups and writes the HUD's controllers share: a part found under a path that is of another
/// kind than asked counts as missing, and a position that is not a finite point is never written.
namespace HudParts
{
/// The component at the path below `from` (null `from` gives null). Every part the HUD asks for
/// belongs to its screen: one the screen lacks (or has as another kind, below) makes the step
/// that uses it do nothing, so the miss is reported as a missing widget with the asking line.
Vantle::Component* Find(Vantle::Component* from, char const* path,
                        Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
/// The component as a visual one; null for another kind.
Vantle::ComponentVisual* AsVisual(Vantle::Component* component);
Vantle::ComponentVisual* FindVisual(Vantle::Component* from, char const* path,
                                    Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
Vantle::ComponentText* FindText(Vantle::Component* from, char const* path,
                                Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
Vantle::ComponentTexture* FindTexture(Vantle::Component* from, char const* path,
                                      Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
ComponentScore* FindScore(Vantle::Component* from, char const* path,
                          Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());

/// Writes "text" of a text or score component; nothing for null.
void SetText(Vantle::Component* text, std::string const& value);
/// Shows the value in place of the text's own "text"; nothing for null.
void SetTextOverride(Vantle::ComponentText* text, std::string const& value);
/// Writes "texture"; nothing for null.
void SetTextureName(Vantle::Component* texture, Vantle::AsciiString const& name);
/// Sets "enabled"; nothing for null.
void SetEnabled(Vantle::Component* component, bool enabled);
bool IsEnabled(Vantle::Component* component);
/// Plays the animation (on the component and its descendants); 0 for null. A component that has
/// no animation of that name, itself or below, reports it missing with the asking line.
float Play(Vantle::Component* component, char const* name,
           Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
/// Plays the animation where the screen may leave it out on purpose (the alert bar's names);
/// nothing is reported.
float PlayIfPresent(Vantle::Component* component, char const* name);
bool IsPlaying(Vantle::Component* component, char const* name);
void StopAll(Vantle::Component* component);

bool IsFinite(_Vector3<float> const& point);
/// Writes "position" when the point is finite and answers true; a point that is not finite
/// (a projection through a degenerate camera, an unbounded edge crossing) leaves the component
/// where it is and answers false, so the caller hides it.
bool SetPosition(Vantle::Component* component, _Vector3<float> const& point);
_Vector3<float> GetPosition(Vantle::Component* component);
void SetRotation(Vantle::Component* component, _Vector3<float> const& rotation);
/// "visible"; nothing for null.
void SetVisible(Vantle::Component* component, bool visible);

/// The world point on the UI through the camera given; (0, 0, 0) without a camera or a UI.
_Vector3<float> WorldToUI(GameCamera const* camera, _Vector3<float> const& world);
/// The UI point on the ground plane through the camera given; (0, 0, 0) without a camera or a UI.
_Vector3<float> UIToWorld(GameCamera const* camera, _Vector3<float> const& ui);
} // namespace HudParts
