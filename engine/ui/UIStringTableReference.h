#pragma once

#include "core/base/Types.h"

namespace Vantle
{

class StringTable;

namespace QuoinUI
{

/// A string table as the UI manager keeps it: the table and whether the manager must delete it.
/// Destruction deletes nothing; the owner calls `Destroy`.
class UIStringTableReference
{
public:
    UIStringTableReference() : m_table(nullptr), m_owned(0) {}
    UIStringTableReference(StringTable* table, bool owned) : m_table(table), m_owned(owned ? 1 : 0) {}

    /// Deletes the table when it is owned, then forgets it; the owned flag keeps its value.
    void Destroy();
    bool IsOwned() const { return m_owned == 1; }

    operator StringTable*() { return m_table; }
    operator StringTable const*() const { return m_table; }

private:
    StringTable* m_table;
    u32 m_owned;
};

} // namespace QuoinUI
} // namespace Vantle
