#pragma once

#include "core/base/Types.h"

#include <map>

namespace Vantle
{

/// The type record of a game class: its own number, its parent's number and a pointer for the
/// class's own use.
class VantleGameTypeInfo
{
public:
    VantleGameTypeInfo(i32 typeId, i32 parentTypeId, void* data)
        : m_typeId(typeId), m_parentTypeId(parentTypeId), m_data(data)
    {
    }

    i32 GetTypeId() const { return m_typeId; }
    i32 GetParentTypeId() const { return m_parentTypeId; }
    void* GetData() const { return m_data; }

    /// Records by type number; one map, made on first use.
    static std::map<u32, VantleGameTypeInfo*>& GetTypeMap();

private:
    i32 m_typeId;
    i32 m_parentTypeId;
    void* m_data;
};

/// The type record of a game class.
template <typename T>
VantleGameTypeInfo* TypeOf();

} // namespace Vantle
