/*
 * Hooks templates into the property manager and runs their set-up. A static registrar supplies the
 * builder and the property-added listener; when a template enters a container, the listener calls
 * SetupDefaults, which runs the derived class's SetupProperty and then sets a flag that turns
 * later calls into no-ops.
 */
#include "properties/GamePropertyTemplate.h"

#include "properties/GamePropertyManager.h"

namespace
{
namespace GamePropertyTemplateLocal
{
/// Adds the abstract builder and subscribes the set-up listener before any file is read.
class TemplateBuilderRegister : public GamePropertyBuilderRegister
{
public:
    TemplateBuilderRegister() { Commit(); }

    void Register() override
    {
        GamePropertyManager* manager = GamePropertyManager::GetInstance();
        if (manager == nullptr)
        {
            return;
        }
        manager->AddBuilder(new GamePropertyBuilder<GamePropertyTemplate, true>(&GamePropertyTemplate::TypeInfo));
        manager->GetOnPropertyAddedEvent().Add(GamePropertyManager::ChildEvent::DelegateType(&GamePropertyTemplateWasAdded));
    }
};
} // namespace GamePropertyTemplateLocal
} // namespace

GamePropertyTypeInfo GamePropertyTemplate::TypeInfo("GamePropertyTemplate", &GamePropertyContainer::TypeInfo);
// Must stay below TypeInfo: statics in one source file are constructed in order, and registration
// uses that record's address.
static GamePropertyTemplateLocal::TemplateBuilderRegister registerGamePropertyTemplate;

void GamePropertyTemplate::SetupDefaults()
{
    if (m_setupDone)
    {
        return;
    }
    SetupProperty();
    m_setupDone = true;
}

_GamePropertyPtr<GameProperty> GamePropertyTemplate::Clone(GamePropertyContainer* parent, char const* id)
{
    _GamePropertyPtr<GameProperty> clone = GamePropertyContainer::Clone(parent, id);
    GameProperty* cast = GameProperty::TryCastTo(clone.Get(), &TypeInfo);
    // A null or non-template clone skips the counter restart and is returned as it is.
    if (cast != nullptr)
    {
        static_cast<GamePropertyTemplate*>(cast)->SetCodeOrderCounter(0);
    }
    return clone;
}

void GamePropertyTemplateWasAdded(GamePropertyContainer* container, GameProperty* property)
{
    if (container == nullptr || property == nullptr)
    {
        return;
    }
    if (container->CanCreateChildrenInEditor() && property->DoesInherit(container->CreatesChildrenOfType()._GetPtr()))
    {
        property->SetRemovable(true);
    }
    // Set-up comes after the marking above, so SetupProperty already sees the removable flag.
    GameProperty* cast = GameProperty::TryCastTo(property, &GamePropertyTemplate::TypeInfo);
    if (cast != nullptr)
    {
        static_cast<GamePropertyTemplate*>(cast)->SetupDefaults();
    }
}
