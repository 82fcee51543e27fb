#pragma once

#include "core/base/SourceLocation.h"
#include "core/text/AsciiString.h"
#include "properties/editor/AliasPickerProp.h"

#include <vector>

class IEntity;
class IEntityBuilder;
struct EntitySpawnInfo;

/// A schema field that names a template of one entity type: the editor offers the type's
/// template names, the chosen name is kept resolved to its template, and `Create` spawns from it.
class EntityPicker : public AliasPickerProp
{
public:
    EntityPicker();

    /// Offers the empty choice, then the ids of the type's templates that pass the filter.
    void StringValues(std::vector<Vantle::AsciiString>& values) override;
    /// Resolves the chosen name among the type's templates; of equal ids the last one wins.
    void FindAlias() override;
    ~EntityPicker() override;

    /// Declares the string property `key` in `container` for the templates of `typeName` and
    /// resolves it now and after every change.
    void SetupForType(GamePropertyContainer* container, Vantle::AsciiString const& key,
                      Vantle::AsciiString const& typeName);
    /// The type's builder in the game's entity manager, kept once found; null for an empty type
    /// name or a type without a builder.
    IEntityBuilder* GetBuilder();
    /// An entity from the chosen template; null when nothing is chosen, the name matches no
    /// template (reported as asked at the caller's line) or the pool cannot supply one.
    IEntity* Create(EntitySpawnInfo* info, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());

    Vantle::AsciiString const& GetTypeName() const { return m_typeName; }

private:
    /// Calls `visit` with each template that passes the type filter, in template order.
    template <typename TVisit>
    void ForEachTemplate(TVisit visit);

    Vantle::AsciiString m_typeName;
    /// Not owning: the entity manager owns its builders.
    IEntityBuilder* m_builder;
};
