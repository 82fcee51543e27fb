#pragma once

#include "game/ui/GameUICallback.h"

class GameSession;
class StateMachine;

namespace Vantle
{
class UserInterfaceManager;
} // namespace Vantle

/// SwipieGoToNextPage(component): the swipe view found from the caller scrolls to its next page.
class UICallback_SwipieGoToNextPage : public GameUICallback
{
public:
    UICallback_SwipieGoToNextPage();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

/// SwipieGoToPrevPage(component): the swipe view found from the UI root scrolls to its previous
/// page.
class UICallback_SwipieGoToPrevPage : public GameUICallback
{
public:
    UICallback_SwipieGoToPrevPage();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

/// SwipieGoToPageRelative(component, pages): the swipe view found from the UI root scrolls by
/// the pages, kept within its pages.
class UICallback_SwipieGoToPageRelative : public GameUICallback
{
public:
    UICallback_SwipieGoToPageRelative();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

/// SwipieGoToPageNumber(component, page, animate = true): the swipe view found from the caller
/// goes to the page, scrolling there or jumping; a page it does not have is refused.
class UICallback_SwipieGoToPageNumber : public GameUICallback
{
public:
    UICallback_SwipieGoToPageNumber();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

/// StartRenderIntro(): the intro starts behind the menu, which stops drawing its particles.
class UICallback_StartRenderIntro : public GameUICallback
{
public:
    /// `states` is the game's state machine, which outlives the UI's callbacks; null starts nothing.
    explicit UICallback_StartRenderIntro(StateMachine* states);
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;

private:
    /// Not owned.
    StateMachine* m_states;
};

/// CheckNewItems(): kept for the screens that name it; the store shows its new items itself.
class UICallback_CheckNewItems : public GameUICallback
{
public:
    UICallback_CheckNewItems();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

/// CheckPendingPurchases(): clears the account button's notification on the top bar's menu.
class UICallback_CheckPendingPurchases : public GameUICallback
{
public:
    UICallback_CheckPendingPurchases();
    Vantle::AsciiString const* ParamTypes(int& count) const override;
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override;
};

namespace GameUICallbacks
{
/// Registers the game's callbacks with the UI manager, which owns them from then on; those that
/// act on the game are bound to `host` and to the `parts` it owns, those that act on its play
/// session to `session` (null for a game that plays none), and all are kept in `bound`, which goes
/// with the host.
void Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& ui, IGameHost& host, GameParts const& parts,
              GameSession* session);
} // namespace GameUICallbacks
