/*
 * Checks delegates bound to free functions, members, lambdas and functors: how they call, when
 * they are empty, when they are equal and who owns the callee. Most callees share the signature
 * int(int), so that different kinds can sit in one table and run through one loop. Functors that
 * count their live copies turn copying, assigning, moving and clearing into numbers that can be
 * checked. A callee kind defined in the test itself shows that new kinds can be bound as well.
 */
#include "core/base/Delegate.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

namespace DelegateTestLocal
{

using Vantle::Delegate;
using Vantle::Delegate0;
using Vantle::Delegate1;
using Vantle::Delegate2;
using Vantle::Delegate3;
using Vantle::MakeDelegate;
using Vantle::MakeDelegateOnCopy;

// The numbered names must be aliases of the signature form, not separate types; a mismatch stops
// the build.
static_assert(std::is_same_v<Delegate0<int>, Delegate<int()>>);
static_assert(std::is_same_v<Delegate1<void, int>, Delegate<void(int)>>);
static_assert(std::is_same_v<Delegate2<bool, int, float>, Delegate<bool(int, float)>>);
static_assert(std::is_same_v<Delegate3<void, int, int, int>, Delegate<void(int, int, int)>>);

int Twice(int value)
{
    return value * 2;
}

int Thrice(int value)
{
    return value * 3;
}

class Base
{
public:
    explicit Base(int bias) : m_bias(bias) {}
    virtual ~Base() = default;

    int Add(int value) { return value + m_bias; }
    int Sub(int value) { return value - m_bias; }
    int Peek(int value) const { return value * 10 + m_bias; }
    // The offsets 1000 and 2000 tell which override ran: 4 gives 1004 from Base and 2004 from
    // Derived.
    virtual int Name(int value) { return value + 1000; }

protected:
    int m_bias;
};

class Derived : public Base
{
public:
    explicit Derived(int bias) : Base(bias) {}
    int Name(int value) override { return value + 2000; }
};

// Counts live copies so tests can see every clone released exactly once.
struct LiveCount
{
    int m_live = 0;
};

// The payload size decides where the delegate keeps the functor: the tests expect 4 bytes to stay
// inline and 64 to go to the heap.
template <std::size_t PayloadBytes>
struct CountedFunctor
{
    explicit CountedFunctor(LiveCount* count) : m_count(count) { ++m_count->m_live; }
    // Declaring this copy constructor suppresses the implicit move constructor, so a moved functor
    // is copied and counted too, and each destructor call still balances one construction.
    CountedFunctor(CountedFunctor const& other) : m_count(other.m_count), m_payload(other.m_payload)
    {
        ++m_count->m_live;
    }
    // With assignment deleted, a delegate cannot assign one stored functor over another; it has to
    // construct a new copy.
    CountedFunctor& operator=(CountedFunctor const&) = delete;
    ~CountedFunctor() { --m_count->m_live; }

    int operator()(int value) const { return value + static_cast<int>(m_payload.size()); }

    LiveCount* m_count;
    std::array<unsigned char, PayloadBytes> m_payload{};
};

struct ComparableFunctor
{
    int m_key;
    int operator()(int value) const { return value + m_key; }
    // Comparing keys lets two separately bound functors be equal, which capturing lambdas cannot
    // be.
    bool operator==(ComparableFunctor const& other) const { return m_key == other.m_key; }
};

// This type has no state and no operator==, so delegates on copies of it are told apart by the
// bound method alone.
struct StatelessPicker
{
    int Pick(int value) { return value + 1; }
    int Other(int value) { return value + 2; }
};

struct StatefulPicker
{
    int m_state;
    int Pick(int value) const { return value + m_state; }
    bool operator==(StatefulPicker const& other) const { return m_state == other.m_state; }
};

TEST(DelegateTest, ReturnValuePassesThroughEveryCalleeKind)
{
    Derived object(5);
    Base& asBase = object;
    Base const& asConst = object;
    int offset = 7; // not const, so the lambda really holds it

    struct Case
    {
        char const* m_name;
        Delegate1<int, int> m_delegate;
        int m_expected;
    };
    // Each call passes 4. With a bias of 5, Add gives 4 + 5 = 9, Peek gives 4 * 10 + 5 = 45 and
    // Sub gives 4 - 5 = -1. The lambda adds 7 for 11, and the held object adds its state 3 for 7.
    Case const cases[] = {
        {"free function", MakeDelegate(&Twice), 8},
        {"member function", MakeDelegate(&asBase, &Base::Add), 9},
        {"const member function", MakeDelegate(&asConst, &Base::Peek), 45},
        {"virtual member through base", MakeDelegate(&asBase, &Base::Name), 2004},
        {"base member on derived object", MakeDelegate(&object, &Base::Sub), -1},
        {"lambda", Delegate1<int, int>([offset](int value) { return value + offset; }), 11},
        {"object held by value", MakeDelegateOnCopy(StatefulPicker{3}, &StatefulPicker::Pick), 7},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.m_delegate(4), c.m_expected) << c.m_name;
        EXPECT_EQ(c.m_delegate.Invoke(4), c.m_expected) << c.m_name;
    }
}

