#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyBaseType.h"

namespace Vantle
{
class Texture;
}

/// Keeps a game's texture pointer loaded with the texture that a string property names: the
/// name is the folder, "/", the value and ".tex" (unless the value ends with it already).
/// Textures belong to the renderer, which sits above the property system: the renderer installs
/// the loader that turns a name into a texture (`SetTextureLoader`); until it does, changes
/// leave the texture pointer as it is.
class TextureChangerDelegate
{
public:
    /// Sets the texture pointer to the texture of that name (an empty pointer when it cannot be
    /// loaded); an empty name releases the texture.
    typedef Vantle::Delegate<void(Vantle::SmartPtr<Vantle::Texture>&, Vantle::AsciiString const&)> TextureLoader;

    static char const* const kTextureExtension;

    /// `texture` is owned by the caller and must stay in place while the property can change.
    TextureChangerDelegate(Vantle::SmartPtr<Vantle::Texture>* texture, Vantle::AsciiString const& folder);

    /// Loads the texture the changed property names into the texture pointer.
    void ValChanged(GameProperty* property);

    /// The loader every texture listener uses; the renderer installs it at start-up.
    static void SetTextureLoader(TextureLoader const& loader);
    static TextureLoader& GetTextureLoader();

private:
    /// Not owning: the game keeps its texture pointer in place.
    Vantle::SmartPtr<Vantle::Texture>* m_texture;
    Vantle::AsciiString m_folder;
};

/// Ties the string property to the texture pointer for the property's life: every value change
/// loads the named texture from the folder; with `applyNow` it is loaded at once too. The
/// property then offers no choices (a folder choice source).
void AddTextureListener(Vantle::SmartPtr<Vantle::Texture>& texture,
                        GamePropertyBaseType<Vantle::AsciiString>* property, Vantle::AsciiString const& folder,
                        bool applyNow);
