/*
 * Checks delegates that call a method of a reference-counted object without keeping it alive.
 * Counter returns a running total, so a result shows which calls reached the object, and its
 * destructor raises a number held by the test, which can still be read once the object is gone. A
 * SmartPtr owns the object; after it lets go, calls must return zero without touching freed
 * memory.
 */
#include "core/base/WeakDelegate.h"

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"

#include <gtest/gtest.h>

namespace WeakDelegateTestLocal
{

class Counter : public virtual Vantle::ReferenceCounter
{
public:
    explicit Counter(int* destroyed) : m_destroyed(destroyed) {}
    ~Counter() override { ++*m_destroyed; }

    int Add(int amount)
    {
        m_total += amount;
        return m_total;
    }

    int m_total = 0;

private:
    int* m_destroyed;
};

TEST(WeakDelegate, CallsWhileTheObjectLivesAndNothingAfterItDies)
{
    int destroyed = 0;
    Vantle::SmartPtr<Counter> counter(new Counter(&destroyed));
    Vantle::Delegate1<int, int> add = Vantle::MakeWeakDelegate(counter.Get(), &Counter::Add);
    Vantle::Delegate1<int, int> copy = add;

    EXPECT_EQ(add(3), 3);
    EXPECT_EQ(copy(4), 7);

    counter.Reset();
    ASSERT_EQ(destroyed, 1);
    // The total stands at 7, so calls that still reached the object would give 12 and 17; a dead
    // target gives zero instead.
    EXPECT_EQ(add(5), 0);
    EXPECT_EQ(copy(5), 0);
}

TEST(WeakDelegate, TheDelegateDoesNotKeepItsObjectAlive)
{
    int destroyed = 0;
    Vantle::Delegate1<int, int> add;
    {
        Vantle::SmartPtr<Counter> counter(new Counter(&destroyed));
        add = Vantle::MakeWeakDelegate(counter.Get(), &Counter::Add);
    }
    EXPECT_EQ(destroyed, 1);
    // The binding outlasts the object, so IsEmpty cannot tell whether a call will do anything.
    EXPECT_FALSE(add.IsEmpty());
    EXPECT_EQ(add(1), 0);
}

TEST(WeakDelegate, EqualForTheSameObjectAndMethodOnly)
{
    int destroyed = 0;
    Vantle::SmartPtr<Counter> first(new Counter(&destroyed));
    Vantle::SmartPtr<Counter> second(new Counter(&destroyed));

    EXPECT_TRUE(Vantle::MakeWeakDelegate(first.Get(), &Counter::Add) ==
                Vantle::MakeWeakDelegate(first.Get(), &Counter::Add));
    EXPECT_FALSE(Vantle::MakeWeakDelegate(first.Get(), &Counter::Add) ==
                 Vantle::MakeWeakDelegate(second.Get(), &Counter::Add));
    // A weak binding is a different kind of callee from a plain member binding.
    EXPECT_FALSE(Vantle::MakeWeakDelegate(first.Get(), &Counter::Add) ==
                 Vantle::MakeDelegate(first.Get(), &Counter::Add));
}

} // namespace WeakDelegateTestLocal
