// The UI manager's per-type settings: the project's property overrides of the component
// definitions, and prefab instances.
#include "ui/UserInterfaceManager.h"

#include "definitions/properties/PropertyDefinitionGeneric.h"
#include "ui/components/Component.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

namespace Vantle
{

// The prefab mark is set on the caller's own definition and stays there after the call.
Component* UserInterfaceManager::CreatePrefabComponent(Component* parent, ComponentInstantiationDefinition& definition)
{
    definition.SetPrefab(true);
    return CreateComponent_Internal(parent, &definition);
}

// Writes each override into the component type's definition as the property's default. Entries are
// applied in list order, so the last one for a property wins, and those naming an unknown type or
// property are skipped. The configuration must be set before this is called.
void UserInterfaceManager::ApplyPropertyOverrides()
{
    for (QuoinUIProjectConfiguration::PropertyOverride const& entry : m_configuration->m_propertyOverrides)
    {
        ComponentDefinition* definition = LoadComponentDefinitionXML(entry.m_componentType.GetValue());
        if (definition == nullptr)
            continue;
        PropertyDefinitionGeneric* property = definition->FindPropertyDefinition(entry.m_propertyName.GetValue());
        if (property == nullptr)
            continue;
        property->SetDefaultValueFromString(entry.m_value._GetPtr());
        // Makes the value count as a default even where the definition declared none.
        property->SetHasDefault(true);
    }
}

} // namespace Vantle
