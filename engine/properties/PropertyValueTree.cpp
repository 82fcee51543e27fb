/*
 * Turns a property subtree into nested in-memory objects by recursion, one object per node, with a
 * container's saved children in an array. A separate walk flags the nodes below a root, and has to
 * run before the write if it is to affect what is written.
 */
#include "properties/PropertyValueTree.h"

#include "properties/GameProperty.h"
#include "properties/GamePropertyManager.h"

Vantle::SmartPtr<Vantle::MemoryValue> PropertyValueTree::Write(GameProperty* property)
{
    Vantle::SmartPtr<Vantle::MemoryValue> object = Vantle::MemoryValue::NewObject();
    // A null property gives an object with no members, not a null pointer.
    if (property == nullptr)
    {
        return object;
    }
    object->SetMember("type", new Vantle::MemoryValue(property->GetTypeName()));
    object->SetMember("id", new Vantle::MemoryValue(property->GetID()));
    // Written only when true, so a missing member stands for false.
    if (property->GetRemovable())
    {
        object->SetMember("removable", new Vantle::MemoryValue(true));
    }
    if (property->IsValue())
    {
        object->SetMember("value", new Vantle::MemoryValue(property->GetValueAsString()));
    }
    if (property->IsContainer())
    {
        Vantle::SmartPtr<Vantle::MemoryValue> children = Vantle::MemoryValue::NewArray();
        int const size = property->GetSize();
        for (int index = 0; index < size; ++index)
        {
            GameProperty* child = property->GetChild(index).Get();
            if (child != nullptr && child->GetShouldSaveInContainer())
            {
                // The temporary smart pointer keeps the child's object alive until Append returns.
                children->Append(Write(child).Get());
            }
        }
        object->SetMember("children", children.Get());
    }
    return object;
}

void PropertyValueTree::MarkDescendantsAddedByCode(GameProperty* root)
{
    if (root == nullptr || !root->IsContainer())
    {
        return;
    }
    // The cursor carries the walk's position between calls and starts at null; root itself is not
    // flagged here.
    GameProperty* cursor = nullptr;
    while (GameProperty* node = GamePropertyRecursiveLoop(&cursor, root))
    {
        node->m_addedByCode = true;
    }
}
