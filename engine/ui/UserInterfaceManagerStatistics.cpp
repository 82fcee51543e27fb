// The UI manager's side of the performance statistics: what they ask of it.
#include "ui/UserInterfaceManager.h"

#include "ui/debug/IQuoinUIStatisticsHost.h"
#include "ui/debug/QuoinUIStatistics.h"

namespace Vantle
{

namespace
{

/// No UI editor connects to this system, so the statistics stay idle; the manager still answers
/// their questions about the tree.
class ManagerStatisticsHost : public IQuoinUIStatisticsHost
{
public:
    explicit ManagerStatisticsHost(UserInterfaceManager* manager) : m_manager(manager) {}

    bool IsEditorConnected() override { return false; }
    Component* GetRootComponent() override { return m_manager->GetRootComponent(); }
    u32 GetLoadedScreenCount() override { return m_manager->GetLoadedScreenCount(); }
    void SendEditorMessage(std::string const&) override {}
    bool GetShownTexture(Component*, void const*&, u32&) override { return false; }

private:
    /// Not owned: the manager owns this host.
    UserInterfaceManager* m_manager;
};

} // namespace

QuoinUIStatistics& UserInterfaceManager::GetStatistics()
{
    if (m_statistics == nullptr)
    {
        m_statisticsHost.reset(new ManagerStatisticsHost(this));
        m_statistics.reset(new QuoinUIStatistics(m_statisticsHost.get()));
    }
    return *m_statistics;
}

void UserInterfaceManager::OnSceneGraphChanged()
{
    GetStatistics().OnSceneGraphChanged();
}

u32 UserInterfaceManager::GetLoadedScreenCount() const
{
    u32 count = 0;
    for (auto const& record : m_screens)
    {
        if (record.second != nullptr && record.second->m_screen != nullptr)
            ++count;
    }
    return count;
}

} // namespace Vantle
