#pragma once

namespace Vantle
{

class AsciiString;

namespace GameCore
{
class GameCoreEntity;
} // namespace GameCore

namespace Bundle
{

/// Owner of the bundle tree and its asynchronous asset loads.
class BundleManager
{
public:
    /// The one instance, made on first use.
    static BundleManager* GetInstance();

    /// Per-frame bundle work; called through the game's UpdateBundleManager before its Update.
    void Update(float frameTime);
    /// The entity at a path below the bundle manager's root; null when there is no root node
    /// or nothing at the path.
    GameCore::GameCoreEntity* FindEntity(const AsciiString& path);
};

} // namespace Bundle
} // namespace Vantle
