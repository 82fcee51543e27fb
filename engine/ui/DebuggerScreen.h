#pragma once

#include "ui/UIScreen.h"

namespace Vantle
{

class Component;

namespace QuoinUI
{

/// The handle of the internal UI debugger screen: whenever the screen's tree is bound it marks
/// the debugger active and makes sure the tree holds the debugger's console, and every update
/// keeps the screen in the debugger's draw layer or on top of everything drawn.
class DebuggerScreen : public UIScreen
{
public:
    static char const* const kScreenName;
    /// Id of the console under the screen.
    static char const* const kDebuggerComponentId;
    /// Type name of the console.
    static char const* const kDebuggerTypeName;

    DebuggerScreen();

    void Update(float seconds) override;
    void OnScreenPtrBound() override;
    void OnScreenPtrUnbound() override;

    /// Finds the console in the bound tree or creates it; nothing while unbound.
    void CreateInternals();
    /// The console of the bound tree; null while unbound or before it exists.
    Component* GetDebugger() const { return m_debugger; }

private:
    /// Not owned: the console belongs to the screen's tree and is forgotten when the tree goes.
    Component* m_debugger;
};

} // namespace QuoinUI
} // namespace Vantle
