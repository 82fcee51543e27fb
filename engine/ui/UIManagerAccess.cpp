#include "ui/UIManagerAccess.h"

#include "ui/UserInterfaceManager.h"

#include <cstring>

namespace Vantle
{
namespace QuoinUI
{

UserInterfaceManager* GetManager()
{
    return UserInterfaceManager::GetInstance();
}

bool IsManagerValid()
{
    return UserInterfaceManager::IsInstanceValid();
}

SkuDefinition* GetSku(AsciiString const& name)
{
    return GetManager()->TryGetSkuDefinition(name);
}

bool SkuExists(AsciiString const& name)
{
    return GetSku(name) != nullptr;
}

bool IsEditorConnected()
{
    return IsManagerValid() && GetManager()->IsEditorConnected();
}

ComponentDrawLayer* GetComponentDrawLayer(AsciiString const& name)
{
    // A dotted name asks the game for a named draw-layer source; this game offers none, so no
    // such layer exists.
    if (std::strchr(name._GetPtr(), '.') != nullptr)
        return nullptr;
    return GetManager()->GetComponentDrawLayer(name);
}

} // namespace QuoinUI
} // namespace Vantle
