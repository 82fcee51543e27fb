#pragma once

#include "properties/GamePropertyContainer.h"

#include <tinyxml.h>

#include <string>

namespace RobotTestSupport
{

/// Reads a file of the bundle's property folder into a container, as the game's loading does.
inline bool ParseInto(GamePropertyContainer* container, char const* file)
{
    TiXmlDocument document((std::string(VANTLE_PROPERTIES_DIR) + "/" + file).c_str());
    if (container == nullptr || !document.LoadFile() || document.RootElement() == nullptr)
    {
        return false;
    }
    container->Parse(document.RootElement());
    container->SetupDefaults();
    return true;
}

} // namespace RobotTestSupport
