#pragma once

#include "core/base/CriticalSection.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"

#include <utility>
#include <vector>

namespace Vantle
{

class UIComponentTypeInfo;

namespace GameCore
{
namespace Entities
{
class IEntityBuilder;
} // namespace Entities
} // namespace GameCore

namespace QuoinUI
{

/// The builders of entity types by type name (case ignored), through which data files create
/// components, and the type records waiting for their inheritance data.
class ComponentBuilderManager
{
public:
    typedef Internal::IDString<Internal::ComponentTypeNameTable> TypeName;

    static ComponentBuilderManager& GetInstance();

    /// Queues the record for `InitializeAllTypeInfos` and lists its builder under its name; a name
    /// already listed keeps its first builder and the record is not queued again.
    void RegisterType(UIComponentTypeInfo* typeInfo);
    /// The builder listed under the name, or null.
    GameCore::Entities::IEntityBuilder* GetBuilder(AsciiString const& typeName);
    /// Initialises every record registered since the last call.
    void InitializeAllTypeInfos();

    /// How many names have a builder.
    unsigned int GetBuilderCount();

private:
    ComponentBuilderManager() {}

    /// Builders are not owned: each belongs to its type record.
    std::vector<std::pair<TypeName, GameCore::Entities::IEntityBuilder*>> m_builders;
    std::vector<UIComponentTypeInfo*> m_pendingTypes;
    /// Guards both vectors: screens loading on worker threads look builders up.
    CriticalSection m_registryLock;
};

} // namespace QuoinUI
} // namespace Vantle
