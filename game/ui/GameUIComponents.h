#pragma once

#include "core/base/SourceLocation.h"
#include "core/text/AsciiString.h"
#include "ui/components/Component.h"

#include <string>

namespace Vantle
{
class ComponentText;
class ComponentTexture;
class Texture2D;
template <typename T>
class SmartPtr;
} // namespace Vantle

/// The small steps the game's screen controllers repeat on the components of their screens:
/// typed look-ups that give null for a missing component or one of another kind, and the
/// property writes every one of them skips when the component is missing.
namespace GameUIComponents
{
/// The component as type T; null when it is null or of another kind.
template <typename T>
T* As(Vantle::Component* component)
{
    return component != nullptr && component->IsInstanceOf(T::GetTypeInfoStatic()) ? static_cast<T*>(component) : nullptr;
}

/// The component at the path below `root` ("@" a descendant, "." a child); null without one. The
/// screens hold every component their controller names, so a path that finds nothing below a
/// present root is reported as a missing widget asked at the caller's line.
Vantle::Component* Find(Vantle::Component* root, char const* path,
                        Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
Vantle::Component* Find(Vantle::Component* root, std::string const& path,
                        Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());

template <typename T>
T* FindAs(Vantle::Component* root, std::string const& path, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current())
{
    return As<T>(Find(root, path, where));
}

/// Writes the property of that name from its text form; false when the component or the
/// property is missing.
bool SetProperty(Vantle::Component* component, char const* name, std::string const& value);
/// Sets the "text" of a text component shown as written (not a string-table key).
void SetPlainText(Vantle::Component* component, std::string const& text);
/// Shows the string-table entry of the key on a text component; the key itself when the table
/// has no such entry.
void SetText(Vantle::Component* component, std::string const& text);

/// The entry of the key in the game's string table; false when the key or the table is missing.
bool LookUpString(char const* key, std::string& value);
/// The entry with its placeholders "{0}" ... filled by the arguments (the engine's positional
/// form: a placeholder without an argument is written back); at most four arguments. The entry
/// is never a printf format.
bool FormatString(char const* key, std::string const* arguments, unsigned int count, std::string& value);

/// Shows a shop icon: the texture of the file, with the UV rectangle in the atlas; a texture
/// that fails to load leaves the component without one.
void SetIcon(Vantle::Component* component, Vantle::AsciiString const& file, float const uvPos[2], float const uvSize[2]);
/// Gives the component the texture (null clears it); nothing for a component of another kind.
void SetTexture(Vantle::Component* component, Vantle::SmartPtr<Vantle::Texture2D> const& texture);

/// Plays an animation on the component. The screen owes every animation the game plays: one the
/// component lacks (itself and below) makes the step do nothing, so it is reported with the
/// asking line.
void Play(Vantle::Component* component, char const* animation,
          Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
/// Fires the trigger at the path below the component.
void Fire(Vantle::Component* component, std::string const& path);
} // namespace GameUIComponents
