// The UI manager's answers to what visual components ask of it: the safe zone, the live touch
// records and their ownership, and how far the directional focus has moved onto a component.
#include "ui/UserInterfaceManager.h"

#include "ui/focus/DpadFocusManager.h"
#include "ui/visual/IVisualComponentHost.h"

#include <cfloat>

namespace Vantle
{

namespace
{

class ManagerVisualComponentHost : public QuoinUI::IVisualComponentHost
{
public:
    explicit ManagerVisualComponentHost(UserInterfaceManager* manager) : m_manager(manager) {}
    ~ManagerVisualComponentHost() override
    {
        if (QuoinUI::GetVisualComponentHost() == this)
            QuoinUI::SetVisualComponentHost(nullptr);
    }

    VantleRectangleT<float> GetScreenSafeZoneBounds() override
    {
        // Until the screen has a size there is no zone to leave: the whole plane counts as safe.
        VantleRectangleT<float> const& zone = m_manager->GetScreenSafeZoneBounds();
        if (zone.right <= zone.left || zone.bottom <= zone.top)
            return VantleRectangleT<float>(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
        return zone;
    }
    UITouchInfo const* GetTouchInfo(u32 touchId) override { return m_manager->GetTouchInfo(touchId); }
    bool RequestTouchOwnership(u32 touchId, Component* component) override
    {
        return m_manager->RequestTouchOwnership(touchId, component);
    }
    void DropTouchOwnership(u32 touchId, Component* component) override
    {
        m_manager->DropTouchOwnership(touchId, component);
    }
    float GetDpadFocusLerp(ComponentVisual const* component) override
    {
        DpadFocusManager* focus = m_manager->GetDpadFocusManager();
        return focus != nullptr ? focus->GetQuoinUIComponentLerp(component) : 0.0f;
    }

private:
    /// Not owned: the manager owns this host.
    UserInterfaceManager* m_manager;
};

} // namespace

void UserInterfaceManager::InstallVisualComponentHost()
{
    m_visualComponentHost.reset(new ManagerVisualComponentHost(this));
    QuoinUI::SetVisualComponentHost(m_visualComponentHost.get());
}

} // namespace Vantle
