/*
 * Runs the commands of the world map, prestige, hint and tip screens. Each reads or changes the
 * shared progress or player save through the host or parts it was built with, and gives up quietly
 * when the world, UI or component it looks up is null. The continent commands work as a pair: one
 * fires a trigger while the previous and current capital progression differ, the other makes them
 * equal. The stored tip count seeds the draw of the three tips, so the same count picks the same
 * tips from the same list.
 */
#include "WorldMapUICallbacks.h"

#include "core/math/Random.h"
#include "definitions/textforms/Serialization.h"
#include "game/world/ComponentProperties.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "properties/GamePropertyContainer.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/text/ComponentText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
namespace WorldMapUICallbacksLocal
{
typedef Vantle::UIMessageResponse::UIMessageResponse Response;
typedef std::vector<Vantle::UICallback::Parameter> Parameters;

const Response kHandled = Vantle::UIMessageResponse::Continue;
const char* const kAwardPrefix = "award";
// Levels above this reuse the last award animation: level 12 plays award10, level 3 plays award3.
const int kMaxAwardLevel = 10;
const char* const kHintScreen = "hints";
const char* const kTipsContainer = "Tips";
const char* const kTipText = "hintText";
const int kTipPages = 3;
/// Room on a tip page beside its text.
const float kTipPageMargin = 250.0f;

using GameUICallbackShape::Text;

bool Flag(Parameters const& parameters, size_t index)
{
    return Vantle::Deserialize<bool>(Text(parameters, index).c_str());
}

int StrictInt(Parameters const& parameters, size_t index)
{
    return Vantle::Deserialize<int>(Text(parameters, index).c_str());
}

/// The leading decimal digits after optional blanks and a sign; 0 without digits.
int LeadingInt(Parameters const& parameters, size_t index)
{
    return std::atoi(Text(parameters, index).c_str());
}

Vantle::UserInterfaceManager* Ui()
{
    return Vantle::UserInterfaceManager::GetInstance();
}

// The type info is checked before the static_cast, so a null component and one of another type
// both come back as null and callers need a single test.
template <typename T>
T* As(Vantle::Component* component)
{
    return component != nullptr && component->IsInstanceOf(T::GetTypeInfoStatic()) ? static_cast<T*>(component) : nullptr;
}
} // namespace WorldMapUICallbacksLocal
} // namespace

using namespace WorldMapUICallbacksLocal;

#define VANTLE_CALLBACK_SHAPE VANTLE_GAME_UI_CALLBACK_SHAPE

#define P(name) Vantle::AsciiString(Vantle::UICallback::PARAM_TYPE_##name)

