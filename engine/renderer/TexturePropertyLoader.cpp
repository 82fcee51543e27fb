#include "renderer/TexturePropertyLoader.h"

#include "properties/editor/TextureChangerDelegate.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"

namespace Vantle
{

namespace
{
namespace TexturePropertyLoaderLocal
{
/// Installs the loader before main, so listeners set up at any time afterwards load textures.
struct Installer
{
    Installer() { TextureChangerDelegate::SetTextureLoader(TextureChangerDelegate::TextureLoader(&TexturePropertyLoader::Load)); }
};
Installer s_installer;
} // namespace TexturePropertyLoaderLocal
} // namespace

void TexturePropertyLoader::Load(SmartPtr<Texture>& texture, AsciiString const& name)
{
    if (name.IsEmpty())
    {
        texture.Reset();
        return;
    }
    texture = TextureManager::GetInstance()->Load(name);
}

} // namespace Vantle
