#pragma once

// What the two sources of the space state share: the game's parts as the state reaches them and
// the names the screen, the effects and the sounds use.

#include "core/base/SourceLocation.h"
#include "core/text/AsciiString.h"
#include "game/store/GadgetProperties.h"
#include "game/store/GadgetType.h"

class EntityManager;
class GameParts;
class IGameHost;
class GameCamera;
class Inventory;
class PlayerSaveData;
class Snake;
class WorldManager;

namespace Vantle
{
class Component;
} // namespace Vantle

namespace IntroStateLinks
{
extern const char* const kSegmentType;
extern const char* const kFlyCue;
/// The draw layer of the effects in front of the robot.
extern const unsigned int kFrontLayer;
extern const float kViewScale;

// The game's parts as the host the state was handed gives them; null where the host has none.
EntityManager* Entities(IGameHost& host);
WorldManager* World(IGameHost& host);
PlayerSaveData* Player(GameParts const& parts);
GameCamera* Camera(IGameHost& host);
Inventory* Wallet(IGameHost& host);
bool GadgetEquipped(IGameHost& host, GadgetType::GadgetType gadget);
GadgetProperties::IntroProperties const& IntroProperties(IGameHost& host);
/// The component at the path under `root`; null when either is missing. The space screen holds
/// every component the state names, so a path that finds nothing under a present root is reported
/// as a missing widget asked at the caller's line.
Vantle::Component* Find(Vantle::Component* root, char const* path,
                        Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
/// Whether the developer froze the robot: the saved one is then kept.
bool SnakeFrozen(IGameHost& host);
/// Rewrites the campaign's saved robot from the robot's chain (written with the next save), unless
/// a capital battle or the developer's frozen robot keeps the saved one.
void RecordRobot(IGameHost& host, Snake* snake);
} // namespace IntroStateLinks
