#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"

class GamePropertyEditorRootController;

/// One screen on the property editor's navigation stack: a property table, a function list or
/// the colour picker. Screens hold the editor's logic only; a view layer shows the top one.
class GamePropertyEditorScreen : public virtual Vantle::ReferenceCounter
{
public:
    enum ScreenKind
    {
        SCREENKIND_TABLE,
        SCREENKIND_FUNCTIONS,
        SCREENKIND_COLOURPICKER
    };

    GamePropertyEditorScreen() : m_title(), m_navigationController(nullptr) {}
    virtual ~GamePropertyEditorScreen() {}

    virtual ScreenKind GetKind() const = 0;
    /// Before the screen becomes the top of the stack, and once it is.
    virtual void WillAppear() {}
    virtual void DidAppear() {}
    /// After it stopped being the top (covered by another screen or popped).
    virtual void DidDisappear() {}

    Vantle::AsciiString const& GetTitle() const { return m_title; }
    void SetTitle(Vantle::AsciiString const& title) { m_title = title; }
    GamePropertyEditorRootController* GetNavigationController() const { return m_navigationController; }
    void SetNavigationController(GamePropertyEditorRootController* controller) { m_navigationController = controller; }

protected:
    Vantle::AsciiString m_title;
    /// Not owning: the navigation controller outlives every screen it shows.
    GamePropertyEditorRootController* m_navigationController;
};

typedef Vantle::SmartPtr<GamePropertyEditorScreen> GamePropertyEditorScreenPtr;
