#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyContainer.h"
#include "properties/editor/GamePropertyEditorScreen.h"

#include <functional>
#include <vector>


/// What shows the editor: a view layer presents and dismisses the navigation controller and
/// redraws it when its stack or the top screen changes.
class IGamePropertyEditorView
{
public:
    virtual ~IGamePropertyEditorView() {}
    virtual void PresentEditor() = 0;
    virtual void DismissEditor() = 0;
    /// A screen was pushed or popped, or the top screen's content changed.
    virtual void EditorChanged() = 0;
};

/// The editor's navigation controller: a stack of screens over the property tree, made on the
/// first launch and kept (with its stack) until the program ends. It also runs the editor's
/// deferred work: control actions queue their writes, which run on a later main-thread turn.
class GamePropertyEditorRootController
{
public:
    /// The one instance, or null before the first launch.
    static GamePropertyEditorRootController* SharedInstance();
    /// Makes the instance when there is none (the first launch does this).
    static GamePropertyEditorRootController* CreateSharedInstance();
    /// Ends the instance and its screens (program end and tests).
    static void DestroySharedInstance();
    /// The view that presents the editor (not owned; null removes it). Without one the editor
    /// cannot be shown and a launch does nothing.
    static void SetView(IGamePropertyEditorView* view);
    static IGamePropertyEditorView* GetView();

    /// Opens a property table screen for the container on top of the stack.
    void PushContainer(_GamePropertyPtr<GamePropertyContainer> const& container);
    /// Pushes any screen (function lists and the colour picker).
    void PushScreen(GamePropertyEditorScreenPtr const& screen);
    /// Back: pops the top screen, keeping at least the first.
    void PopScreen();
    /// Returns from an action to the table it belongs to: the one below the first function list
    /// or picker, or above the first table whose container left the tree.
    void PopContainer();
    /// Pops back until the screen at `index` is the top.
    void PopToIndex(int index);
    /// Dismisses the editor; the stack stays for the next launch.
    void Close();
    /// The three-finger single tap anywhere on the editor.
    void OnThreeFingerTap() { Close(); }

    _GamePropertyPtr<GamePropertyContainer> const& GetRootContainer() const { return m_rootContainer; }
    void SetRootContainer(_GamePropertyPtr<GamePropertyContainer> const& container) { m_rootContainer = container; }
    std::vector<GamePropertyEditorScreenPtr> const& GetStack() const { return m_stack; }
    GamePropertyEditorScreen* GetTopScreen() const;
    bool IsOnStack(GamePropertyEditorScreen const* screen) const;

    /// Queues work for a later turn of the main thread; the function holds what it needs alive.
    void Queue(std::function<void()> const& work);
    /// Runs the work queued so far (work queued meanwhile waits for the next call).
    void RunQueued();
    /// Tells the view that the top screen's content changed.
    void NotifyChanged();

    /// The presentation steps, called by `AttachGamePropertyView` and by `Close`.
    void WillAppear();
    void DidDisappear();

private:
    GamePropertyEditorRootController();
    ~GamePropertyEditorRootController();
    GamePropertyEditorRootController(GamePropertyEditorRootController const&) = delete;
    GamePropertyEditorRootController& operator=(GamePropertyEditorRootController const&) = delete;

    void PopTo(size_t size);

    static GamePropertyEditorRootController* s_instance;
    static IGamePropertyEditorView* s_view;

    std::vector<GamePropertyEditorScreenPtr> m_stack;
    _GamePropertyPtr<GamePropertyContainer> m_rootContainer;
    std::vector<std::function<void()>> m_queued;
};

/// Presents the editor on its view; the first launch makes the navigation controller and pushes
/// the editor root. Nothing happens without a view or without a registered editor root.
void AttachGamePropertyView();
/// True from the moment the editor is about to appear until it has disappeared.
bool IsGamePropertyViewUp();
/// The property's id, or the empty string for no property.
Vantle::AsciiString IDForBaseProp(GameProperty* property);
