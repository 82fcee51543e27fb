#pragma once

namespace Vantle
{

class UIPropertyMapEntryGeneric;

/// The entity that holds a property map, as the map sees it. The entity model sits above this
/// area, so the map tells its entity of changes through this interface.
class IPropertyMapOwner
{
public:
    virtual ~IPropertyMapOwner() {}

    /// A property's value changed (the entry's flags say what the change disturbs).
    virtual void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) = 0;
};

} // namespace Vantle
