/*
 * Answers UI script calls that page swipe views, start the intro behind the menu and fire a top
 * bar trigger, and registers these callbacks together with three other families. A Call checks its
 * parameter count first, then finds its target, then acts. Abort means a refused count, or a swipe
 * view or page that cannot be used; Continue also covers calls with nothing to do, such as paging
 * past an end. The swipe callbacks differ in where they search: two start from the calling
 * component, two from the UI root.
 */
#include "game/app/GameUICallbacks.h"

#include "game/base/GameStateMachine.h"
#include "game/states/GameStateMain.h"
#include "game/states/PlaySessionUICallbacks.h"
#include "game/ui/GameFlowUICallbacks.h"
#include "game/ui/ParticleUICallbacks.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallbackConversion.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
namespace GameUICallbacksLocal
{
using Vantle::UIMessageResponse::Abort;
using Vantle::UIMessageResponse::Continue;

const char* const kPendingPurchasesTrigger = "topBar.slideMenu.quillmarkButton.notificationOff";

/// The component as a swipe view (or a type derived from one); null otherwise.
Vantle::ComponentSwipie* AsSwipie(Vantle::Component* component)
{
    // Null is tested before the type is asked for. The type check is what makes the static_cast
    // below valid; a component of another kind gives null, which the callers turn into Abort.
    if (component == nullptr || !component->IsInstanceOf(Vantle::ComponentSwipie::GetTypeInfoStatic()))
    {
        return nullptr;
    }
    return static_cast<Vantle::ComponentSwipie*>(component);
}

Vantle::ComponentSwipie* FromCaller(Vantle::Component* caller, Vantle::UICallback::Parameter const& path)
{
    return AsSwipie(Vantle::UICallback::GetComponent(caller, path.GetValue()));
}

Vantle::ComponentSwipie* FromRoot(Vantle::UICallback::Parameter const& path)
{
    // Tested before GetInstance, so a call made without a UI manager ends in null and then in
    // Abort.
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    return AsSwipie(Vantle::UserInterfaceManager::GetInstance()->FindComponent(path.GetValue()));
}

/// The parameter as a decimal integer, as `atoi` reads it.
int Decimal(Vantle::UICallback::Parameter const& parameter)
{
    return std::atoi(parameter.GetValue()._GetPtr());
}

// For callbacks without parameters: the array is null, so the count of 0 must be heeded before
// reading it.
Vantle::AsciiString const* NoTypes(int& count)
{
    count = 0;
    return nullptr;
}
} // namespace GameUICallbacksLocal
} // namespace

UICallback_SwipieGoToNextPage::UICallback_SwipieGoToNextPage() : GameUICallback("SwipieGoToNextPage", 1, 1) {}

