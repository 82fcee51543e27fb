#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
namespace GameCore
{

class GameCoreEntity;

namespace Editor
{

/// The one editor hook object. Here it resolves entity paths; the global lookups belong to
/// layers above the entity model, which lend them as delegates.
class GameCoreEditor
{
public:
    typedef Delegate1<GameCoreEntity*, AsciiString const&> GlobalLookup;

    static GameCoreEditor& GetInstance();

    /// The UI manager's lookup, asked first for a global path.
    void SetUserInterfaceLookup(GlobalLookup const& lookup) { m_userInterfaceLookup = lookup; }
    /// The game's lookup (by default the bundle manager's), asked when the UI finds nothing.
    void SetGameLookup(GlobalLookup const& lookup) { m_gameLookup = lookup; }

    /// A path without start entity: the UI manager's lookup, then the game's.
    GameCoreEntity* FindEntity(AsciiString const& path);
    /// A path read from a start entity ("this", "parent", child steps); a path beginning with "$"
    /// is global, and a plain path that finds nothing from the start is tried globally.
    GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path);

private:
    GlobalLookup m_userInterfaceLookup;
    GlobalLookup m_gameLookup;
};

} // namespace Editor

Editor::GameCoreEditor& GetEditor();
/// Global resolution through the editor hook object.
GameCoreEntity* FindEntity(AsciiString const& path);
/// Start-relative resolution through the editor hook object; a null start resolves globally.
GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path);

} // namespace GameCore
} // namespace Vantle
