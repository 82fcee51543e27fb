#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"

class GamePropertyContainer;

namespace Vantle
{
class Texture2D;
}

/// What the texture game properties need of the game: its way of loading a standalone texture
/// (which downscales on a low-memory device), its render scale and low-memory flag, and its
/// "Texture Atlases" container. The game sets them when it starts.
namespace GameTextureLoading
{
typedef Vantle::Delegate<Vantle::SmartPtr<Vantle::Texture2D>(Vantle::AsciiString const&)> TextureLoader;

void SetTextureLoader(TextureLoader const& loader);
/// The texture of that file, or empty (also without a loader).
Vantle::SmartPtr<Vantle::Texture2D> LoadTexture(Vantle::AsciiString const& path);
void SetRenderScale(float scale);
/// 1 unless the game set another.
float GetRenderScale();
void SetLowMemoryDevice(bool lowMemory);
bool IsLowMemoryDevice();
/// Not owned: the game keeps its atlas container while texture properties exist.
void SetAtlasContainer(GamePropertyContainer* container);
GamePropertyContainer* GetAtlasContainer();
} // namespace GameTextureLoading
