#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/SourceLocation.h"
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

/// The kind under which a texture file that does not load is reported as missing.
extern char const* const kMissingTexture;

void SetTextureLoader(TextureLoader const& loader);
/// The texture of that file, or empty (also without a loader). A named file the loader finds no
/// texture in is reported as missing, as asked at `location`.
Vantle::SmartPtr<Vantle::Texture2D> LoadTexture(Vantle::AsciiString const& path,
                                                Vantle::SourceLocation const& location = Vantle::SourceLocation::Current());
void SetRenderScale(float scale);
/// 1 unless the game set another.
float GetRenderScale();
void SetLowMemoryDevice(bool lowMemory);
bool IsLowMemoryDevice();
/// Not owned: the game keeps its atlas container while texture properties exist.
void SetAtlasContainer(GamePropertyContainer* container);
GamePropertyContainer* GetAtlasContainer();
} // namespace GameTextureLoading