TEST(DelegateTest, ArgumentsPassByReferenceAndByMove)
{
    Delegate1<void, int&> increment([](int& value) { ++value; });
    int counter = 1;
    increment(counter);
    EXPECT_EQ(counter, 2);

    // A unique_ptr cannot be copied, so this compiles only if the argument is moved the whole way
    // to the callee.
    Delegate1<int, std::unique_ptr<int>> consume([](std::unique_ptr<int> owned) { return *owned; });
    EXPECT_EQ(consume(std::make_unique<int>(42)), 42);

    Delegate2<std::string, std::string const&, int> join(
        [](std::string const& text, int count) { return text + std::to_string(count); });
    EXPECT_EQ(join("x", 3), "x3");

    int seen = 0;
    // The lambda returns an int but the delegate returns void, so the result must be dropped
    // quietly.
    Delegate1<void, int> dropsResult([&seen](int value) { return seen = value; });
    dropsResult(9);
    EXPECT_EQ(seen, 9);
}

TEST(DelegateTest, EmptyDelegateDoesNothingAndReturnsDefault)
{
    Base* noObject = nullptr;
    Base object(1);
    int (*noFunction)(int) = nullptr;
    // A null function, a null object or a null method each leave the delegate as empty as a
    // default one, so a call returns 0 and nothing null is followed.
    Delegate1<int, int> const empties[] = {
        Delegate1<int, int>(),
        Delegate1<int, int>(noFunction),
        MakeDelegate(noObject, &Base::Add),
        MakeDelegate(&object, static_cast<int (Base::*)(int)>(nullptr)),
    };
    for (Delegate1<int, int> const& empty : empties)
    {
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_FALSE(static_cast<bool>(empty));
        EXPECT_EQ(empty(5), 0);
    }

    Delegate0<std::string> noText;
    EXPECT_EQ(noText(), "");
    Delegate1<void, int&> noEffect;
    int untouched = 3;
    noEffect(untouched);
    EXPECT_EQ(untouched, 3);
}

TEST(DelegateTest, EqualityFollowsTheBoundTarget)
{
    // Both objects have the same bias, so the "other object" case shows that the address counts,
    // not the contents.
    Base first(1);
    Base second(1);
    int offset = 1; // not const, so the lambda really holds it
    auto lambda = [offset](int value) { return value + offset; };
    auto stateless = [](int value) { return value; };
    // A copy of one binding must equal its source, although two separate bindings of the same
    // capturing lambda must not: a lambda has no operator== by which to compare its captures.
    Delegate1<int, int> const boundLambda(lambda);
    Delegate1<int, int> const copiedLambda = boundLambda;

    struct Case
    {
        char const* m_name;
        Delegate1<int, int> m_left;
        Delegate1<int, int> m_right;
        bool m_equal;
    };
    Case const cases[] = {
        {"same object and method", MakeDelegate(&first, &Base::Add), MakeDelegate(&first, &Base::Add), true},
        {"other object", MakeDelegate(&first, &Base::Add), MakeDelegate(&second, &Base::Add), false},
        {"other method", MakeDelegate(&first, &Base::Add), MakeDelegate(&first, &Base::Sub), false},
        {"same free function", MakeDelegate(&Twice), MakeDelegate(&Twice), true},
        {"other free function", MakeDelegate(&Twice), MakeDelegate(&Thrice), false},
        {"member against free function", MakeDelegate(&first, &Base::Add), MakeDelegate(&Twice), false},
        {"both empty", Delegate1<int, int>(), Delegate1<int, int>(), true},
        {"empty against bound", Delegate1<int, int>(), MakeDelegate(&Twice), false},
        {"copies of one lambda binding", boundLambda, copiedLambda, true},
        {"separate bindings of one capturing lambda", Delegate1<int, int>(lambda), Delegate1<int, int>(lambda),
         false},
        {"separate bindings of one stateless lambda", Delegate1<int, int>(stateless),
         Delegate1<int, int>(stateless), true},
        {"functor with equal operator==", Delegate1<int, int>(ComparableFunctor{4}),
         Delegate1<int, int>(ComparableFunctor{4}), true},
        {"functor with unequal operator==", Delegate1<int, int>(ComparableFunctor{4}),
         Delegate1<int, int>(ComparableFunctor{5}), false},
        {"stateless copy, same method", MakeDelegateOnCopy(StatelessPicker{}, &StatelessPicker::Pick),
         MakeDelegateOnCopy(StatelessPicker{}, &StatelessPicker::Pick), true},
        {"stateless copy, other method", MakeDelegateOnCopy(StatelessPicker{}, &StatelessPicker::Pick),
         MakeDelegateOnCopy(StatelessPicker{}, &StatelessPicker::Other), false},
        {"stateful copy, equal state", MakeDelegateOnCopy(StatefulPicker{2}, &StatefulPicker::Pick),
         MakeDelegateOnCopy(StatefulPicker{2}, &StatefulPicker::Pick), true},
        {"stateful copy, other state", MakeDelegateOnCopy(StatefulPicker{2}, &StatefulPicker::Pick),
         MakeDelegateOnCopy(StatefulPicker{3}, &StatefulPicker::Pick), false},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.m_left == c.m_right, c.m_equal) << c.m_name;
        // The sides are swapped as well, since equality between different callee kinds must not
        // depend on which one is asked.
        EXPECT_EQ(c.m_right == c.m_left, c.m_equal) << c.m_name;
    }
}

