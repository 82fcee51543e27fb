/*
 * Checks that the pending task list removes tasks by delegate equality, drops all duplicates at
 * once and leaves the others in the order they were added.
 */
#include "core/runtime/ResumeRestoreManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ResumeRestoreManagerTestLocal
{

// Names of the tasks that ran, in order; global so that the free function and the member function
// can both write to it.
std::vector<std::string> g_ran;

struct Resource
{
    explicit Resource(const char* name) : m_name(name) {}
    void Reset() { g_ran.push_back(m_name); }
    std::string m_name;
};

void ResetShaders()
{
    g_ran.push_back("shaders");
}

TEST(ResumeRestoreManagerTest, RemoveDropsEveryEqualTaskAndKeepsTheOrder)
{
    // The manager is a singleton, so the test ends by removing its remaining tasks; they refer to
    // local objects that are about to go away.
    Vantle::ResumeRestoreManager* manager = Vantle::ResumeRestoreManager::GetInstance();
    Resource texture("texture");
    Resource target("target");
    manager->AddPendingTask(Vantle::MakeDelegate(&texture, &Resource::Reset));
    manager->AddPendingTask(Vantle::MakeDelegate(&ResetShaders));
    manager->AddPendingTask(Vantle::MakeDelegate(&texture, &Resource::Reset));
    manager->AddPendingTask(Vantle::MakeDelegate(&target, &Resource::Reset));

    // A freshly made delegate to the same object and member equals the queued ones.
    manager->RemovePendingTask(Vantle::MakeDelegate(&texture, &Resource::Reset));
    // Nothing equals this one: no effect.
    Resource other("other");
    manager->RemovePendingTask(Vantle::MakeDelegate(&other, &Resource::Reset));

    g_ran.clear();
    for (const Vantle::ResumeRestoreManager::Task& task : manager->GetPendingTasks())
    {
        task();
    }
    // Both "texture" entries are gone after a single removal, and the survivors kept their
    // relative order.
    EXPECT_EQ(g_ran, (std::vector<std::string>{"shaders", "target"}));

    manager->RemovePendingTask(Vantle::MakeDelegate(&ResetShaders));
    manager->RemovePendingTask(Vantle::MakeDelegate(&target, &Resource::Reset));
    EXPECT_EQ(manager->GetPendingTaskCount(), 0u);
}

} // namespace ResumeRestoreManagerTestLocal
