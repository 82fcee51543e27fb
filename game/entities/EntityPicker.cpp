/*
 * Ties a property that holds a template name to the builder of one entity type and spawns from the
 * chosen template. The list of choices and the resolving of the name both go through
 * ForEachTemplate, which gets its templates from the builder found by GetBuilder. Create uses the
 * resolved m_alias and tries to resolve it once more when it is still null.
 */
#include "EntityPicker.h"

#include "core/base/MissingNames.h"
#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"
#include "properties/GamePropertyContainer.h"

EntityPicker::EntityPicker() : m_builder(nullptr) {}

EntityPicker::~EntityPicker() = default;

void EntityPicker::SetupForType(GamePropertyContainer* container, Vantle::AsciiString const& key,
                                Vantle::AsciiString const& typeName)
{
    // Must be set before SetupDefaults, because resolving the name needs the type to find the
    // builder.
    m_typeName = typeName;
    SetupDefaults(container, key, Vantle::AsciiString(), nullptr, true, nullptr);
}

IEntityBuilder* EntityPicker::GetBuilder()
{
    if (m_builder != nullptr)
    {
        return m_builder;
    }
    if (m_typeName.IsEmpty())
    {
        return nullptr;
    }
    EntityManager* manager = EntityManager::GetInstance();
    // A miss is not kept: the builder may be registered later.
    m_builder = manager != nullptr ? manager->GetBuilder(m_typeName) : nullptr;
    return m_builder;
}

template <typename TVisit>
void EntityPicker::ForEachTemplate(TVisit visit)
{
    // Without a builder or its property container nothing is visited, so callers see an empty set
    // and not an error.
    IEntityBuilder* builder = GetBuilder();
    if (builder == nullptr || builder->GetPropertyContainer() == nullptr)
    {
        return;
    }
    int const count = builder->GetPropertyTemplateCount();
    for (int index = 0; index < count; ++index)
    {
        GamePropertyContainer* candidate = builder->GetPropertyTemplate(index);
        if (candidate == nullptr)
        {
            continue;
        }
        // A null filter lets every template through; otherwise the template must be of that type
        // or inherit from it.
        if (m_typeFilter == nullptr || candidate->GetIsType(m_typeFilter) || candidate->GetInheritsFrom(m_typeFilter))
        {
            visit(candidate);
        }
    }
}

void EntityPicker::FindAlias()
{
    // Cleared first, so a name that no longer matches leaves null and not the previous template.
    m_alias = nullptr;
    Vantle::AsciiString const chosen = m_stringProperty ? m_stringProperty->m_value : Vantle::AsciiString();
    ForEachTemplate([this, &chosen](GamePropertyContainer* candidate) {
        if (candidate->GetID() == chosen)
        {
            m_alias = candidate;
        }
    });
}

void EntityPicker::StringValues(std::vector<Vantle::AsciiString>& values)
{
    // Added even when no builder is found, so the list is never empty and a choice can be undone.
    values.push_back(Vantle::AsciiString());
    ForEachTemplate([&values](GamePropertyContainer* candidate) { values.push_back(candidate->GetID()); });
}

IEntity* EntityPicker::Create(EntitySpawnInfo* info, Vantle::SourceLocation const& where)
{
    IEntityBuilder* builder = GetBuilder();
    if (builder == nullptr)
    {
        return nullptr;
    }
    if (m_alias == nullptr)
    {
        bool const nothingChosen = !m_stringProperty || m_stringProperty->m_value.IsEmpty();
        // An empty choice is legitimate and returns without a report. The test also ensures that
        // m_stringProperty exists for the report below.
        if (nothingChosen)
        {
            return nullptr;
        }
        // The name may have been resolved before the builder was registered, so it gets another
        // try before it is reported missing.
        FindAlias();
        if (m_alias == nullptr)
        {
            Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, m_stringProperty->m_value._GetPtr(),
                                         Vantle::MissingNames::Where(where) + " (type " + m_typeName._GetPtr() + ")");
            return nullptr;
        }
    }
    // A resolved node that is not a container passes as none and the builder chooses.
    GameProperty* resolved = GameProperty::TryCastTo(m_alias, &GamePropertyContainer::TypeInfo);
    // The static_cast relies on the type check made by TryCastTo; a null result stays null.
    return builder->Create(_GamePropertyPtr<GamePropertyContainer>(static_cast<GamePropertyContainer*>(resolved)), info);
}