// Follows the live count through each ownership step: 1 after binding, 3 after a copy and an
// assignment, 2 once the original is gone, still 2 after self-assignment and a move, 1 after
// clearing, and 0 at the end of the scope.
template <typename TFunctor>
void CheckCopiesOwnTheirCallee(bool expectHeap)
{
    LiveCount count;
    {
        // The temporary functor is counted too, but it dies with this statement, which leaves just
        // the delegate's own copy.
        auto original = std::make_unique<Delegate1<int, int>>(TFunctor(&count));
        EXPECT_EQ(original->IsHeapStored(), expectHeap);
        // The result is 1 plus the payload size, so 5 for the inline functor and 65 for the heap
        // one.
        int const expected = (*original)(1);
        EXPECT_EQ(count.m_live, 1);

        Delegate1<int, int> copy(*original);
        // It starts with a callee of another kind, so the assignment below has to replace the kind
        // as well as the value.
        Delegate1<int, int> assigned = MakeDelegate(&Twice);
        assigned = *original;
        EXPECT_EQ(count.m_live, 3);
        EXPECT_EQ(copy.IsHeapStored(), expectHeap);
        EXPECT_TRUE(copy == *original);

        original.reset();
        EXPECT_EQ(count.m_live, 2);
        EXPECT_EQ(copy(1), expected);
        EXPECT_EQ(assigned(1), expected);

        // Assigning to itself must keep the callee; releasing it before cloning would leave
        // nothing to clone.
        Delegate1<int, int>& self = assigned;
        assigned = self;
        EXPECT_EQ(assigned(1), expected);
        EXPECT_EQ(count.m_live, 2);

        Delegate1<int, int> moved(std::move(copy));
        // Reading the moved-from delegate is intended: it must be empty, having handed over its
        // callee without changing the count.
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(moved(1), expected);
        EXPECT_EQ(count.m_live, 2);

        assigned = Delegate1<int, int>();
        EXPECT_TRUE(assigned.IsEmpty());
        EXPECT_EQ(count.m_live, 1);
    }
    EXPECT_EQ(count.m_live, 0);
}

TEST(DelegateTest, CopiesOfInlineCalleeOwnTheirCallee)
{
    CheckCopiesOwnTheirCallee<CountedFunctor<4>>(false);
}

TEST(DelegateTest, CopiesOfHeapCalleeOwnTheirCallee)
{
    CheckCopiesOwnTheirCallee<CountedFunctor<64>>(true);
}

TEST(DelegateTest, FunctorStateBelongsToEachCopy)
{
    // The lambda changes its own captured counter. The copy is taken after two calls, so it starts
    // from 2, and each delegate then reaches 3 by itself.
    Delegate0<int> counter([calls = 0]() mutable { return ++calls; });
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    Delegate0<int> copy = counter;
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 3);
}

// A callee kind defined outside the delegate, as a guarded binding would be.
class NamedCallee : public Delegate1<int, int>::CalleeT<NamedCallee>
{
public:
    NamedCallee(int name, int* calls) : m_name(name), m_calls(calls) {}
    int Invoke(int value) override
    {
        // Clones share this pointer, so a call made through a copied delegate is counted as well.
        ++*m_calls;
        return value + m_name;
    }
    // Only the name decides; the call counter takes no part in equality.
    bool IsEqual(NamedCallee const& other) const { return m_name == other.m_name; }

private:
    int m_name;
    int* m_calls;
};

TEST(DelegateTest, NewCalleeKindBindsThroughEmplace)
{
    int calls = 0;
    Delegate1<int, int> first;
    first.EmplaceCallee<NamedCallee>(100, &calls);
    Delegate1<int, int> second;
    second.EmplaceCallee<NamedCallee>(100, &calls);
    Delegate1<int, int> other;
    other.EmplaceCallee<NamedCallee>(200, &calls);

    Delegate1<int, int> copy = first;
    EXPECT_EQ(copy(1), 101);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    // IsEqual accepts only a NamedCallee, so a callee of another kind has to be found unequal
    // without it.
    EXPECT_FALSE(first == MakeDelegate(&Twice));
}

} // namespace DelegateTestLocal
