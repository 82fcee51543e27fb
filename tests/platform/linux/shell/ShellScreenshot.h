#pragma once

#include "core/base/Types.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"
#include "support/TemporaryFolder.h"

#include <vector>

/// Screenshots of the game executable, read back as a player's eye would see them.
namespace ShellTestSupport
{

inline const int kPictureChannels = 4;

/// A screenshot read back through the engine's picture readers: bytes red, green, blue, alpha,
/// top row first.
struct Picture
{
    int m_width = 0;
    int m_height = 0;
    std::vector<u8> m_pixels;

    /// The four channels of one pixel (x, y from the top-left corner).
    const u8* GetPixel(int x, int y) const { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * kPictureChannels]; }
};

/// Reads the picture NAME of the folder at PATH.
inline bool ReadPicture(const std::string& path, const char* name, Picture& picture)
{
    namespace TI = Vantle::TextureInfo;
    using Channel = TI::ChannelDescription;
    const TI::PixelFormat rgba8(TI::Compression(), TI::NumberFormat(), Channel(Channel::CHANNEL_R, 8),
                                Channel(Channel::CHANNEL_G, 8), Channel(Channel::CHANNEL_B, 8),
                                Channel(Channel::CHANNEL_A, 8));
    Vantle::FileSystem_Direct files;
    files.Initialise(path.c_str(), true);
    Vantle::SmartPtr<Vantle::TextureSource> loader(Vantle::TextureLoader::CreateLoader(name, &files));
    if (!loader)
    {
        return false;
    }
    Vantle::TextureSource::AutoLock lock(
        Vantle::SmartPtr<Vantle::TextureSource>(new Vantle::TextureConverter(loader, rgba8)));
    const Vantle::TextureSource::Data* data = lock.GetData();
    unsigned size = 0;
    const u8* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    if (bytes == nullptr)
    {
        return false;
    }
    picture.m_width = static_cast<int>(data->info.GetLevelWidth(0));
    picture.m_height = static_cast<int>(data->info.GetLevelHeight(0));
    picture.m_pixels.assign(bytes, bytes + size);
    return picture.m_pixels.size() == static_cast<size_t>(picture.m_width) * picture.m_height * kPictureChannels;
}

inline bool ReadPicture(const VantleTestSupport::TemporaryFolder& folder, const char* name, Picture& picture)
{
    return ReadPicture(folder.Path(), name, picture);
}

} // namespace ShellTestSupport
