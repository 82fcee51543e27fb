/*
 * Gives up its reference to the held object on destruction; an empty handle does nothing.
 */
#include "core/LuaObjectHandle.h"

#include "core/ReferenceCounter.h"

namespace Vantle
{

LuaObjectHandle::LuaObjectHandle() : m_object(nullptr)
{
}

LuaObjectHandle::~LuaObjectHandle()
{
    if (m_object == nullptr)
        return;
    m_object->Release();
    m_object = nullptr;
}

} // namespace Vantle
