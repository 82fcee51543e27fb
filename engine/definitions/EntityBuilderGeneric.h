#pragma once

#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IEntityBuilder.h"

namespace Vantle
{
namespace GameCore
{
namespace Entities
{

/// The name half of a builder; each concrete class adds `Create` and `GetTypeInfo`.
class EntityBuilderGeneric : public IEntityBuilder
{
public:
    explicit EntityBuilderGeneric(AsciiString const& typeName) : m_name(typeName) {}

    AsciiString const& GetName() const override { return m_name.GetValue(); }

private:
    QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> m_name;
};

} // namespace Entities
} // namespace GameCore
} // namespace Vantle
