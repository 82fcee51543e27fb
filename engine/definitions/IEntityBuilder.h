#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

class UIComponentTypeInfo;

namespace GameCore
{

class GameCoreEntity;

namespace Entities
{

/// The factory of one entity type, found by the type's name.
class IEntityBuilder
{
public:
    virtual ~IEntityBuilder() {}

    /// A new entity of the type; the caller owns it.
    virtual GameCoreEntity* Create() = 0;
    /// The type name (the interned spelling).
    virtual AsciiString const& GetName() const = 0;
    virtual UIComponentTypeInfo* GetTypeInfo() const = 0;
};

} // namespace Entities
} // namespace GameCore
} // namespace Vantle
