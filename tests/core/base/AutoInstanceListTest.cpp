/*
 * Checks that a walk over the list shared by a type calls its committed objects, newest first, and
 * passes over destroyed or unregistered ones. Each object appends its letter to a string, which
 * therefore records both who was called and in what order. The objects leave the shared list
 * before their test ends, so the next one starts empty.
 */
#include "core/base/AutoInstanceList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AutoInstanceListTestLocal
{

/// A registration kind used only here, so the shared list starts empty.
class Registration : public Vantle::AutoInstanceList<Registration>
{
public:
    Registration(std::string* log, char name) : m_log(log), m_name(name) {}

    void Register() override { *m_log += m_name; }

private:
    std::string* m_log;
    char m_name;
};

TEST(AutoInstanceListTest, WalkCallsTheLatestRegistrationFirst)
{
    std::string log;
    std::unique_ptr<Registration> first(new Registration(&log, 'a'));
    std::unique_ptr<Registration> second(new Registration(&log, 'b'));
    first->Commit();
    second->Commit();
    // Committing the same object twice must not list it twice: the result is "ba", not "bba".
    second->Commit();
    Vantle::AutoInstanceList<Registration>::Walk();
    EXPECT_EQ("ba", log);
    EXPECT_FALSE(Vantle::AutoInstanceList<Registration>::IsWalking());
}

TEST(AutoInstanceListTest, DestroyedOrUncommittedObjectsAreNotWalked)
{
    std::string log;
    std::unique_ptr<Registration> kept(new Registration(&log, 'k'));
    std::unique_ptr<Registration> gone(new Registration(&log, 'g'));
    Registration uncommitted(&log, 'u');
    kept->Commit();
    gone->Commit();
    gone.reset();
    Vantle::AutoInstanceList<Registration>::Walk();
    EXPECT_EQ("k", log);
    kept->Unregister();
    // A second Unregister on an object already off the list must do no harm.
    kept->Unregister();
    log.clear();
    Vantle::AutoInstanceList<Registration>::Walk();
    EXPECT_EQ("", log);
}

} // namespace AutoInstanceListTestLocal
