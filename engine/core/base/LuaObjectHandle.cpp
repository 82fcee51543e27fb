/*
 * Starts a handle empty and drops its one reference at destruction.
 */
#include "core/base/LuaObjectHandle.h"

#include "core/base/ReferenceCounter.h"

namespace Vantle
{

LuaObjectHandle::LuaObjectHandle() : m_object(nullptr)
{
}

LuaObjectHandle::~LuaObjectHandle()
{
    if (m_object == nullptr)
        return;
    // May destroy the object before returning.
    m_object->Release();
    m_object = nullptr;
}

} // namespace Vantle
