/*
 * Checks how a triggered event travels to the listeners registered under its name. Fire builds an
 * event with one value and triggers it; the manager singleton then calls the matching delegates,
 * and Listener objects write what they heard into the fixture's log. The fixture destroys the
 * singleton around each test, so registrations don't leak from one to the next. Several tests
 * change the registrations from inside a listener, fixing which changes the running pass sees and
 * which only a later pass does.
 */
#include "core/base/Delegate.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EventManagerTestLocal
{

/// Records what it hears into a shared log, tagged with its own name.
class Listener
{
public:
    // The log is held by reference and must outlive the listener.
    Listener(const char* tag, std::vector<std::string>& log) : m_tag(tag), m_log(log) {}

    void OnEvent(Vantle::Event const& event)
    {
        // An entry reads tag:event:value, so an event fired without a value ends in a colon, as in
        // "kept:OnMainMenu:".
        m_log.push_back(m_tag + ":" + event.GetName() + ":" + event.AsString("value")._GetPtr());
    }

    // Each call makes a new delegate that compares equal to earlier ones for the same object,
    // which is how RemoveListener can find a registration. It is bound to this object's address,
    // so no event of that name may fire once the listener is gone.
    Vantle::EventManager::ListenerDelegate Delegate() { return Vantle::MakeDelegate(this, &Listener::OnEvent); }

private:
    std::string m_tag;
    std::vector<std::string>& m_log;
};

class EventManagerTest : public ::testing::Test
{
protected:
    // Also done before the test, in case other code in the process has already registered
    // listeners. The next GetInstance call creates a fresh manager.
    void SetUp() override { Vantle::EventManager::Destroy(); }
    void TearDown() override { Vantle::EventManager::Destroy(); }

    static Vantle::EventManager* Manager() { return Vantle::EventManager::GetInstance(); }

    static void Fire(const char* name, const char* value = "")
    {
        Vantle::Event event(name);
        event.SetValue("value", value);
        event.Trigger();
    }

    std::vector<std::string> m_log;
};


TEST_F(EventManagerTest, TriggerCallsTheListenersOfThatNameInOrderWithTheEvent)
{
    Listener first("first", m_log);
    Listener second("second", m_log);
    Listener other("other", m_log);
    Manager()->AddListener("levelStart", first.Delegate());
    Manager()->AddListener("levelStart", second.Delegate());
    // Adding an equal delegate twice isn't merged: "first" is called in the first and third
    // positions.
    Manager()->AddListener("levelStart", first.Delegate());
    Manager()->AddListener("itemSpawned", other.Delegate());

    Fire("levelStart", "v1");
    // Triggering a name without listeners is allowed and logs nothing.
    Fire("nobodyListens");

    const std::vector<std::string> expected = {"first:levelStart:v1", "second:levelStart:v1", "first:levelStart:v1"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(EventManagerTest, RemoveListenerRemovesEveryEqualListenerOnly)
{
    Listener kept("kept", m_log);
    Listener removed("removed", m_log);
    Manager()->AddListener("OnMainMenu", removed.Delegate());
    Manager()->AddListener("OnMainMenu", kept.Delegate());
    Manager()->AddListener("OnMainMenu", removed.Delegate());

    // One call removes both registrations of "removed" and leaves "kept" between them untouched.
    // The call after it shows that an unknown name is ignored.
    Manager()->RemoveListener("OnMainMenu", removed.Delegate());
    Manager()->RemoveListener("neverAdded", removed.Delegate());
    Fire("OnMainMenu");

    const std::vector<std::string> expected = {"kept:OnMainMenu:"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(EventManagerTest, ListenerRemovingItselfIsNotCalledByTheNextTrigger)
{
    class SelfRemover
    {
    public:
        int m_calls = 0;
        void OnEvent(Vantle::Event const&)
        {
            ++m_calls;
            // Removes the entry that is being called right now. The pass must still reach the
            // listener behind it, so "after" logs both e:1 and e:2.
            Vantle::EventManager::GetInstance()->RemoveListener("e", Vantle::MakeDelegate(this, &SelfRemover::OnEvent));
        }
    };
    SelfRemover remover;
    Listener after("after", m_log);
    Manager()->AddListener("e", Vantle::MakeDelegate(&remover, &SelfRemover::OnEvent));
    Manager()->AddListener("e", after.Delegate());

    Fire("e", "1");
    Fire("e", "2");

    EXPECT_EQ(1, remover.m_calls);
    const std::vector<std::string> expected = {"after:e:1", "after:e:2"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(EventManagerTest, ListenerAddedDuringATriggerIsCalledFromTheNextOne)
{
    class Adder
    {
    public:
        explicit Adder(Listener& added) : m_added(added) {}
        void OnEvent(Vantle::Event const&)
        {
            // Limits the registration to the first trigger, so the log can't fill with extra
            // copies.
            if (m_done)
                return;
            m_done = true;
            Vantle::EventManager::GetInstance()->AddListener("e", m_added.Delegate());
        }

    private:
        Listener& m_added;
        bool m_done = false;
    };
    Listener added("added", m_log);
    Adder adder(added);
    Manager()->AddListener("e", Vantle::MakeDelegate(&adder, &Adder::OnEvent));

    Fire("e", "1");
    // The listener was registered while the first pass was running, so that pass must not reach
    // it.
    EXPECT_TRUE(m_log.empty());
    Fire("e", "2");

    const std::vector<std::string> expected = {"added:e:2"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(EventManagerTest, NestedTriggerOfTheSameEventCallsListenersAddedDuringTheOuterPass)
{
    class Nester
    {
    public:
        explicit Nester(Listener& added) : m_added(added) {}
        void OnEvent(Vantle::Event const&)
        {
            // The inner trigger calls this listener again; without the depth check it would
            // recurse without end.
            if (m_depth > 0)
                return;
            ++m_depth;
            Vantle::EventManager::GetInstance()->AddListener("e", m_added.Delegate());
            Vantle::Event inner("e");
            inner.SetValue("value", "inner");
            // This pass starts after the registration and therefore includes the new listener,
            // while the outer pass began earlier and leaves it out. The log thus holds "inner" but
            // no "outer".
            inner.Trigger();
            --m_depth;
        }

    private:
        Listener& m_added;
        int m_depth = 0;
    };
    Listener added("added", m_log);
    Nester nester(added);
    Manager()->AddListener("e", Vantle::MakeDelegate(&nester, &Nester::OnEvent));

    Fire("e", "outer");

    const std::vector<std::string> expected = {"added:e:inner"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(EventManagerTest, DestroyThenGetInstanceGivesAManagerWithoutListeners)
{
    Listener listener("l", m_log);
    Manager()->AddListener("e", listener.Delegate());
    Vantle::EventManager::Destroy();

    // Triggering after Destroy is valid: it reaches a new manager that knows none of the old
    // listeners.
    Fire("e");
    EXPECT_TRUE(m_log.empty());
}

} // namespace EventManagerTestLocal
