#include "properties/GamePropertyPipe.h"

#include "properties/GamePropertyContainer.h"

void GamePropertyPipe::SetUpGamePropertyPipe(GameProperty* root)
{
    GameProperty* container = GameProperty::TryCastTo(root, &GamePropertyContainer::TypeInfo);
    GetRoot() = static_cast<GamePropertyContainer*>(container);
}

void GamePropertyPipe::CloseGamePropertyPipe()
{
    GetRoot().Reset();
}

_GamePropertyPtr<GamePropertyContainer> const& GamePropertyPipe::GetRootProperty()
{
    return GetRoot();
}

_GamePropertyPtr<GamePropertyContainer>& GamePropertyPipe::GetRoot()
{
    static _GamePropertyPtr<GamePropertyContainer> s_root;
    return s_root;
}
