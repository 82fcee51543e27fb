/*
 * Keeps the editor's screens as a stack and drives their appear and disappear steps as they are
 * pushed, covered and popped. A launch goes through AttachGamePropertyView, which creates the
 * shared controller on first use, pushes the root container's table and asks the view to present
 * it. The pop functions work out how many screens to keep and leave the rest to PopTo. Work passed
 * to Queue waits until RunQueued is called.
 */
#include "properties/editor/GamePropertyEditorRootController.h"

#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyPipe.h"
#include "properties/editor/GamePropertyTableViewController.h"

namespace
{
namespace GamePropertyEditorRootControllerLocal
{
bool s_visible = false;

/// The property system opens the editor through the pipe; the editor installs itself there.
struct LaunchRegistration
{
    // Runs during static initialisation, so the handler is in place without a start-up call to
    // this code.
    LaunchRegistration() { GamePropertyPipe::SetLaunchHandler(GamePropertyPipe::LaunchHandler(&AttachGamePropertyView)); }
};
LaunchRegistration s_launchRegistration;
} // namespace GamePropertyEditorRootControllerLocal
} // namespace

GamePropertyEditorRootController* GamePropertyEditorRootController::s_instance = nullptr;
IGamePropertyEditorView* GamePropertyEditorRootController::s_view = nullptr;

GamePropertyEditorRootController::GamePropertyEditorRootController() : m_stack(), m_rootContainer(), m_queued() {}

GamePropertyEditorRootController::~GamePropertyEditorRootController()
{
    // Tables clear themselves once off the stack, which removes their listeners.
    PopTo(0);
}

GamePropertyEditorRootController* GamePropertyEditorRootController::SharedInstance()
{
    return s_instance;
}

GamePropertyEditorRootController* GamePropertyEditorRootController::CreateSharedInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new GamePropertyEditorRootController();
    }
    return s_instance;
}

void GamePropertyEditorRootController::DestroySharedInstance()
{
    delete s_instance;
    s_instance = nullptr;
    GamePropertyEditorRootControllerLocal::s_visible = false;
}

void GamePropertyEditorRootController::SetView(IGamePropertyEditorView* view)
{
    s_view = view;
}

IGamePropertyEditorView* GamePropertyEditorRootController::GetView()
{
    return s_view;
}

// The table gets its controller first, so it is already set while the container is being bound.
// The first container pushed becomes the root; later pushes leave the root alone.
void GamePropertyEditorRootController::PushContainer(_GamePropertyPtr<GamePropertyContainer> const& container)
{
    Vantle::SmartPtr<GamePropertyTableViewController> table(new GamePropertyTableViewController());
    table->SetNavigationController(this);
    table->SetContainer(container.Get());
    if (!m_rootContainer)
    {
        m_rootContainer = container;
    }
    PushScreen(table);
}

// A covered screen stays on the stack, so in DidDisappear it can use IsOnStack to tell being
// covered from being popped.
void GamePropertyEditorRootController::PushScreen(GamePropertyEditorScreenPtr const& screen)
{
    if (!screen)
    {
        return;
    }
    GamePropertyEditorScreenPtr const covered = m_stack.empty() ? GamePropertyEditorScreenPtr() : m_stack.back();
    screen->SetNavigationController(this);
    screen->WillAppear();
    m_stack.push_back(screen);
    if (covered)
    {
        covered->DidDisappear();
    }
    screen->DidAppear();
    NotifyChanged();
}

void GamePropertyEditorRootController::PopScreen()
{
    if (m_stack.size() > 1)
    {
        PopTo(m_stack.size() - 1);
    }
}

void GamePropertyEditorRootController::PopToIndex(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_stack.size())
    {
        PopTo(static_cast<size_t>(index) + 1);
    }
}

// Keeps the lowest `size` screens. With four screens and a size of 2, screen 1 gets WillAppear,
// screens 2 and 3 get DidDisappear, then screen 1 gets DidAppear and the view is told once. A
// stack already that small is left alone, with no notice to the view.
void GamePropertyEditorRootController::PopTo(size_t size)
{
    if (m_stack.size() <= size)
    {
        return;
    }
    // These references keep the popped screens alive past the resize, so their DidDisappear runs
    // when they are already off the stack.
    std::vector<GamePropertyEditorScreenPtr> popped(m_stack.begin() + static_cast<std::ptrdiff_t>(size), m_stack.end());
    m_stack.resize(size);
    if (!m_stack.empty())
    {
        m_stack.back()->WillAppear();
    }
    for (GamePropertyEditorScreenPtr const& screen : popped)
    {
        screen->DidDisappear();
    }
    if (!m_stack.empty())
    {
        m_stack.back()->DidAppear();
    }
    NotifyChanged();
}

