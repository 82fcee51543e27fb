/*
 * Checks what a listener list does when it is changed while it is calling its listeners. An added
 * listener waits for a nested or later pass, and a removed one is not called again, though its
 * entry counts towards the size until the outermost pass ends. Listeners log their name and the
 * pass number, so "A1 A2 " means that A was called in pass 1 and then in pass 2. Most tests end by
 * checking that no pass is open and no change is pending.
 */
#include "core/base/EventListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EventListenerListTestLocal
{

using Vantle::Delegate1;
using Vantle::EventListenerList;
using Vantle::MakeDelegate;

// Each listener logs its name and the pass argument, then runs its action,
// which may change the list it is called from.
class EventListenerListTest : public ::testing::Test
{
protected:
    struct Listener
    {
        std::string* m_log = nullptr;
        char m_name = '?';
        std::function<void(int)> m_action;

        void OnEvent(int pass)
        {
            *m_log += m_name;
            *m_log += std::to_string(pass) + " ";
            // The call is logged before the action runs, so whatever a nested pass logs comes
            // after this entry.
            if (m_action)
            {
                m_action(pass);
            }
        }

        // The delegate holds this object's address, so a listener must not move while it is
        // listed. Two calls give equal delegates, which is how Remove finds the entry without the
        // one that was added.
        Delegate1<void, int> AsDelegate() { return MakeDelegate(this, &Listener::OnEvent); }
    };

    Listener& Make(char name)
    {
        // Each listener has its own allocation, so its address holds when the vector grows.
        m_listeners.push_back(std::make_unique<Listener>());
        Listener& listener = *m_listeners.back();
        listener.m_log = &m_log;
        listener.m_name = name;
        return listener;
    }

    Listener& MakeAdded(char name)
    {
        Listener& listener = Make(name);
        m_list.Add(listener.AsDelegate());
        return listener;
    }

    void ExpectSettled(std::size_t size)
    {
        EXPECT_EQ(m_list.GetSize(), size);
        EXPECT_EQ(m_list.GetDispatchDepth(), 0);
        EXPECT_EQ(m_list.GetPendingCount(), 0);
    }

    EventListenerList<int> m_list;
    std::string m_log;
    std::vector<std::unique_ptr<Listener>> m_listeners;
};

TEST_F(EventListenerListTest, DispatchCallsListenersInOrderWithArgument)
{
    MakeAdded('A');
    MakeAdded('B');
    MakeAdded('C');
    m_list.Dispatch(7);
    EXPECT_EQ(m_log, "A7 B7 C7 ");
    ExpectSettled(3);
}

TEST_F(EventListenerListTest, ListenerAddedDuringPassWaitsForNestedOrNextPass)
{
    Listener& b = Make('B');
    Listener& a = MakeAdded('A');
    a.m_action = [&](int pass) {
        // The check on the pass number keeps the nested pass from adding B again and recursing
        // without end.
        if (pass == 1)
        {
            m_list.Add(b.AsDelegate());
            EXPECT_EQ(m_list.GetPendingCount(), 1);
            // This pass starts after B was added and so calls it, while the outer pass still
            // leaves it out: the log has B2 but no B1.
            m_list.Dispatch(2);
        }
    };
    m_list.Dispatch(1);
    EXPECT_EQ(m_log, "A1 A2 B2 ");
    ExpectSettled(2);

    m_log.clear();
    m_list.Dispatch(3);
    EXPECT_EQ(m_log, "A3 B3 ");
}

TEST_F(EventListenerListTest, ListenerRemovedDuringPassIsNeverCalledAgain)
{
    Listener& a = MakeAdded('A');
    Listener& b = MakeAdded('B');
    MakeAdded('C');
    a.m_action = [&](int pass) {
        if (pass == 1)
        {
            m_list.Remove(b.AsDelegate());
            // B is already barred from being called, but its entry stays until the passes are
            // over, so the size is still 3.
            EXPECT_EQ(m_list.GetSize(), 3u);
            m_list.Dispatch(2);
        }
    };
    m_list.Dispatch(1);
    // The nested pass runs to its end inside A's call, so C2 comes before C1.
    EXPECT_EQ(m_log, "A1 A2 C2 C1 ");
    ExpectSettled(2);

    m_log.clear();
    m_list.Dispatch(3);
    EXPECT_EQ(m_log, "A3 C3 ");
}

TEST_F(EventListenerListTest, ListenerRemovingItselfIsErasedAfterThePass)
{
    Listener& a = MakeAdded('A');
    MakeAdded('B');
    a.m_action = [&](int) { m_list.Remove(a.AsDelegate()); };
    m_list.Dispatch(1);
    EXPECT_EQ(m_log, "A1 B1 ");
    ExpectSettled(1);

    m_log.clear();
    m_list.Dispatch(2);
    EXPECT_EQ(m_log, "B2 ");
}

TEST_F(EventListenerListTest, RemoveErasesEveryEqualEntryInsideOrOutsideAPass)
{
    for (bool const duringPass : {false, true})
    {
        // A fresh list for each round keeps the entries of one round out of the next.
        EventListenerList<int> list;
        Listener& twice = Make('T');
        Listener& other = Make('O');
        list.Add(twice.AsDelegate());
        list.Add(other.AsDelegate());
        list.Add(twice.AsDelegate());
        if (duringPass)
        {
            list.BeginDispatch();
            list.Remove(twice.AsDelegate());
            // Pending changes are counted by entry, not by call: one Remove marks both entries of
            // T, which gives 2, and all 3 entries stay until EndDispatch.
            EXPECT_EQ(list.GetPendingCount(), 2);
            EXPECT_EQ(list.GetSize(), 3u);
            list.EndDispatch();
        }
        else
        {
            list.Remove(twice.AsDelegate());
        }
        EXPECT_EQ(list.GetSize(), 1u) << duringPass;
        EXPECT_EQ(list.GetPendingCount(), 0) << duringPass;
        m_log.clear();
        list.Dispatch(1);
        EXPECT_EQ(m_log, "O1 ") << duringPass;
    }
}

TEST_F(EventListenerListTest, NestedPassesSettleChangesFromEveryDepth)
{
    // A (outer pass): adds D, removes C, then runs a nested pass.
    // B (nested pass): adds E, removes D.
    Listener& a = MakeAdded('A');
    Listener& b = MakeAdded('B');
    Listener& c = MakeAdded('C');
    Listener& d = Make('D');
    Listener& e = Make('E');
    a.m_action = [&](int pass) {
        if (pass != 1)
        {
            return;
        }
        m_list.Add(d.AsDelegate());
        m_list.Remove(c.AsDelegate());
        m_list.Dispatch(2);
        // Back in the outer pass: E was added by the nested one and waits.
        EXPECT_EQ(m_list.GetDispatchDepth(), 1);
        EXPECT_EQ(m_list.GetSize(), 5u);
        // One change is pending for each of C, D and E. D counts once although it was both added
        // and removed, and all five entries are still in the list.
        EXPECT_EQ(m_list.GetPendingCount(), 3);
    };
    b.m_action = [&](int pass) {
        if (pass != 2)
        {
            return;
        }
        m_list.Add(e.AsDelegate());
        m_list.Remove(d.AsDelegate());
    };
    m_list.Dispatch(1);
    // D was removed by B before the nested pass reached it.
    EXPECT_EQ(m_log, "A1 A2 B2 B1 ");
    // A, B and E remain; C and D are erased when the outer pass ends.
    ExpectSettled(3);

    m_log.clear();
    m_list.Dispatch(3);
    EXPECT_EQ(m_log, "A3 B3 E3 ");
}

TEST_F(EventListenerListTest, ListenerRemovedAndAddedAgainInOnePassIsCalledOnceLater)
{
    Listener& a = MakeAdded('A');
    Listener& b = MakeAdded('B');
    a.m_action = [&](int pass) {
        if (pass == 1)
        {
            m_list.Remove(b.AsDelegate());
            // The removal kills the old entry and the add makes a new one that waits, so B misses
            // pass 1 and is called just once in pass 2.
            m_list.Add(b.AsDelegate());
        }
    };
    m_list.Dispatch(1);
    EXPECT_EQ(m_log, "A1 ");
    ExpectSettled(2);

    m_log.clear();
    m_list.Dispatch(2);
    EXPECT_EQ(m_log, "A2 B2 ");
}

TEST_F(EventListenerListTest, ClearDuringPassStopsLaterListenersAndEmptiesTheList)
{
    Listener& a = MakeAdded('A');
    MakeAdded('B');
    // Clearing inside a pass must also stop B, which this pass has not reached yet.
    a.m_action = [&](int) { m_list.Clear(); };
    m_list.Dispatch(1);
    EXPECT_EQ(m_log, "A1 ");
    ExpectSettled(0);

    MakeAdded('C');
    m_list.Clear();
    ExpectSettled(0);
}

TEST_F(EventListenerListTest, OwnerDrivenPassSettlesAddsAtItsEnd)
{
    MakeAdded('A');
    Listener& b = Make('B');
    m_list.BeginDispatch();
    // The pass is open from BeginDispatch on, so B has to wait even though it is added before any
    // listener is called.
    m_list.Add(b.AsDelegate());
    m_list.CallListeners(1);
    EXPECT_EQ(m_log, "A1 ");
    m_list.EndDispatch();
    ExpectSettled(2);

    // An unmatched end changes nothing.
    m_list.EndDispatch();
    ExpectSettled(2);
}

TEST(EventListenerListSignatureTest, ListsOfOtherSignaturesDispatch)
{
    struct Event
    {
        int m_value;
    };
    int total = 0;
    EventListenerList<Event const&> events;
    events.Add(Delegate1<void, Event const&>([&total](Event const& event) { total += event.m_value; }));
    events.Dispatch(Event{5});
    EXPECT_EQ(total, 5);

    // The first handler returns true and the second still runs, so a return value does not stop
    // the pass; touched goes from 0 to 2.
    EventListenerList<bool(int*)> handlers;
    handlers.Add(Delegate1<bool, int*>([](int* value) { return ++*value > 0; }));
    handlers.Add(Delegate1<bool, int*>([](int* value) { return ++*value > 0; }));
    int touched = 0;
    handlers.Dispatch(&touched);
    EXPECT_EQ(touched, 2);

    EventListenerList<> signals;
    int fired = 0;
    signals.Add(Vantle::Delegate0<void>([&fired]() { ++fired; }));
    signals.Dispatch();
    EXPECT_EQ(fired, 1);
}

} // namespace EventListenerListTestLocal
