/*
 * Holds what textures share whatever their kind: the creation path from a source, the stored
 * filters, the release on destruction and the text names of the rescale methods. Create checks the
 * source and its type, then leaves the building to Texture2D::Load.
 */
#include "renderer/Texture.h"

#include "renderer/Texture2D.h"
#include "renderer/texturedata/TextureSource.h"

#include <strings.h>

namespace Vantle
{

// The device-resource constructor and this constructor each count one level off.
static const unsigned int kTextureOwnLevels = 2;

// Each derived constructor adds one to levelsBelow and calls Register itself. A Texture2D built
// with 0 passes 1 here, and 1 + 2 - 1 = 2 goes to the device resource.
Texture::Texture(unsigned int levelsBelow) : DeviceResource<DisplayManager>(static_cast<int>(levelsBelow + kTextureOwnLevels - 1))
{
    Register();
}

Texture::~Texture()
{
    ReleaseDeviceResource();
    SetGPUMemoryUsageEstimate(0);
}

SmartPtr<Texture> Texture::Create(SmartPtr<TextureSource> const& source, Pow2RescaleMethod method)
{
    if (!source)
    {
        return SmartPtr<Texture>();
    }
    TextureInfo::TextureType type;
    {
        // The type is copied out so that the lock ends with this block, before Load is given the
        // source.
        TextureSource::AutoLock lock(source);
        if (lock.GetData() == nullptr)
        {
            return SmartPtr<Texture>();
        }
        type = lock.GetData()->info.type;
    }
    if (type != TextureInfo::TEXTURE_TYPE_2D)
    {
        return SmartPtr<Texture>();
    }
    return SmartPtr<Texture>(Texture2D::Load(source, 0, method, true).Get());
}

SmartPtr<Texture> Texture::Load(SmartPtr<TextureSource> const& source, Pow2RescaleMethod method)
{
    return Create(source, method);
}

void Texture::SetFilter(TextureSamplerSettings::TEXTURE_FILTER_TYPES minFilter,
                        TextureSamplerSettings::TEXTURE_FILTER_TYPES magFilter)
{
    m_minFilter = minFilter;
    m_magFilter = magFilter;
}

AsciiString Texture::Debug_ToString() const
{
    return AsciiString("<Texture base class>(Not overloaded!)");
}

AsciiString Serialize(Texture::Pow2RescaleMethod method)
{
    switch (method)
    {
    case Texture::POW2_PAD:
        return AsciiString("Pad");
    case Texture::POW2_SCALE:
        return AsciiString("Scale");
    }
    return AsciiString("Unknown");
}

// Not a full inverse of Serialize: "Unknown", like null, reads back as POW2_SCALE.
Texture::Pow2RescaleMethod DeserializePow2RescaleMethod(char const* text)
{
    if (text != nullptr && strcasecmp(text, "Pad") == 0)
    {
        return Texture::POW2_PAD;
    }
    return Texture::POW2_SCALE;
}

} // namespace Vantle
