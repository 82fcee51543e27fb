/*
 * Holds one platform player's id, name and photo. Id and name are copied from the record at
 * construction, while the photo arrives later: LoadPhoto stores the listener and asks the
 * platform, and OnPhotoLoaded copies the pixels and tells the listener.
 */
#include "services/gameservices/GameCenterPlayer.h"

#include "services/gameservices/IGameCenterPlatform.h"

#include <cstring>

namespace
{
namespace GameCenterPlayerLocal
{
const char* const kProviderKey = "gameCenter";
const char* const kIdKeys[] = {"gameCenter", "GCUserID", "gameCenterId"};
const char* const kPhotoFailed = "The photo could not be loaded";
const u32 kBytesPerPixel = 4;
// A photo larger than this is refused: the platform's small photo is far below it.
const u32 kMaxPhotoSide = 4096;

bool IsIdKey(const char* key)
{
    for (const char* idKey : kIdKeys)
    {
        if (std::strcmp(key, idKey) == 0)
        {
            return true;
        }
    }
    return false;
}
} // namespace GameCenterPlayerLocal
} // namespace

namespace Vantle
{

GameCenterPlayer::GameCenterPlayer(const GameCenterPlayerRecord& record)
    : m_displayName(record.m_displayName), m_playerId(record.m_playerId), m_photoLoading(false),
      m_photoLoaded(false), m_photo(), m_photoWidth(0), m_photoHeight(0), m_photoListener()
{
}

GameCenterPlayer::~GameCenterPlayer() = default;

const char* GameCenterPlayer::GetDisplayName() const
{
    return m_displayName.c_str();
}

bool GameCenterPlayer::GetStatusFlag() const
{
    return false;
}

const char* GameCenterPlayer::GetIdentifier(int) const
{
    return nullptr;
}

bool GameCenterPlayer::HasProperty(const char* key) const
{
    // A null key is no property here, although GetProperty answers it with the player id.
    return key != nullptr && GameCenterPlayerLocal::IsIdKey(key);
}

const char* GameCenterPlayer::GetProperty(const char* key) const
{
    if (key == nullptr || GameCenterPlayerLocal::IsIdKey(key))
    {
        return m_playerId.c_str();
    }
    return nullptr;
}

const char* GameCenterPlayer::GetProviderKey() const
{
    return GameCenterPlayerLocal::kProviderKey;
}

const u8* GameCenterPlayer::GetPhotoBitmap() const
{
    // The pointer leads into the player's own buffer, and a later successful load may move or
    // overwrite it.
    return m_photoLoaded ? m_photo.data() : nullptr;
}

void GameCenterPlayer::LoadPhoto(const PhotoDelegate& listener, bool)
{
    // Stored before the request because the answer is delivered through this member. A second call
    // before the answer leaves the first listener unheard.
    m_photoListener = listener;
    m_photoLoading = true;
    // The callback is bound to this object, so the player must still exist when the platform
    // answers.
    IGameCenterPlatform::GetInstance().LoadPhoto(
        m_playerId.c_str(), IGameCenterPlatform::PhotoLoaded(this, &GameCenterPlayer::OnPhotoLoaded));
}

void GameCenterPlayer::OnPhotoLoaded(const u8* pixels, u32 width, u32 height, i32 error)
{
    using namespace GameCenterPlayerLocal;
    if (error != GAMECENTERPLATFORMERROR_NONE)
    {
        m_photoListener(this, kPhotoFailed);
    }
    if (pixels == nullptr || width == 0 || height == 0 || width > kMaxPhotoSide || height > kMaxPhotoSide)
    {
        return;
    }
    // Widened before multiplying; a 64 by 64 photo takes 64 * 64 * 4 = 16384 bytes.
    const size_t size = static_cast<size_t>(width) * height * kBytesPerPixel;
    m_photo.assign(pixels, pixels + size);
    m_photoWidth = width;
    m_photoHeight = height;
    m_photoLoaded = true;
    // Called last, so the listener can already read the bitmap and its size.
    m_photoListener(this, nullptr);
}

} // namespace Vantle
