#include "GameTextureLoading.h"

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

Vantle::SmartPtr<Vantle::Texture2D> LoadTexture(Vantle::AsciiString const& path)
{
    if (GameTextureLoadingLocal::s_loader.IsEmpty())
    {
        return Vantle::SmartPtr<Vantle::Texture2D>();
    }
    return GameTextureLoadingLocal::s_loader(path);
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
