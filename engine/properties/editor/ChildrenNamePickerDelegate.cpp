/*
 * Builds lists of names from a container for use as a property's choices. The factory function
 * packs the settings into a small picker object and returns a delegate that works on a copy of it,
 * so the container is read when the choices are asked for, not when the delegate is made. Direct
 * children are listed by id within an index range, descendants by path without one.
 */
#include "properties/editor/ChildrenNamePickerDelegate.h"

#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"

ChildrenNamePickerDelegate::ChildrenNamePickerDelegate(GamePropertyContainer* container, int firstIndex,
                                                       bool emptyFirst, int leftOutAtEnd, bool recursive,
                                                       bool skipContainers)
    : m_container(container),
      m_firstIndex(firstIndex),
      m_emptyFirst(emptyFirst),
      m_leftOutAtEnd(leftOutAtEnd),
      m_recursive(recursive),
      m_skipContainers(skipContainers)
{
}

void ChildrenNamePickerDelegate::GetChildName(std::vector<Vantle::AsciiString>& values, GameProperty*)
{
    if (m_container == nullptr)
    {
        return;
    }
    // The empty choice is added in both modes, and also when the container has no children.
    if (m_emptyFirst)
    {
        values.push_back(Vantle::AsciiString());
    }
    if (m_recursive)
    {
        GameProperty* cursor = nullptr;
        while (GameProperty* node = GamePropertyRecursiveLoop(&cursor, static_cast<GameProperty*>(m_container)))
        {
            // This drops only the container's own path; the walk goes on from the cursor. The
            // direct listing below does not look at m_skipContainers.
            if (m_skipContainers && node->IsContainer())
            {
                continue;
            }
            values.push_back(node->GetPathFromAncestor(m_container));
        }
        return;
    }
    // With 5 children, a first index of 1 and 1 left out at the end, indices 1 to 3 are listed. If
    // the range is empty, nothing is added.
    for (int index = m_firstIndex; index < m_container->GetSize() - m_leftOutAtEnd; ++index)
    {
        GameProperty* child = m_container->GetChild(index).Get();
        if (child != nullptr)
        {
            values.push_back(child->GetID());
        }
    }
}

GameProperty::StringValuesDelegate MakeChildrenNamePickerDelegate(_GamePropertyPtr<GamePropertyContainer> container,
                                                                  int firstIndex, bool emptyFirst, int leftOutAtEnd,
                                                                  bool recursive, bool skipContainers)
{
    ChildrenNamePickerDelegate const picker(container.Get(), firstIndex, emptyFirst, leftOutAtEnd, recursive,
                                            skipContainers);
    // The picker is a local that dies on return, so the delegate has to be bound to a copy.
    return Vantle::MakeDelegateOnCopy(picker, &ChildrenNamePickerDelegate::GetChildName);
}

GameProperty::StringValuesDelegate MakeDirectoryPicker(Vantle::AsciiString const&, Vantle::AsciiString const&, bool)
{
    return GameProperty::StringValuesDelegate();
}
