// The UI manager's answers to the engine callbacks that load and remove screens, pick and save heat
// maps, load style sets and open the debugger console.
#include "ui/UserInterfaceManager.h"

#include "ui/callbacks/engine/IEngineCallbackHost.h"

namespace Vantle
{

namespace
{

class ManagerEngineCallbackHost : public QuoinUI::IEngineCallbackHost
{
public:
    explicit ManagerEngineCallbackHost(UserInterfaceManager* manager) : m_manager(manager) {}
    ~ManagerEngineCallbackHost() override
    {
        if (QuoinUI::GetEngineCallbackHost() == this)
            QuoinUI::SetEngineCallbackHost(nullptr);
    }

    void LoadScreen(AsciiString const& name) override { m_manager->LoadScreen(name); }
    void RemoveScreenDelayed(AsciiString const& name) override { m_manager->RemoveScreenDelayed(name); }
    bool SaveAllHeatMaps() override { return m_manager->SaveAllHeatMaps(); }
    bool SetCurrentHeatMap(AsciiString const& name) override { return m_manager->SetCurrentHeatMap(name); }
    void RequestLoadComponentStyleSet(char const* path) override { m_manager->RequestLoadComponentStyleSet(path); }
    void DisplayUIDebuggerScreen() override { m_manager->DisplayUIDebuggerScreen(); }

private:
    /// Not owned: the manager owns this host.
    UserInterfaceManager* m_manager;
};

} // namespace

void UserInterfaceManager::InstallEngineCallbackHost()
{
    m_engineCallbackHost.reset(new ManagerEngineCallbackHost(this));
    QuoinUI::SetEngineCallbackHost(m_engineCallbackHost.get());
}

} // namespace Vantle
