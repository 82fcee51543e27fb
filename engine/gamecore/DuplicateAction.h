#pragma once

namespace Vantle
{
namespace DuplicateAction
{

/// How `EntityExclusiveList::Add` treats an entity that is already in the list.
enum Type
{
    /// Adds it again at the end; its old slot is unbound and stays in the list.
    DUPLICATEACTION_ADD_AGAIN = 0,
    /// Leaves it where it is.
    DUPLICATEACTION_KEEP = 1,
};

} // namespace DuplicateAction
} // namespace Vantle
