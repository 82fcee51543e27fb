/*
 * Holds the single pointer through which the game-services code reaches the platform layer, and
 * the fallback used while that pointer is null. SetInstance writes the pointer and GetInstance
 * reads it afresh on each call, so a change takes effect at the next GetInstance, while a
 * reference fetched earlier still names the former object.
 */
#include "services/gameservices/IGameCenterPlatform.h"

namespace
{
namespace GameCenterPlatformLocal
{
/// What answers when no platform layer is installed: a device without the framework. Requests
/// are dropped, as the framework is not there to answer them.
class AbsentPlatform : public Vantle::IGameCenterPlatform
{
public:
    bool IsSupported() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    std::string GetLocalPlayerId() const override { return std::string(); }
    std::string GetLocalPlayerDisplayName() const override { return std::string(); }
    bool HasAuthenticateHandler() const override { return false; }
    void SetAuthenticateHandler(const AuthenticateHandler&) override {}
    void PresentSignInView() override {}
    i32 GetStoredInteger(const char*) const override { return 0; }
    void SetStoredInteger(const char*, i32) override {}
    bool IsInternetReachable() const override { return false; }
    void LoadAchievements(const AchievementsLoaded&) override {}
    void ReportAchievements(const std::vector<Vantle::GameCenterAchievementRecord>&, const Completion&) override {}
    void ReportScore(const char*, i64, const Completion&) override {}
    void LoadScores(const Vantle::GameCenterScoreQuery&, const ScoresLoaded&) override {}
    void LoadPlayers(const std::vector<std::string>&, const PlayersLoaded&) override {}
    void LoadFriends(const FriendsLoaded&) override {}
    void LoadPhoto(const char*, const PhotoLoaded&) override {}
    // The counter is raised before it is returned, so the first handle is 1 and not 0, the value a
    // handle must not have. No view appears, and the finished delegate is dropped uncalled.
    u32 PresentView(i32, const char*, const Completion&) override { return ++m_lastView; }
    void DismissView(u32) override {}
    void Update() override {}
    void Detach() override {}

private:
    u32 m_lastView = 0;
};

Vantle::IGameCenterPlatform*& Installed()
{
    // Being local to the function, the pointer is ready whenever it is first asked for, even
    // during the construction of other globals.
    static Vantle::IGameCenterPlatform* s_installed = nullptr;
    return s_installed;
}
} // namespace GameCenterPlatformLocal
} // namespace

namespace Vantle
{

IGameCenterPlatform& IGameCenterPlatform::GetInstance()
{
    static GameCenterPlatformLocal::AbsentPlatform s_absent;
    IGameCenterPlatform* installed = GameCenterPlatformLocal::Installed();
    return installed != nullptr ? *installed : s_absent;
}

void IGameCenterPlatform::SetInstance(IGameCenterPlatform* platform)
{
    // Only the pointer changes: the layer installed before is neither detached nor deleted. The
    // caller must keep the new one alive until it is replaced or uninstalled.
    GameCenterPlatformLocal::Installed() = platform;
}

} // namespace Vantle
