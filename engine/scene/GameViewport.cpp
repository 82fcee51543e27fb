/*
 * Stores the name, type and three numbers given at creation, and answers the out-of-line editor
 * calls with constants.
 */
#include "scene/GameViewport.h"

namespace Vantle
{

// The initialisers follow the member declaration order, which is why the third value is set before
// the first.
GameViewport::GameViewport(char const* name, EditorViewportType::Type type, u32 first, u32 second, u32 third)
    : m_name(name != nullptr ? name : ""), m_thirdValue(third), m_viewportType(type), m_firstValue(first),
      m_secondValue(second)
{
}

GameViewport::~GameViewport() = default;

bool GameViewport::HandleInputEditor(QuoinUI::Input::InputEventParameters const&)
{
    return false;
}

bool GameViewport::SetEntityIconsVisibilityMode(GameCore::EntityIconsVisibilityMode::Type)
{
    return true;
}

GameCore::EntityIconsVisibilityMode::Type GameViewport::GetEntityIconsVisibilityMode()
{
    return GameCore::EntityIconsVisibilityMode::All;
}

} // namespace Vantle
