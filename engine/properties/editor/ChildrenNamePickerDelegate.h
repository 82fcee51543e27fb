#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"

#include <vector>

class GamePropertyContainer;

/// A choice source that lists the children of a container: the ids of a range of direct
/// children, or the paths of all descendants. It reads the container each time it runs, so it
/// always lists the current children.
class ChildrenNamePickerDelegate
{
public:
    ChildrenNamePickerDelegate(GamePropertyContainer* container, int firstIndex, bool emptyFirst, int leftOutAtEnd,
                               bool recursive, bool skipContainers);

    /// Appends the choices to the list (nothing without a container).
    void GetChildName(std::vector<Vantle::AsciiString>& values, GameProperty* property);

private:
    /// Not owning: the choice source does not keep the container alive.
    GamePropertyContainer* m_container;
    int m_firstIndex;
    bool m_emptyFirst;
    int m_leftOutAtEnd;
    /// Lists every descendant by its dotted path instead of the direct children by id.
    bool m_recursive;
    /// Leaves containers out of the descendant list.
    bool m_skipContainers;
};

/// A choice source listing the container's children (see ChildrenNamePickerDelegate).
GameProperty::StringValuesDelegate MakeChildrenNamePickerDelegate(_GamePropertyPtr<GamePropertyContainer> container,
                                                                  int firstIndex, bool emptyFirst, int leftOutAtEnd,
                                                                  bool recursive, bool skipContainers);

/// The folder choice source: it offers nothing (the delegate is unbound).
GameProperty::StringValuesDelegate MakeDirectoryPicker(Vantle::AsciiString const& folder,
                                                       Vantle::AsciiString const& extension, bool flag);
