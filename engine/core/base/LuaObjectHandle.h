#pragma once

namespace Vantle
{

class ReferenceCounter;

/// The handle by which a scene entity holds a script object; releases it like a SmartPtr does.
class LuaObjectHandle
{
public:
    LuaObjectHandle();
    /// Releases the held object, if any.
    ~LuaObjectHandle();

    LuaObjectHandle(const LuaObjectHandle&) = delete;
    LuaObjectHandle& operator=(const LuaObjectHandle&) = delete;

    /// The held script object, or null.
    ReferenceCounter* Get() const { return m_object; }

private:
    ReferenceCounter* m_object;
};

} // namespace Vantle
