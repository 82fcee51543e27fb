/*
 * Holds the game's texture loader, render scale, low-memory flag and atlas container in file-level
 * variables behind setters and getters, and loads standalone textures through the loader.
 * SetTextureLoader has to run before LoadTexture can return a texture.
 */
#include "GameTextureLoading.h"

#include "core/base/MissingNames.h"
#include "renderer/Texture2D.h"

namespace
{
namespace GameTextureLoadingLocal
{
GameTextureLoading::TextureLoader s_loader;
float s_renderScale = 1.0f;
bool s_lowMemory = false;
GamePropertyContainer* s_atlasContainer = nullptr;
} // namespace GameTextureLoadingLocal
} // namespace

namespace GameTextureLoading
{
void SetTextureLoader(TextureLoader const& loader)
{
    GameTextureLoadingLocal::s_loader = loader;
}

char const* const kMissingTexture = "texture";

Vantle::SmartPtr<Vantle::Texture2D> LoadTexture(Vantle::AsciiString const& path, Vantle::SourceLocation const& location)
{
    // Leaves before the report below: without a loader no file was looked for, so none is named as
    // missing.
    if (GameTextureLoadingLocal::s_loader.IsEmpty())
    {
        return Vantle::SmartPtr<Vantle::Texture2D>();
    }
    Vantle::SmartPtr<Vantle::Texture2D> texture = GameTextureLoadingLocal::s_loader(path);
    // An empty path still goes to the loader, but finding nothing for it is no missing file. A
    // failed load is reported and the empty pointer still returned, so callers have to test it.
    if (!texture && !path.IsEmpty())
    {
        // Whatever was to show it draws nothing.
        Vantle::MissingNames::Report(kMissingTexture, path._GetPtr(), Vantle::MissingNames::Where(location));
    }
    return texture;
}

void SetRenderScale(float scale)
{
    GameTextureLoadingLocal::s_renderScale = scale;
}

float GetRenderScale()
{
    return GameTextureLoadingLocal::s_renderScale;
}

void SetLowMemoryDevice(bool lowMemory)
{
    GameTextureLoadingLocal::s_lowMemory = lowMemory;
}

bool IsLowMemoryDevice()
{
    return GameTextureLoadingLocal::s_lowMemory;
}

void SetAtlasContainer(GamePropertyContainer* container)
{
    GameTextureLoadingLocal::s_atlasContainer = container;
}

GamePropertyContainer* GetAtlasContainer()
{
    return GameTextureLoadingLocal::s_atlasContainer;
}
} // namespace GameTextureLoading
