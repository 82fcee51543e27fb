#pragma once

#include "game/world/GameSave.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"

#include <tinyxml.h>

namespace FuzzSupport
{

/// The campaign the save-file target and its seed writer share: two continents, so saved
/// capital indices 0 to 2 are in range and everything else is damage.
inline char const* SaveFileWorldXml()
{
    return R"(
<WorldProperties id="WorldProperties">
  <container id="Continents">
    <ContinentProperties id="North">
      <CapitalProperties id="Capital"><string id="leaderboardId" value="lbNorth"/><int id="requiredThreatLevel" value="2"/></CapitalProperties>
      <container id="Non-Capitals"><NonCapitalProperties id="A"/><NonCapitalProperties id="B"/></container>
    </ContinentProperties>
    <ContinentProperties id="South">
      <CapitalProperties id="Capital"><int id="requiredThreatLevel" value="0"/></CapitalProperties>
      <container id="Non-Capitals"><NonCapitalProperties id="C"/></container>
    </ContinentProperties>
  </container>
  <container id="Missions">
    <MissionProperties id="Any">
      <container id="Availability"><bool id="North" value="true"/><bool id="South" value="true"/></container>
    </MissionProperties>
  </container>
</WorldProperties>)";
}

/// Builds the shared campaign into `world`; false when it cannot.
inline bool BuildSaveFileWorld(WorldManager& world)
{
    _GamePropertyPtr<WorldProperties> properties(new WorldProperties());
    TiXmlDocument document;
    document.Parse(SaveFileWorldXml());
    if (document.RootElement() == nullptr)
    {
        return false;
    }
    properties->Parse(document.RootElement());
    properties->SetupDefaults();
    return world.InitWithWorld(properties);
}

} // namespace FuzzSupport
