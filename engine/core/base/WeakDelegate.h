#pragma once

#include "core/base/Delegate.h"
#include "core/base/WeakPtr.h"

#include <type_traits>

namespace Vantle
{

/// Callee for work that may outlive its object (for example render-context
/// work posted by a texture): it holds only a weak reference and does nothing
/// once the object has died. While it runs it keeps the object alive.
template <typename T, typename R, typename... Args>
class WeakMemberCallee : public Delegate<R(Args...)>::template CalleeT<WeakMemberCallee<T, R, Args...>>
{
public:
    typedef R (T::*Method)(Args...);

    WeakMemberCallee(WeakPtr<T> const& object, Method method) : m_object(object), m_method(method) {}

    R Invoke(Args... args) override
    {
        SmartPtr<T> strong = m_object.Lock();
        if (!strong)
        {
            return R();
        }
        return (strong.Get()->*m_method)(std::forward<Args>(args)...);
    }

    bool IsEqual(WeakMemberCallee const& other) const
    {
        return m_object == other.m_object && m_method == other.m_method;
    }

private:
    WeakPtr<T> m_object;
    Method m_method;
};

/// A delegate calling `method` on `object` while the object lives, and doing
/// nothing (returning a default value) after it has been destroyed.
template <typename TObject, typename TClass, typename R, typename... Args>
    requires std::is_base_of_v<TClass, TObject>
Delegate<R(Args...)> MakeWeakDelegate(TObject* object, R (TClass::*method)(Args...))
{
    Delegate<R(Args...)> result;
    if (object != nullptr && method != nullptr)
    {
        result.template EmplaceCallee<WeakMemberCallee<TObject, R, Args...>>(WeakPtr<TObject>(object), method);
    }
    return result;
}

} // namespace Vantle
