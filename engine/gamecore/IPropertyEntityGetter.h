#pragma once

namespace Vantle
{
namespace GameCore
{

/// An object that holds a direct pointer to an entity. It registers with the entity
/// (`GameCoreEntity::AddDirectGetter`) while it holds the pointer and unregisters when it lets go,
/// so the entity can let it prepare before the entity is saved.
class IPropertyEntityGetter
{
public:
    virtual ~IPropertyEntityGetter() {}

    /// Called by the entity's `PrepareToSave`.
    virtual void PrepareToSave() = 0;
};

} // namespace GameCore
} // namespace Vantle
