#pragma once

#include "core/base/Types.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Vantle
{

namespace DelegateDetail
{
/// Identity of a callee type: the address of a per-instantiation static.
typedef const void* CalleeTypeId;

template <typename T>
CalleeTypeId GetCalleeTypeId()
{
    static const char s_marker = 0;
    return &s_marker;
}

/// A fresh identity for a newly bound functor; copies of that binding share it.
inline u64 NextBindingIdentity()
{
    static std::atomic<u64> s_next{1};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

template <typename T>
concept EqualityComparable = requires(T const& a, T const& b) {
    { a == b } -> std::convertible_to<bool>;
};

/// Equality of two copies of a bound object: stateless objects are always
/// equal, objects with their own operator== decide themselves, and any other
/// object is equal only to copies of the same binding, since comparing raw
/// bytes is not safe for types with padding or owned memory.
template <typename T>
bool BoundCopiesEqual(T const& a, u64 identityA, T const& b, u64 identityB)
{
    if constexpr (std::is_empty_v<T>)
    {
        return true;
    }
    else if constexpr (EqualityComparable<T>)
    {
        return static_cast<bool>(a == b);
    }
    else
    {
        return identityA == identityB;
    }
}
} // namespace DelegateDetail

template <typename TSignature>
class Delegate;

/// Type-erased callback of a fixed signature. The callee is a free function
/// (`Global`), an object and a member function (`Callee`), a copied functor
/// (`CopyCallee`) or a copied object and a member function
/// (`CopyMemberCallee`). Small callees live in the delegate's own storage,
/// larger ones on the heap.
template <typename R, typename... Args>
class Delegate<R(Args...)>
{
public:
    typedef R ResultType;
    typedef DelegateDetail::CalleeTypeId CalleeTypeId;

    /// Bytes of callee kept inside the delegate before it goes to the heap.
    static constexpr std::size_t kInlineStorageSize = 32;

    /// Interface of every callee kind. A new kind derives from `CalleeT`
    /// and is bound with `EmplaceCallee`.
    class CalleeBase
    {
    public:
        virtual ~CalleeBase() = default;
        /// Releases the target's callee and gives it a copy of this one.
        virtual void CloneInto(Delegate& target) const = 0;
        virtual R Invoke(Args... args) = 0;
        /// One id per callee class; equality is only asked of equal ids.
        virtual CalleeTypeId GetTypeId() const = 0;
        /// True when both callees reach the same target.
        virtual bool Equals(CalleeBase const& other) const = 0;
    };

    /// Supplies cloning, the type id and a typed equality to a callee kind
    /// `TDerived`, which provides `bool IsEqual(TDerived const&) const`.
    template <typename TDerived>
    class CalleeT : public CalleeBase
    {
    public:
        void CloneInto(Delegate& target) const override
        {
            target.template EmplaceCallee<TDerived>(static_cast<TDerived const&>(*this));
        }

        CalleeTypeId GetTypeId() const override { return DelegateDetail::GetCalleeTypeId<TDerived>(); }

        bool Equals(CalleeBase const& other) const override
        {
            if (other.GetTypeId() != GetTypeId())
            {
                return false;
            }
            return static_cast<TDerived const*>(this)->IsEqual(static_cast<TDerived const&>(other));
        }
    };

    /// A free function.
    class Global : public CalleeT<Global>
    {
    public:
        typedef R (*Function)(Args...);

        explicit Global(Function function) : m_function(function) {}

        R Invoke(Args... args) override { return m_function(std::forward<Args>(args)...); }
        bool IsEqual(Global const& other) const { return m_function == other.m_function; }

    private:
        Function m_function;
    };

    /// An object and one of its member functions (virtual ones dispatch on the
    /// object). The object is not owned: whoever binds it keeps it alive while
    /// the delegate may be called. `TMethod` is the const form for const
    /// member functions.
    template <typename T, typename TMethod = R (T::*)(Args...)>
    class Callee : public CalleeT<Callee<T, TMethod>>
    {
    public:
        Callee(T* object, TMethod method) : m_object(object), m_method(method) {}

        R Invoke(Args... args) override { return (m_object->*m_method)(std::forward<Args>(args)...); }

        bool IsEqual(Callee const& other) const
        {
            return m_object == other.m_object && m_method == other.m_method;
        }

    private:
        T* m_object;
        TMethod m_method;
    };

    /// A functor (for example a lambda) held by value. Stateless functors of
    /// one type are always equal, functors with their own operator== compare
    /// with it, and others compare equal only to copies of the same binding.
    template <typename T>
    class CopyCallee : public CalleeT<CopyCallee<T>>
    {
    public:
        explicit CopyCallee(T const& functor)
            : m_functor(functor), m_identity(DelegateDetail::NextBindingIdentity())
        {
        }
        explicit CopyCallee(T&& functor)
            : m_functor(std::move(functor)), m_identity(DelegateDetail::NextBindingIdentity())
        {
        }

        R Invoke(Args... args) override
        {
            // A functor's result is dropped when the delegate returns nothing.
            if constexpr (std::is_void_v<R>)
            {
                m_functor(std::forward<Args>(args)...);
            }
            else
            {
                return m_functor(std::forward<Args>(args)...);
            }
        }

        bool IsEqual(CopyCallee const& other) const
        {
            return DelegateDetail::BoundCopiesEqual(m_functor, m_identity, other.m_functor, other.m_identity);
        }

    private:
        T m_functor;
        u64 m_identity;
    };

    /// An object held by value and one of its member functions, called on the
    /// delegate's own copy. Equal when the member function is the same and
    /// the objects are equal (stateless objects always are; see CopyCallee).
    template <typename T, typename TMethod = R (T::*)(Args...)>
    class CopyMemberCallee : public CalleeT<CopyMemberCallee<T, TMethod>>
    {
    public:
        CopyMemberCallee(T const& object, TMethod method)
            : m_object(object), m_method(method), m_identity(DelegateDetail::NextBindingIdentity())
        {
        }

        R Invoke(Args... args) override { return (m_object.*m_method)(std::forward<Args>(args)...); }

        bool IsEqual(CopyMemberCallee const& other) const
        {
            return m_method == other.m_method &&
                   DelegateDetail::BoundCopiesEqual(m_object, m_identity, other.m_object, other.m_identity);
        }

    private:
        T m_object;
        TMethod m_method;
        u64 m_identity;
    };

    Delegate() = default;

    /// Binds a free function; a null function leaves the delegate empty.
    Delegate(R (*function)(Args...))
    {
        if (function != nullptr)
        {
            EmplaceCallee<Global>(function);
        }
    }

    /// Binds an object and a member function of it or of one of its bases;
    /// a null object or member function leaves the delegate empty.
    template <typename TObject, typename TClass>
        requires std::is_base_of_v<TClass, TObject>
    Delegate(TObject* object, R (TClass::*method)(Args...))
    {
        if (object != nullptr && method != nullptr)
        {
            EmplaceCallee<Callee<TClass>>(static_cast<TClass*>(object), method);
        }
    }

    /// Binds an object (which may be const) and a const member function.
    template <typename TObject, typename TClass>
        requires std::is_base_of_v<TClass, std::remove_const_t<TObject>>
    Delegate(TObject* object, R (TClass::*method)(Args...) const)
    {
        if (object != nullptr && method != nullptr)
        {
            EmplaceCallee<Callee<TClass const, R (TClass::*)(Args...) const>>(
                static_cast<TClass const*>(object), method);
        }
    }

    /// Binds a copy of a functor, such as a lambda.
    template <typename TFunctor>
        requires(!std::is_same_v<std::remove_cvref_t<TFunctor>, Delegate> &&
                 !std::is_pointer_v<std::remove_cvref_t<TFunctor>> &&
                 !std::is_function_v<std::remove_cvref_t<TFunctor>> &&
                 std::is_invocable_r_v<R, std::remove_cvref_t<TFunctor>&, Args...>)
    Delegate(TFunctor&& functor)
    {
        EmplaceCallee<CopyCallee<std::remove_cvref_t<TFunctor>>>(std::forward<TFunctor>(functor));
    }

    Delegate(Delegate const& other) { other.CloneCalleeInto(*this); }

    Delegate(Delegate&& other) noexcept { TakeFrom(other); }

    ~Delegate() { Reset(); }

    /// Releases this delegate's callee and clones the other's (an empty
    /// source leaves this delegate empty).
    Delegate& operator=(Delegate const& other)
    {
        if (this != &other)
        {
            Reset();
            other.CloneCalleeInto(*this);
        }
        return *this;
    }

    Delegate& operator=(Delegate&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }

    /// Calls the callee; an empty delegate does nothing and returns a
    /// value-initialised result.
    R operator()(Args... args) const
    {
        if (m_callee == nullptr)
        {
            if constexpr (std::is_void_v<R>)
            {
                return;
            }
            else
            {
                return R();
            }
        }
        return m_callee->Invoke(std::forward<Args>(args)...);
    }

    /// Same as the call operator.
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    bool IsEmpty() const { return m_callee == nullptr; }
    explicit operator bool() const { return m_callee != nullptr; }

    /// Releases the callee, leaving the delegate empty.
    void Reset()
    {
        if (m_callee == nullptr)
        {
            return;
        }
        CalleeBase* callee = m_callee;
        m_callee = nullptr;
        if (m_isHeap)
        {
            delete callee;
        }
        else
        {
            callee->~CalleeBase();
        }
        m_isHeap = false;
    }

    /// Releases the current callee and binds a new one of kind `TCallee`
    /// (derived from CalleeBase) built from the arguments.
    template <typename TCallee, typename... CtorArgs>
    void EmplaceCallee(CtorArgs&&... ctorArgs)
    {
        static_assert(std::is_base_of_v<CalleeBase, TCallee>, "a callee derives from CalleeBase");
        Reset();
        if constexpr (sizeof(TCallee) <= kInlineStorageSize && alignof(TCallee) <= alignof(std::max_align_t))
        {
            m_callee = ::new (static_cast<void*>(m_storage)) TCallee(std::forward<CtorArgs>(ctorArgs)...);
            m_isHeap = false;
        }
        else
        {
            m_callee = new TCallee(std::forward<CtorArgs>(ctorArgs)...);
            m_isHeap = true;
        }
    }

    /// The bound callee, or null when empty.
    CalleeBase const* GetCallee() const { return m_callee; }

    /// True when the callee lives on the heap rather than in the delegate.
    bool IsHeapStored() const { return m_isHeap; }

    /// Equal when both hold the same callee object (or are both empty), or
    /// callees of the same kind whose own equality says equal.
    bool operator==(Delegate const& other) const
    {
        if (m_callee == other.m_callee)
        {
            return true;
        }
        if (m_callee == nullptr || other.m_callee == nullptr)
        {
            return false;
        }
        if (m_callee->GetTypeId() != other.m_callee->GetTypeId())
        {
            return false;
        }
        return m_callee->Equals(*other.m_callee);
    }

private:
    void CloneCalleeInto(Delegate& target) const
    {
        if (m_callee != nullptr)
        {
            m_callee->CloneInto(target);
        }
    }

    // Expects this delegate to be empty.
    void TakeFrom(Delegate& other)
    {
        if (other.m_callee == nullptr)
        {
            return;
        }
        if (other.m_isHeap)
        {
            m_callee = other.m_callee;
            m_isHeap = true;
            other.m_callee = nullptr;
            other.m_isHeap = false;
            return;
        }
        // An inline callee cannot change address by a byte copy; clone it.
        other.m_callee->CloneInto(*this);
        other.Reset();
    }

    // Mutable: calling a const delegate may change a functor's own state.
    alignas(std::max_align_t) mutable unsigned char m_storage[kInlineStorageSize];
    // Points into m_storage or to the heap; null when the delegate is empty.
    CalleeBase* m_callee = nullptr;
    bool m_isHeap = false;
};

/// The same delegate family spelled by arity.
template <typename R>
using Delegate0 = Delegate<R()>;
template <typename R, typename A>
using Delegate1 = Delegate<R(A)>;
template <typename R, typename A, typename B>
using Delegate2 = Delegate<R(A, B)>;
template <typename R, typename A, typename B, typename C>
using Delegate3 = Delegate<R(A, B, C)>;
template <typename R, typename A, typename B, typename C, typename D>
using Delegate4 = Delegate<R(A, B, C, D)>;
template <typename R, typename A, typename B, typename C, typename D, typename E>
using Delegate5 = Delegate<R(A, B, C, D, E)>;

/// A delegate bound to a free function, its signature taken from the function.
template <typename R, typename... Args>
Delegate<R(Args...)> MakeDelegate(R (*function)(Args...))
{
    return Delegate<R(Args...)>(function);
}

/// A delegate bound to an object and one of its member functions.
template <typename TObject, typename TClass, typename R, typename... Args>
    requires std::is_base_of_v<TClass, TObject>
Delegate<R(Args...)> MakeDelegate(TObject* object, R (TClass::*method)(Args...))
{
    return Delegate<R(Args...)>(object, method);
}

/// A delegate bound to an object and one of its const member functions.
template <typename TObject, typename TClass, typename R, typename... Args>
    requires std::is_base_of_v<TClass, std::remove_const_t<TObject>>
Delegate<R(Args...)> MakeDelegate(TObject* object, R (TClass::*method)(Args...) const)
{
    return Delegate<R(Args...)>(object, method);
}

/// A delegate holding its own copy of an object and calling one of the
/// object's member functions on that copy.
template <typename TClass, typename R, typename... Args>
Delegate<R(Args...)> MakeDelegateOnCopy(TClass const& object, R (TClass::*method)(Args...))
{
    Delegate<R(Args...)> result;
    if (method != nullptr)
    {
        result.template EmplaceCallee<typename Delegate<R(Args...)>::template CopyMemberCallee<TClass>>(object,
                                                                                                     method);
    }
    return result;
}

/// A delegate holding its own copy of an object and calling one of the
/// object's const member functions on that copy.
template <typename TClass, typename R, typename... Args>
Delegate<R(Args...)> MakeDelegateOnCopy(TClass const& object, R (TClass::*method)(Args...) const)
{
    Delegate<R(Args...)> result;
    if (method != nullptr)
    {
        typedef typename Delegate<R(Args...)>::template CopyMemberCallee<TClass, R (TClass::*)(Args...) const>
            CalleeType;
        result.template EmplaceCallee<CalleeType>(object, method);
    }
    return result;
}

} // namespace Vantle
