#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IUser.h"

#include <string>
#include <vector>

namespace Vantle
{

struct GameCenterPlayerRecord;

/// One game-services player met in a leaderboard page or a friend list, the local one included.
class GameCenterPlayer : public IUser
{
public:
    /// (player, error text or null on success).
    typedef Delegate2<void, GameCenterPlayer*, const char*> PhotoDelegate;

    explicit GameCenterPlayer(const GameCenterPlayerRecord& record);
    ~GameCenterPlayer() override;
    GameCenterPlayer(const GameCenterPlayer&) = delete;
    GameCenterPlayer& operator=(const GameCenterPlayer&) = delete;

    const char* GetDisplayName() const override;
    /// False.
    bool GetStatusFlag() const override;
    /// Null: the player is known by its properties.
    const char* GetIdentifier(int kind) const override;
    /// True for "gameCenter", "GCUserID" and "gameCenterId".
    bool HasProperty(const char* key) const override;
    /// The player id for a null key or one of the three keys above; null otherwise.
    const char* GetProperty(const char* key) const override;
    /// "gameCenter".
    const char* GetProviderKey() const override;

    /// RGBA8 pixels of the photo, or null before it loaded.
    const u8* GetPhotoBitmap() const;
    u32 GetPhotoWidth() const { return m_photoWidth; }
    u32 GetPhotoHeight() const { return m_photoHeight; }
    /// Asks the platform for the small photo; the listener (replacing the previous one) hears
    /// the outcome. The force flag is kept for callers that hold an image of their own.
    void LoadPhoto(const PhotoDelegate& listener, bool force);
    /// Set by the first LoadPhoto and never cleared.
    bool IsPhotoLoading() const { return m_photoLoading; }
    bool IsPhotoLoaded() const { return m_photoLoaded; }

    const std::string& GetPlayerId() const { return m_playerId; }

private:
    void OnPhotoLoaded(const u8* pixels, u32 width, u32 height, i32 error);

    std::string m_displayName;
    std::string m_playerId;
    bool m_photoLoading;
    bool m_photoLoaded;
    std::vector<u8> m_photo;
    u32 m_photoWidth;
    u32 m_photoHeight;
    PhotoDelegate m_photoListener;
};

} // namespace Vantle