void GamePropertyEditorRootController::PopContainer()
{
    size_t target = 0;
    bool found = false;
    // For a stack of root table, table, function list and picker, index 2 is the first non-table,
    // so target is 1 and two screens stay. With no match target stays 0 and the first screen alone
    // remains. The loop runs on after a match because orphaned tables higher up must be cleared
    // too.
    for (size_t index = 1; index < m_stack.size(); ++index)
    {
        GamePropertyEditorScreen* entry = m_stack[index].Get();
        bool orphanTable = false;
        if (entry->GetKind() == GamePropertyEditorScreen::SCREENKIND_TABLE)
        {
            GamePropertyTableViewController* table = static_cast<GamePropertyTableViewController*>(entry);
            orphanTable = table->GetContainer() && table->GetContainer()->GetIndexInsideParent() < 0;
            if (orphanTable)
            {
                table->ClearAll();
            }
        }
        if (!found && (entry->GetKind() != GamePropertyEditorScreen::SCREENKIND_TABLE || orphanTable))
        {
            target = index - 1;
            found = true;
        }
    }
    PopTo(target + 1);
}

void GamePropertyEditorRootController::Close()
{
    if (s_view != nullptr)
    {
        s_view->DismissEditor();
    }
    DidDisappear();
}

GamePropertyEditorScreen* GamePropertyEditorRootController::GetTopScreen() const
{
    return m_stack.empty() ? nullptr : m_stack.back().Get();
}

bool GamePropertyEditorRootController::IsOnStack(GamePropertyEditorScreen const* screen) const
{
    for (GamePropertyEditorScreenPtr const& entry : m_stack)
    {
        if (entry.Get() == screen)
        {
            return true;
        }
    }
    return false;
}

void GamePropertyEditorRootController::Queue(std::function<void()> const& work)
{
    m_queued.push_back(work);
}

void GamePropertyEditorRootController::RunQueued()
{
    std::vector<std::function<void()>> running;
    // Swapping first means that work which queues more work appends to the emptied member, not to
    // the vector being walked.
    running.swap(m_queued);
    for (std::function<void()> const& work : running)
    {
        work();
    }
}

void GamePropertyEditorRootController::NotifyChanged()
{
    if (s_view != nullptr)
    {
        s_view->EditorChanged();
    }
}

void GamePropertyEditorRootController::WillAppear()
{
    // Set before the screen's steps so that they see the editor as up. On the first launch
    // PushContainer has already run these steps with the flag still false; this run repeats them
    // with it true.
    GamePropertyEditorRootControllerLocal::s_visible = true;
    if (!m_stack.empty())
    {
        m_stack.back()->WillAppear();
        m_stack.back()->DidAppear();
    }
}

void GamePropertyEditorRootController::DidDisappear()
{
    GamePropertyEditorRootControllerLocal::s_visible = false;
}

void AttachGamePropertyView()
{
    IGamePropertyEditorView* view = GamePropertyEditorRootController::GetView();
    if (view == nullptr)
    {
        return;
    }
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    if (controller == nullptr)
    {
        // The first table needs a container: without a registered root there is nothing to show.
        _GamePropertyPtr<GamePropertyContainer> const& root = GamePropertyPipe::GetRootProperty();
        if (!root)
        {
            return;
        }
        // Created after the root check, so a launch without a root leaves no instance behind and a
        // later launch can still push the first table.
        controller = GamePropertyEditorRootController::CreateSharedInstance();
        controller->PushContainer(root);
    }
    controller->WillAppear();
    view->PresentEditor();
}

bool IsGamePropertyViewUp()
{
    return GamePropertyEditorRootControllerLocal::s_visible;
}

Vantle::AsciiString IDForBaseProp(GameProperty* property)
{
    return property != nullptr ? property->GetID() : Vantle::AsciiString();
}
