/*
 * Builds a text snapshot of the tappable components on screen, starting from the UI host's root
 * component. Describe writes the frame line, then goes through the root's children and, for each
 * screen that is being updated and takes touches, writes a screen line and hands its subtree to
 * Walk. Walk recurses depth first, scales bounds from UI units to workspace units and appends
 * button lines to the same text. The scale must be set before the first descent, since each button
 * line depends on it.
 */
#include "platform/linux/shell/ShellButtonList.h"

#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "definitions/UIComponentTypeInfo.h"
#include "platform/linux/shell/script/ShellScript.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/Component.h"
#include "ui/widgets/ComponentScreen.h"

#include <algorithm>
#include <cstdio>

namespace
{
namespace ShellButtonListLocal
{
using Vantle::Component;

/// Widget types a player taps or drags; types derived from them count too.
const char* const kTappableTypes[] = {"ComponentButton", "ComponentButtonToggle", "ComponentTextInput",
                                      "ComponentSwipie"};

bool IsTappable(const Component& component)
{
    for (Vantle::UIComponentTypeInfo* type = component.GetTypeInfo(); type != nullptr; type = type->GetParent())
    {
        for (const char* name : kTappableTypes)
        {
            if (type->GetTypeName().EqualsI(Vantle::AsciiString(name)))
            {
                return true;
            }
        }
    }
    return false;
}

/// The same test the UI applies before offering a component a touch.
bool TakesTouches(const Component& component)
{
    return component.IsEnabled() && component.IsVisible() && component.IsInputEnabled() &&
           component.UpdateMaskMatches();
}

struct Walk
{
    /// Workspace units per UI unit.
    _Vector2<float> m_scale;
    std::string m_text;

    // Skipping a child that takes no touches drops its whole subtree, so a hidden panel also hides
    // its buttons. A tappable child is still descended into, so buttons nested in it get their own
    // lines after it.
    void AddComponents(const Component& parent, const std::string& path)
    {
        for (Component* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            if (!TakesTouches(*child))
            {
                continue;
            }
            const std::string childPath = path + "." + child->GetId()._GetPtr();
            if (IsTappable(*child))
            {
                AddButton(*child, childPath);
            }
            AddComponents(*child, childPath);
        }
    }

    void AddButton(const Component& component, const std::string& path)
    {
        const Vantle::VantleRectangleT<float> bounds = component.GetScreenBounds();
        const float width = static_cast<float>(Vantle::ShellScript::kWorkspaceWidth);
        const float height = static_cast<float>(Vantle::ShellScript::kWorkspaceHeight);
        // Scale first, then clamp: with a UI 1920 units wide the x scale is 1280 / 1920, so edges
        // at -30 and 300 become 0 and 200. A component wholly off one side collapses to equal
        // edges, which the test below rejects.
        const float left = std::clamp(bounds.left * m_scale.x, 0.0f, width);
        const float right = std::clamp(bounds.right * m_scale.x, 0.0f, width);
        const float top = std::clamp(bounds.top * m_scale.y, 0.0f, height);
        const float bottom = std::clamp(bounds.bottom * m_scale.y, 0.0f, height);
        // Off the workspace, or of no size: no touch reaches it.
        if (left >= right || top >= bottom)
        {
            return;
        }
        // Holds only the four clamped numbers, which keeps it short; the path has no length limit,
        // so it is appended as a string instead.
        char line[128];
        std::snprintf(line, sizeof(line), "button %.0f %.0f %.0f %.0f ", left, top, right, bottom);
        m_text += line + path + "\n";
    }
};
} // namespace ShellButtonListLocal
} // namespace

namespace Vantle
{
namespace ShellButtonList
{

std::string Describe(u64 frame, bool waiting)
{
    using namespace ShellButtonListLocal;
    Walk walk;
    walk.m_text = "frame " + std::to_string(frame) + (waiting ? " waiting\n" : "\n");
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    Component* root = host != nullptr ? host->GetRootComponent() : nullptr;
    const _Vector2<float> size = host != nullptr ? host->GetScreenSize() : _Vector2<float>(0.0f, 0.0f);
    // A missing host leaves root null, so past this point host can be used and the divisions below
    // have positive divisors. The caller still gets the frame line.
    if (root == nullptr || size.x <= 0.0f || size.y <= 0.0f)
    {
        return walk.m_text;
    }
    walk.m_scale = _Vector2<float>(static_cast<float>(ShellScript::kWorkspaceWidth) / size.x,
                                   static_cast<float>(ShellScript::kWorkspaceHeight) / size.y);
    for (Component* screen = root->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
    {
        // As for touches: only the screens the UI updates this frame.
        if (dynamic_cast<ComponentScreen*>(screen) == nullptr || host->ShouldSkipUpdateScreen(screen) || !TakesTouches(*screen))
        {
            continue;
        }
        const std::string name = screen->GetId()._GetPtr();
        walk.m_text += "screen " + name + "\n";
        walk.AddComponents(*screen, name);
    }
    return walk.m_text;
}

} // namespace ShellButtonList
} // namespace Vantle