// The two numbers are the fewest and the most parameters, followed by a type for each possible
// one. HintsCallTriggerIfCondition has 4 and 5 with five types, and its Call tests the size before
// it reads the fifth.
VANTLE_CALLBACK_SHAPE(TriggerIfNewContinent, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(SetSeenNewContinent, 0, 0)
VANTLE_CALLBACK_SHAPE(PrestigeIncreaseLevel, 0, 0)
VANTLE_CALLBACK_SHAPE(PrestigeDecline, 0, 0)
VANTLE_CALLBACK_SHAPE(PrestigePlayAwardAnim, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(PrestigeOffsetMedalCount, 1, 1, P(NUMBER))
VANTLE_CALLBACK_SHAPE(HintsCallTriggerIfCondition, 4, 5, P(STRING), P(NUMBER), P(NUMBER), P(BOOL), P(BOOL))
VANTLE_CALLBACK_SHAPE(HintsSetDisplayed, 1, 1, P(STRING))
VANTLE_CALLBACK_SHAPE(TipsIncrementProgress, 0, 0)
VANTLE_CALLBACK_SHAPE(TipsSetTextOnThis, 0, 0)

#undef P
#undef VANTLE_CALLBACK_SHAPE

Response UICallback_TriggerIfNewContinent::Call(Vantle::Component*, Parameters const& parameters)
{
    WorldManager* world = m_host.GetWorldManager();
    Vantle::UserInterfaceManager* ui = Ui();
    // Fires on each call while the two progressions differ. It does not mark the continent as
    // seen; SetSeenNewContinent and PrestigeDecline do that.
    if (world != nullptr && ui != nullptr &&
        world->GetProgress().m_previousCapitalProgression != world->GetProgress().m_capitalProgression)
    {
        ui->InvokeTrigger(Vantle::AsciiString(Text(parameters, 0).c_str()));
    }
    return kHandled;
}

Response UICallback_SetSeenNewContinent::Call(Vantle::Component*, Parameters const&)
{
    if (WorldManager* world = m_host.GetWorldManager())
    {
        world->GetProgress().m_changed = true;
        world->GetProgress().m_previousCapitalProgression = world->GetProgress().m_capitalProgression;
    }
    return kHandled;
}

Response UICallback_PrestigeIncreaseLevel::Call(Vantle::Component*, Parameters const&)
{
    WorldManager* world = m_host.GetWorldManager();
    if (world == nullptr || !world->IsPrestigeAvailable())
    {
        return kHandled;
    }
    world->DoPrestige();
    m_host.ResetToMainMenu();
    return kHandled;
}

Response UICallback_PrestigeDecline::Call(Vantle::Component*, Parameters const&)
{
    WorldManager* world = m_host.GetWorldManager();
    if (world == nullptr)
    {
        return kHandled;
    }
    // Declining also counts the new continent as seen, as SetSeenNewContinent does, and puts the
    // selection back on capital 0. The prestige level is not written here.
    world->GetProgress().m_changed = true;
    world->GetProgress().m_previousCapitalProgression = world->GetProgress().m_capitalProgression;
    world->MapSetSelectedCapital(world->GetCapital(0), true);
    m_host.ResetToMainMenu();
    return kHandled;
}

Response UICallback_PrestigePlayAwardAnim::Call(Vantle::Component*, Parameters const& parameters)
{
    WorldManager* world = m_host.GetWorldManager();
    Vantle::UserInterfaceManager* ui = Ui();
    Vantle::Component* target = ui != nullptr ? ui->FindComponent(Vantle::AsciiString(Text(parameters, 0).c_str())) : nullptr;
    if (target == nullptr || world == nullptr)
    {
        return kHandled;
    }
    int const level = std::min(world->GetProgress().GetPrestigeLevel(), kMaxAwardLevel);
    target->PlayAnimation(Vantle::AsciiString((std::string(kAwardPrefix) + std::to_string(level)).c_str()), true);
    return kHandled;
}

Response UICallback_PrestigeOffsetMedalCount::Call(Vantle::Component* caller, Parameters const& parameters)
{
    Vantle::ComponentText* text = As<Vantle::ComponentText>(caller);
    WorldManager* world = m_host.GetWorldManager();
    if (text == nullptr || world == nullptr)
    {
        return kHandled;
    }
    // The offset may be negative and the sum is not clamped: level 2 with offset 1 shows 3, with
    // offset -1 it shows 1.
    int const count = world->GetProgress().GetPrestigeLevel() + StrictInt(parameters, 0);
    text->SetDataNameValue(Vantle::AsciiString(std::to_string(count).c_str()));
    return kHandled;
}

// The parameters are the hint's trigger name, a threat level, a capital progression, whether to
// record the hint as displayed, and the displayed state that is required. All conditions are
// tested before the hint screen is looked up or opened, so a refused hint leaves no empty screen
// behind.
Response UICallback_HintsCallTriggerIfCondition::Call(Vantle::Component*, Parameters const& parameters)
{
    PlayerSaveData* player = &m_parts.GetGameSave().GetPlayerSaveData();
    WorldManager* world = m_host.GetWorldManager();
    Vantle::UserInterfaceManager* ui = Ui();
    if (world == nullptr || ui == nullptr)
    {
        return kHandled;
    }
    std::string const hint = Text(parameters, 0);
    bool const shown = player->IsHintDisplayed(hint.c_str());
    // Without the fifth parameter the hint must not have been displayed yet; with a true fourth
    // parameter that makes it a one-time hint. A true fifth parameter lets only an already
    // displayed hint through.
    bool const wanted = parameters.size() > 4 ? Flag(parameters, 4) : false;
    if (shown != wanted)
    {
        return kHandled;
    }
    int const threat = LeadingInt(parameters, 1);
    int const capital = LeadingInt(parameters, 2);
    // -1 switches a condition off: threat 2 with capital -1 needs threat level 2 at whatever
    // progression. Text without digits reads as 0, not as -1, so it demands level 0.
    if ((threat != -1 && world->GetProgress().m_threatLevel != threat) ||
        (capital != -1 && world->GetProgress().m_capitalProgression != capital))
    {
        return kHandled;
    }
    Vantle::Component* screen = As<Vantle::ComponentScreen>(ui->FindComponent(Vantle::AsciiString(kHintScreen)));
    if (screen == nullptr)
    {
        screen = ui->DisplayScreen(Vantle::AsciiString(kHintScreen));
    }
    if (screen == nullptr)
    {
        return kHandled;
    }
    screen->InvokeTrigger(Vantle::AsciiString(hint.c_str()));
    if (Flag(parameters, 3))
    {
        player->SetHintDisplayed(hint.c_str());
        // Saved at once with the mark just set; HintsSetDisplayed sets the mark without asking for
        // a save.
        m_host.SaveGame();
    }
    return kHandled;
}

Response UICallback_HintsSetDisplayed::Call(Vantle::Component*, Parameters const& parameters)
{
    m_parts.GetGameSave().GetPlayerSaveData().SetHintDisplayed(Text(parameters, 0).c_str());
    return kHandled;
}

Response UICallback_TipsIncrementProgress::Call(Vantle::Component*, Parameters const&)
{
    m_parts.GetGameSave().GetPlayerSaveData().IncrementTipCount();
    return kHandled;
}

// The counter is the whole seed, so the same counter and count give the same indices again and the
// drawn tips need not be stored. The count must be above 0, which TipsSetTextOnThis checks before
// it calls.
void WorldMapUICallbacks::DrawTipIndices(i32 tipCounter, u32 count, u32 indices[3])
{
    Math::Random random(static_cast<u64>(static_cast<i64>(tipCounter)));
    for (u32 page = 0; page < kTipPages; ++page)
    {
        indices[page] = random.NextBelow(count);
        // Only as many pages as there are tips can differ; the rest take their draw as it is,
        // so one or two tips never keep the redrawing going.
        if (page >= count)
        {
            continue;
        }
        for (u32 earlier = 0; earlier < page; ++earlier)
        {
            if (indices[page] == indices[earlier])
            {
                indices[page] = random.NextBelow(count);
                // A new draw may equal a page that was already compared, so the check starts over:
                // the loop's increment wraps this value to 0. With 4 and 7 on the first pages, a
                // third draw of 7 redrawn as 4 would otherwise pass, since 4 was compared before.
                earlier = static_cast<u32>(-1);
            }
        }
    }
}

Response UICallback_TipsSetTextOnThis::Call(Vantle::Component* caller, Parameters const&)
{
    Vantle::ComponentCredits* credits = As<Vantle::ComponentCredits>(caller);
    PlayerSaveData* player = &m_parts.GetGameSave().GetPlayerSaveData();
    GamePropertyContainer* root = m_host.GetRootProperties();
    if (credits == nullptr || root == nullptr)
    {
        return kHandled;
    }
    GameProperty* tips = root->GetChild(kTipsContainer).Get();
    int const count = tips != nullptr ? tips->GetSize() : 0;
    if (count <= 0)
    {
        return kHandled;
    }
    u32 indices[kTipPages];
    WorldMapUICallbacks::DrawTipIndices(player->m_tipCount, static_cast<u32>(count), indices);
    for (int page = 0; page < kTipPages; ++page)
    {
        Vantle::ComponentVisual* visual = As<Vantle::ComponentVisual>(credits->GetPage(page));
        Vantle::ComponentText* text =
            visual != nullptr ? As<Vantle::ComponentText>(visual->GetComponent(Vantle::AsciiString(kTipText))) : nullptr;
        GameProperty* tip = tips->GetChild(static_cast<int>(indices[page])).Get();
        if (text == nullptr || tip == nullptr)
        {
            continue;
        }
        text->SetDataNameValue(tip->GetValueAsString());
        // The box is rebuilt for the new text before its width is read, because the page is sized
        // from it: a text 400 wide gives a page 650 wide.
        text->ForceRecreateTextBox();
        ComponentProperties::Set(visual, "width", ComponentProperties::Get(text, "width", 0.0f) + kTipPageMargin);
    }
    return kHandled;
}

// The constructor arguments follow the macro that declared each class: host alone, parts alone, or
// both. A new command needs its class declaration, its shape above and a line here.
void WorldMapUICallbacks::Register(BoundUICallbacks& bound, Vantle::UserInterfaceManager& manager, IGameHost& host,
                                   GameParts const& parts)
{
    bound.Add(manager, std::make_unique<UICallback_TriggerIfNewContinent>(host));
    bound.Add(manager, std::make_unique<UICallback_SetSeenNewContinent>(host));
    bound.Add(manager, std::make_unique<UICallback_PrestigeIncreaseLevel>(host));
    bound.Add(manager, std::make_unique<UICallback_PrestigeDecline>(host));
    bound.Add(manager, std::make_unique<UICallback_PrestigePlayAwardAnim>(host));
    bound.Add(manager, std::make_unique<UICallback_PrestigeOffsetMedalCount>(host));
    bound.Add(manager, std::make_unique<UICallback_HintsCallTriggerIfCondition>(host, parts));
    bound.Add(manager, std::make_unique<UICallback_HintsSetDisplayed>(parts));
    bound.Add(manager, std::make_unique<UICallback_TipsIncrementProgress>(parts));
    bound.Add(manager, std::make_unique<UICallback_TipsSetTextOnThis>(host, parts));
}