Vantle::AsciiString const* UICallback_SwipieGoToNextPage::ParamTypes(int& count) const
{
    // Static, because the caller receives a pointer to the array, which has to outlive this call;
    // count must match its length.
    static Vantle::AsciiString const s_types[] = {Vantle::AsciiString("Component")};
    count = 1;
    return s_types;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SwipieGoToNextPage::Call(Vantle::Component* caller,
                                                                                 std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    Vantle::ComponentSwipie* swipie = HasParamCount(parameters) ? FromCaller(caller, parameters[0]) : nullptr;
    if (swipie == nullptr)
    {
        return Abort;
    }
    int const current = swipie->GetCurrentPage();
    // A current page of -1 is let through and leads to page 0. With 5 pages, page 3 goes on to 4,
    // while page 4 stays because 5 < 5 fails; staying still answers Continue.
    if (current >= -1 && current + 1 < swipie->GetNumPages())
    {
        swipie->SetTargetPage(current + 1);
    }
    return Continue;
}

UICallback_SwipieGoToPrevPage::UICallback_SwipieGoToPrevPage() : GameUICallback("SwipieGoToPrevPage", 1, 1) {}

Vantle::AsciiString const* UICallback_SwipieGoToPrevPage::ParamTypes(int& count) const
{
    static Vantle::AsciiString const s_types[] = {Vantle::AsciiString("Component")};
    count = 1;
    return s_types;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SwipieGoToPrevPage::Call(Vantle::Component*,
                                                                                 std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    Vantle::ComponentSwipie* swipie = HasParamCount(parameters) ? FromRoot(parameters[0]) : nullptr;
    if (swipie == nullptr)
    {
        return Abort;
    }
    int const current = swipie->GetCurrentPage();
    // Page 1 is the lowest that moves, to 0; below it the view stays where it is.
    if (current >= 1)
    {
        swipie->SetTargetPage(current - 1);
    }
    return Continue;
}

UICallback_SwipieGoToPageRelative::UICallback_SwipieGoToPageRelative() : GameUICallback("SwipieGoToPageRelative", 2, 2)
{
}

Vantle::AsciiString const* UICallback_SwipieGoToPageRelative::ParamTypes(int& count) const
{
    static Vantle::AsciiString const s_types[] = {Vantle::AsciiString("Component"), Vantle::AsciiString("")};
    count = 2;
    return s_types;
}

Vantle::UIMessageResponse::UIMessageResponse
UICallback_SwipieGoToPageRelative::Call(Vantle::Component*, std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    Vantle::ComponentSwipie* swipie = HasParamCount(parameters) ? FromRoot(parameters[0]) : nullptr;
    if (swipie == nullptr)
    {
        return Abort;
    }
    // Widened so that a far jump cannot overflow before it is kept within the pages.
    long long target = static_cast<long long>(Decimal(parameters[1])) + swipie->GetCurrentPage();
    long long const last = static_cast<long long>(swipie->GetNumPages()) - 1;
    // With 5 pages, last is 4: from page 3, a step of 4 gives 7 and is cut to 4, while a step of
    // -5 gives -2 and is raised to 0.
    if (target < 1)
    {
        target = 0;
    }
    if (target >= last)
    {
        target = last;
    }
    swipie->SetTargetPage(static_cast<int>(target));
    return Continue;
}

UICallback_SwipieGoToPageNumber::UICallback_SwipieGoToPageNumber() : GameUICallback("SwipieGoToPageNumber", 2, 3) {}

Vantle::AsciiString const* UICallback_SwipieGoToPageNumber::ParamTypes(int& count) const
{
    static Vantle::AsciiString const s_types[] = {Vantle::AsciiString("Component"), Vantle::AsciiString("Number"),
                                                  Vantle::AsciiString("Bool")};
    count = 3;
    return s_types;
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_SwipieGoToPageNumber::Call(Vantle::Component* caller,
                                                                                   std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    Vantle::ComponentSwipie* swipie = HasParamCount(parameters) ? FromCaller(caller, parameters[0]) : nullptr;
    if (swipie == nullptr)
    {
        return Abort;
    }
    // Text that is not a number reads as 0, so it leads to the first page instead of being
    // refused.
    int const page = Decimal(parameters[1]);
    // The size test comes first so that parameters[2] is not read when the flag was left out.
    bool const animate = parameters.size() < 3 || Vantle::UICallbackConversion::ParseBool(parameters[2].GetValue());
    // Pages count from 0: with 5 pages, 0 to 4 are accepted and 5 is refused. Unlike the relative
    // move, nothing is clamped.
    if (page < 0 || page >= swipie->GetNumPages())
    {
        return Abort;
    }
    // The second argument is the inverse of animate: true jumps straight to the page.
    swipie->SetCurrentPage(page, !animate);
    return Continue;
}

UICallback_StartRenderIntro::UICallback_StartRenderIntro(StateMachine* states)
    : GameUICallback("StartRenderIntro", 0, 0), m_states(states)
{
}

Vantle::AsciiString const* UICallback_StartRenderIntro::ParamTypes(int& count) const
{
    return GameUICallbacksLocal::NoTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_StartRenderIntro::Call(Vantle::Component*,
                                                                               std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    if (!HasParamCount(parameters))
    {
        return Abort;
    }
    StateMachine* machine = m_states;
    if (machine == nullptr)
    {
        return Continue;
    }
    machine->StartStateInBackground(GAME_STATE_INTRO);
    // The cast gives null when the main state is absent or of another type; the particles are then
    // left alone, though the intro has already been started.
    if (GameStateMain* menu = dynamic_cast<GameStateMain*>(machine->GetState(GAME_STATE_MAIN)))
    {
        menu->StopDrawingParticles();
    }
    return Continue;
}

UICallback_CheckNewItems::UICallback_CheckNewItems() : GameUICallback("CheckNewItems", 0, 0) {}

Vantle::AsciiString const* UICallback_CheckNewItems::ParamTypes(int& count) const
{
    return GameUICallbacksLocal::NoTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CheckNewItems::Call(Vantle::Component*,
                                                                            std::vector<Parameter> const& parameters)
{
    // Only the parameter count decides the answer; nothing is looked up or changed.
    return HasParamCount(parameters) ? GameUICallbacksLocal::Continue : GameUICallbacksLocal::Abort;
}

UICallback_CheckPendingPurchases::UICallback_CheckPendingPurchases() : GameUICallback("CheckPendingPurchases", 0, 0) {}

Vantle::AsciiString const* UICallback_CheckPendingPurchases::ParamTypes(int& count) const
{
    return GameUICallbacksLocal::NoTypes(count);
}

Vantle::UIMessageResponse::UIMessageResponse UICallback_CheckPendingPurchases::Call(Vantle::Component*,
                                                                                    std::vector<Parameter> const& parameters)
{
    using namespace GameUICallbacksLocal;
    if (!HasParamCount(parameters))
    {
        return Abort;
    }
    // Without a UI manager there is no trigger to fire, yet the answer is still Continue, unlike
    // the swipe callbacks that search from the root.
    if (Vantle::UserInterfaceManager::IsInstanceValid())
    {
        Vantle::UserInterfaceManager::GetInstance()->InvokeTrigger(Vantle::AsciiString(kPendingPurchasesTrigger));
    }
    return Continue;
}

void GameUICallbacks::Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& ui, IGameHost& host,
                               GameParts const& parts, GameSession* session)
{
    // Everything is gathered first, so one loop hands it over in a fixed order: the callbacks
    // built here, then game flow, play session and particles.
    std::vector<std::unique_ptr<Vantle::UICallback>> callbacks;
    callbacks.push_back(std::make_unique<UICallback_SwipieGoToNextPage>());
    callbacks.push_back(std::make_unique<UICallback_SwipieGoToPrevPage>());
    callbacks.push_back(std::make_unique<UICallback_SwipieGoToPageRelative>());
    callbacks.push_back(std::make_unique<UICallback_SwipieGoToPageNumber>());
    // The pointer is read once and kept, so the state machine has to exist before registration; a
    // null one stays null in the callback.
    callbacks.push_back(std::make_unique<UICallback_StartRenderIntro>(host.GetStateMachine()));
    callbacks.push_back(std::make_unique<UICallback_CheckNewItems>());
    callbacks.push_back(std::make_unique<UICallback_CheckPendingPurchases>());
    std::vector<std::unique_ptr<Vantle::UICallback>> families[] = {
        GameFlowUICallbacks::Create(host, parts), PlaySessionUICallbacks::Create(host, parts, session), ParticleUICallbacks::Create(host)};
    for (std::vector<std::unique_ptr<Vantle::UICallback>>& family : families)
    {
        for (std::unique_ptr<Vantle::UICallback>& callback : family)
        {
            callbacks.push_back(std::move(callback));
        }
    }
    // Each callback is given up to bound here, so the entries of callbacks must not be used
    // afterwards.
    for (std::unique_ptr<Vantle::UICallback>& callback : callbacks)
    {
        bound.Add(ui, std::move(callback));
    }
}
