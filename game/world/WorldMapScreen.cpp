/*
 * Runs the world-map screen by comparing, in Update, the enabled state of the bound components
 * with what the globe last showed. An enabled dummy brings the globe up and a disabled one tears
 * it down, while the input component decides between the small and the full-screen form. A new
 * selection comes back from the globe through OnContinentChanged, which redraws the texts, fires
 * the matching triggers and re-arms the leaderboard request. The request goes out at the end of
 * Update, and its answer arrives in LoadedPageCallback, which uses m_leaderboardIndex to tell
 * whether the page is still wanted. Init has to bind the components before any of this has a
 * visible effect.
 */
#include "WorldMapScreen.h"

#include "core/base/MissingNames.h"
#include "core/math/Colour.h"
#include "game/base/GameTextUtilities.h"
#include "game/world/ComponentProperties.h"
#include "game/world/ContinentProperties.h"
#include "game/world/Leaderboard.h"
#include "game/world/WorldMapCity.h"
#include "services/interfaces/ILeaderboard.h"
#include "services/interfaces/IUser.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/text/StringSource.h"

#include <cmath>
#include <string>

namespace
{
namespace WorldMapScreenLocal
{
const char* const kGlobeDummy = "@globeDummy";

/// The globe's scale in the menu camera's world: the dummy's own scale, less what the camera's
/// fixed height gains over the screens in a window taller than the workspace's shape (the screens
/// then keep their scale by the width, the camera by the height).
float GlobeScale(Vantle::Component* dummy)
{
    // Only x of the dummy's scale is read, so the globe scales uniformly; a dummy without the
    // property counts as 1.
    float const scale = ComponentProperties::Get(dummy, "scale", _Vector3<float>(1.0f, 1.0f, 1.0f)).x;
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    if (ui == nullptr)
    {
        return scale;
    }
    _Vector2<float> const screen = ui->GetScreenSize();
    _Vector2<float> const workspace = ui->GetWorkspaceSize();
    // A workspace side of zero would be a divisor below, so without usable sizes the dummy's scale
    // is returned uncorrected.
    if (workspace.x <= 0.0f || workspace.y <= 0.0f || screen.y <= 0.0f)
    {
        return scale;
    }
    float const byWidth = screen.x / workspace.x;
    float const byHeight = screen.y / workspace.y;
    // With a workspace of 1000 x 500 and a window of 1000 x 1000, byWidth is 1 and byHeight is 2,
    // so a scale of 2 becomes 1. In a window as wide as the workspace's shape or wider, the scale
    // is unchanged.
    return byWidth < byHeight ? scale * byWidth / byHeight : scale;
}
const char* const kGlobeInput = "@globeInput";
const char* const kThreatText = "@threatLevelValue";
const char* const kLocation = "@location";
const char* const kLocationText = "@text";
const char* const kLeaderboardList = "@leaderboardList";
const char* const kLocks = "@locks";
const char* const kLockPrefix = "lock";
const char* const kRow = "@row";
const char* const kBacking = "@backing";
// A key in the string table of the location text, not a component name.
const char* const kLocationTitle = "LOCATION_TITLE";
/// The title holds one number: the capital's place in the campaign.
const char* const kNumberMarks[] = {"%d", "%i"};
// Counted in bytes, and applied to the title before the capital's name is appended.
const size_t kMaxTitleLength = 63;

const Colour kOwnRowColour(0xFF38F3FFu);
const Colour kOwnRowShadowColour(0xFF023DFFu);
// The size is what sets the own row's shadow apart: other rows get 0, so the shadow colour they
// are given has no weight.
const float kOwnRowShadowSize = 5.0f;
const Colour kOtherRowColour(0xFFFFFFFFu);
const float kOtherRowShadowSize = 0.0f;

/// The component at the path under `root` when it is of the type; null otherwise.
template <typename T>
T* Find(Vantle::Component* root, char const* path)
{
    // A null root gives null, so lookups can be nested without a check between them. The type test
    // is what makes the downcast valid.
    Vantle::Component* found = root != nullptr ? root->GetComponent(Vantle::AsciiString(path)) : nullptr;
    return found != nullptr && found->IsInstanceOf(T::GetTypeInfoStatic()) ? static_cast<T*>(found) : nullptr;
}

/// As Find, for a part the screen binds: a screen without it, or with a part of another type
/// there, loses what the part shows, so the miss is reported.
template <typename T>
T* Bind(Vantle::Component* root, char const* path, Vantle::SourceLocation const& where = Vantle::SourceLocation::Current())
{
    T* found = Find<T>(root, path);
    // A null root is not reported: either there is no screen at all, or the parent's own Bind has
    // already reported the miss.
    if (found == nullptr && root != nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, path,
                                     Vantle::MissingNames::Where(where) + " below \"" + root->DescribeIdPath() + "\"");
    }
    return found;
}

/// The text of the key in the component's string table; false when the key is missing.
bool LookUp(Vantle::ComponentText* text, char const* key, std::string& value)
{
    Vantle::StringTable* table = text->GetStringTable();
    if (table == nullptr || key == nullptr)
    {
        return false;
    }
    Vantle::TranslatedString entry = table->GetString(key);
    Vantle::StringTableData::StringEntry const* found = entry.GetValue();
    if (found == nullptr || found->m_text == nullptr)
    {
        return false;
    }
    // Copied by the stored byte length rather than up to a terminator.
    value.assign(found->m_text, found->m_byteLength);
    return true;
}

/// The title with its number mark replaced by the number. Text from the string table is never
/// used as a format: only the mark is replaced, and the result is cut to the title's length.
std::string FormatTitle(std::string const& title, int number)
{
    std::string result = title;
    // Marks are tried in the order of the array and only one occurrence is replaced: "Stage %d: "
    // with 3 gives "Stage 3: ". A title without a mark stays as it is.
    for (char const* mark : kNumberMarks)
    {
        size_t const at = result.find(mark);
        if (at != std::string::npos)
        {
            result.replace(at, 2, std::to_string(number));
            break;
        }
    }
    if (result.size() > kMaxTitleLength)
    {
        result.resize(kMaxTitleLength);
    }
    return result;
}

// Writes all three properties in both cases, so a row component that showed the local player
// before goes back to the plain look when it is filled with another entry.
void StyleRowText(Vantle::Component* text, bool own)
{
    ComponentProperties::Set(text, "colour", own ? kOwnRowColour : kOtherRowColour);
    ComponentProperties::Set(text, "softShadowSize", own ? kOwnRowShadowSize : kOtherRowShadowSize);
    ComponentProperties::Set(text, "softShadowColour", own ? kOwnRowShadowColour : kOtherRowColour);
}

// Uses Find rather than Bind, so a row layout without one of the texts is accepted silently and
// the caller skips that text.
Vantle::ComponentText* RowText(Vantle::Component* row, char const* name)
{
    return Find<Vantle::ComponentText>(row, name);
}
} // namespace WorldMapScreenLocal
} // namespace

// The component pointers stay null until Init, and the other methods check them. A leaderboard
// index of -1 means that no page is awaited.
WorldMapScreen::WorldMapScreen(IWorldMapHost* host, Vantle::GameScene_Hazeland* scene, WorldManager* world)
    : m_host(host),
      m_globe(host, scene, world),
      m_root(nullptr),
      m_globeDummy(nullptr),
      m_globeInput(),
      m_threatText(nullptr),
      m_locationText(nullptr),
      m_leaderboardList(nullptr),
      m_touching(false),
      m_shown(false),
      m_hintsTimer(0.0f),
      m_leaderboardRequested(false),
      m_leaderboardIndex(-1)
{
    m_globe.SubscribeToCityChanged(WorldMap::CityChangedDelegate(this, &WorldMapScreen::OnContinentChanged));
}

// The input's events hold listeners that point at this object, so they have to be removed before
// it goes.
WorldMapScreen::~WorldMapScreen()
{
    Destroy();
}

void WorldMapScreen::Init(Vantle::Component* root)
{
    using namespace WorldMapScreenLocal;
    // Must come before m_globeInput is bound again, since the old component could not be reached
    // afterwards to remove its listeners.
    UnbindInput();
    m_root = root;
    m_touching = false;
    // Makes the next Update with an enabled dummy run the whole set-up in Enable.
    m_shown = false;
    m_globeDummy = Bind<Vantle::ComponentVisual>(root, kGlobeDummy);
    m_threatText = Bind<Vantle::ComponentText>(root, kThreatText);
    m_leaderboardList = Bind<Vantle::ComponentSwipie>(root, kLeaderboardList);
    m_globeInput = Bind<Vantle::ComponentVisual>(root, kGlobeInput);
    // The text is looked up below the location component. If that is missing, the inner Bind
    // reports it and the outer one passes null on without a second report.
    m_locationText = Bind<Vantle::ComponentText>(Bind<Vantle::Component>(root, kLocation), kLocationText);
    if (m_globeInput)
    {
        typedef Vantle::UIEvent<_Vector2<float> const&, bool&>::Listener TouchListener;
        Vantle::AddEventListener<_Vector2<float> const&, bool&>(m_globeInput.Get(), "OnTouchDownEvent",
                                                              TouchListener(this, &WorldMapScreen::WorldTouchDown));
        Vantle::AddEventListener<_Vector2<float> const&, bool&>(m_globeInput.Get(), "OnTouchUpEvent",
                                                              TouchListener(this, &WorldMapScreen::WorldTouchUp));
        // A finger lifted outside the component ends the touch as well; without this listener
        // m_touching would stay set after a drag off the globe.
        Vantle::AddEventListener<_Vector2<float> const&, bool&>(m_globeInput.Get(), "OnTouchUpHeldOutsideEvent",
                                                              TouchListener(this, &WorldMapScreen::WorldTouchUp));
    }
    m_locks.clear();
    Vantle::Component* locks = Bind<Vantle::Component>(root, kLocks);
    // Badges are numbered from 0 without gaps, and the first missing number ends the list: with
    // lock0, lock1 and lock3 only two are taken. That miss is the normal end, hence Find and no
    // report. The position in m_locks is also the capital's index in UpdateLocks.
    for (int n = 0; locks != nullptr; ++n)
    {
        std::string const name = std::string(kLockPrefix) + std::to_string(n);
        Vantle::ComponentVisual* lock = Find<Vantle::ComponentVisual>(locks, name.c_str());
        if (lock == nullptr)
        {
            break;
        }
        m_locks.push_back(lock);
    }
}

// Can be called repeatedly: the pointer is cleared at the end, so a second call leaves through the
// first branch.
void WorldMapScreen::UnbindInput()
{
    if (!m_globeInput)
    {
        // Never bound, or the UI has gone already (the game's end), taking the listeners with it.
        m_globeInput.Clear();
        return;
    }
    typedef Vantle::UIEvent<_Vector2<float> const&, bool&> TouchEvent;
    // Both handlers are taken off each event, so the loop need not repeat which one Init attached
    // where.
    for (char const* name : {"OnTouchDownEvent", "OnTouchUpEvent", "OnTouchUpHeldOutsideEvent"})
    {
        if (Vantle::UIEventBase* event = m_globeInput->FindEvent(Vantle::AsciiString(name)))
        {
            // The cast relies on Init having added its listeners with the same argument types;
            // change the two together.
            TouchEvent* touch = static_cast<TouchEvent*>(event);
            touch->RemoveListener(TouchEvent::Listener(this, &WorldMapScreen::WorldTouchDown));
            touch->RemoveListener(TouchEvent::Listener(this, &WorldMapScreen::WorldTouchUp));
        }
    }
    m_globeInput.Clear();
}

// Only records the touch. Update hands the flag to the globe, or clears it when the input is
// disabled.
void WorldMapScreen::WorldTouchDown(Vantle::Component*, _Vector2<float> const&, bool&)
{
    // The touch stays unhandled so the game's touch model sees it too.
    m_touching = true;
}

void WorldMapScreen::WorldTouchUp(Vantle::Component*, _Vector2<float> const&, bool&)
{
    m_touching = false;
}

// Without a root the trigger is dropped, so callers need no check of their own.
void WorldMapScreen::FireTrigger(char const* name)
{
    if (m_root != nullptr)
    {
        m_root->InvokeTrigger(Vantle::AsciiString(name));
    }
}

// The order matters: set-up comes before the switch of form, the switch before the globe's own
// update, and the locks and leaderboards follow last because they read the globe's state of this
// frame.
void WorldMapScreen::Update(float dt)
{
    bool const inputEnabled = m_globeInput && m_globeInput->IsEnabled();
    if (m_shown && m_globe.IsFullScreen() && inputEnabled)
    {
        float const before = m_hintsTimer;
        m_hintsTimer += dt;
        // Tests for the crossing rather than the value, so the hints are triggered once per reset
        // of the timer. From 4.99 a step of 0.02 reaches 5.01 and fires; the next frame starts
        // above the delay and does not.
        if (before < kHintsDelay && m_hintsTimer >= kHintsDelay)
        {
            FireTrigger("triggerShowHints");
        }
    }
    if (m_globeDummy == nullptr)
    {
        m_shown = false;
    }
    else if (m_globeDummy->IsEnabled())
    {
        if (!m_shown)
        {
            Enable();
        }
        // The globe's own flag remembers the last form, so this block runs only when the input has
        // been switched on or off.
        if (inputEnabled != m_globe.IsFullScreen())
        {
            m_globe.SetFullScreen(inputEnabled);
            if (inputEnabled)
            {
                if (WorldManager* world = m_globe.GetWorldManager())
                {
                    // Done before OnContinentChanged re-arms the request, because the request at
                    // the end of this Update passes on whether the board is refreshed.
                    world->ClearLeaderboardRefreshFlags();
                }
                OnContinentChanged();
            }
            // Needed for leaving full screen; on entering, OnContinentChanged has already hidden
            // the hints.
            FireTrigger("triggerHideHints");
        }
        if (!inputEnabled)
        {
            // An input disabled during a touch may not report the release, and the globe would go
            // on being held.
            m_touching = false;
        }
        // Recomputed in each frame, so the globe follows a dummy that is being moved or animated.
        // Without a host the UI position is used as it is.
        _Vector3<float> const position = m_host != nullptr
                                             ? m_host->UIAbsoluteToWorldMenu(m_globeDummy->GetAbsolutePosition())
                                             : m_globeDummy->GetAbsolutePosition();
        float const scale = WorldMapScreenLocal::GlobeScale(m_globeDummy);
        m_globe.Update(dt, position, scale, m_touching);
        m_shown = true;
    }
    else
    {
        // Only the frame in which the dummy goes off tears the globe down; later frames skip this.
        if (m_shown)
        {
            // A page that arrives after the globe has gone is then ignored by LoadedPageCallback.
            m_leaderboardIndex = -1;
            m_globe.Destroy();
        }
        m_shown = false;
    }
    UpdateLocks();
    UpdateLeaderboards();
}

// Called by Update only when the dummy is bound, so it is used here without a check. It leaves
// m_leaderboardRequested alone: OnContinentChanged is what asks for a new board.
void WorldMapScreen::Enable()
{
    _Vector3<float> const p = m_globeDummy->GetAbsolutePosition();
    // The set-up position goes through UIAbsoluteToWorld, while the placements here and in Update
    // go through UIAbsoluteToWorldMenu; the two conversions are not interchangeable.
    m_globe.Init(m_host != nullptr ? m_host->UIAbsoluteToWorld(p) : p);
    float const scale = WorldMapScreenLocal::GlobeScale(m_globeDummy);
    // A step of zero time without a touch places the globe before the texts are filled, without
    // advancing it.
    m_globe.Update(0.0f, m_host != nullptr ? m_host->UIAbsoluteToWorldMenu(p) : p, scale, false);
    WorldManager const* world = m_globe.GetWorldManager();
    if (m_threatText != nullptr && world != nullptr)
    {
        // The threat level counts from 0 but is shown from 1: a stored 0 reads "1".
        m_threatText->SetDataNameValue(Vantle::AsciiString(std::to_string(world->GetProgress().m_threatLevel + 1).c_str()));
    }
    m_hintsTimer = 0.0f;
    m_leaderboardIndex = -1;
    UpdateUI();
}

void WorldMapScreen::UpdateUI()
{
    using namespace WorldMapScreenLocal;
    int const selected = m_globe.GetSelectedIndex();
    WorldManager::CityCapital* capital = m_globe.GetSelectedCityInfo();
    if (m_locationText != nullptr && capital != nullptr)
    {
        std::string title;
        std::string name;
        std::string text;
        // Both keys must be found. If either is missing the text is set to empty, so the previous
        // capital's name does not stay on the screen.
        if (LookUp(m_locationText, kLocationTitle, title) && LookUp(m_locationText, capital->GetName()._GetPtr(), name))
        {
            text = FormatTitle(title, selected + 1) + name;
        }
        m_locationText->SetDataNameValue(Vantle::AsciiString(text.c_str()));
    }
    if (m_root != nullptr && selected >= 0)
    {
        // The screen's animations are named by the bare index, counted from 0: capital 3 plays
        // "3", although its title shows 4.
        Vantle::AsciiString const animation(std::to_string(selected).c_str());
        if (!m_root->HasAnimationBelow(animation))
        {
            // The screen shows nothing of the capital picked: say which one it lacks.
            Vantle::MissingNames::Report(Vantle::MissingNames::kAnimation, animation._GetPtr(),
                                         Vantle::MissingNames::Where() + " below \"" + m_root->DescribeIdPath() + "\"");
        }
        m_root->PlayAnimation(animation, true);
    }
}

// Runs on the globe's change of city and also from Update when the globe enters full screen, so
// the triggers match the selection from the start.
void WorldMapScreen::OnContinentChanged()
{
    UpdateUI();
    m_hintsTimer = 0.0f;
    WorldManager const* world = m_globe.GetWorldManager();
    int const selected = m_globe.GetSelectedIndex();
    int const current = world != nullptr ? world->GetProgress().m_capitalProgression : 0;
    bool const prestiged = world != nullptr && world->GetProgress().GetPrestigeLevel() >= 1;
    // With a progression of 3, capital 1 is already beaten and shows its leaderboard, 3 is the
    // current target and 5 is locked. Without a world the progression counts as 0.
    if (selected < current)
    {
        FireTrigger("triggerLeaderboard");
    }
    else if (selected == current)
    {
        FireTrigger(prestiged ? "triggerCurrentPrestiged" : "triggerCurrent");
    }
    else if (prestiged)
    {
        // After a prestige a locked capital gets the look of the current one first and the locked
        // variant on top, so the order of the two triggers matters.
        FireTrigger("triggerCurrentPrestiged");
        FireTrigger("triggerLockedPrestiged");
    }
    else
    {
        FireTrigger("triggerLocked");
    }
    FireTrigger("triggerHideHints");
    // Lets the next UpdateLeaderboards send one request for the capital now selected.
    m_leaderboardRequested = false;
}

// Pairs badge i with capital i, and stops at the shorter of the two lists.
void WorldMapScreen::UpdateLocks()
{
    WorldProperties::WorldMapInput const& input = m_globe.GetInput();
    WorldManager const* world = m_globe.GetWorldManager();
    int const current = world != nullptr ? world->GetProgress().m_capitalProgression : 0;
    size_t i = 0;
    for (; i < m_locks.size() && static_cast<int>(i) < m_globe.GetNumCities(); ++i)
    {
        Vantle::ComponentVisual* lock = m_locks[i];
        WorldMapCity const& city = *m_globe.GetCity(static_cast<int>(i));
        float depth = 0.0f;
        // IsSelectable also gives the depth that the fade and the scale below are computed from.
        bool const shown = m_globe.IsFullScreen() && m_globe.IsSelectable(city, &depth);
        lock->SetEnabled(shown);
        if (!shown)
        {
            continue;
        }
        _Vector3<float> position;
        city.GetWorldPosition(position);
        if (m_host != nullptr)
        {
            ComponentProperties::Set(lock, "position", m_host->WorldMenuToUI(position));
        }
        // Fade and growth run from infoFadeEnd up to infoFadeStart. With -40 and 20 the range is
        // 60: a depth of -10 gives e = 30, an alpha of 0.5 and, with a minimum and factor of 0.2,
        // a scale of 0.3. Alpha stops at 1 beyond the start, while the scale goes on growing: a
        // depth of 50 gives 0.5.
        float const e = depth - input.m_infoFadeEnd;
        float const range = input.m_infoFadeStart - input.m_infoFadeEnd;
        float const alpha = e < 0.0f ? 0.0f : (e >= range ? 1.0f : e / range);
        float const scale = e > 0.0f ? input.m_infoScaleMin + (e / range) * input.m_infoScaleFactor : input.m_infoScaleMin;
        Colour const colour = ComponentProperties::Get(lock, "colour", Colour::White);
        // Adding a half before the floor rounds to the nearest step: 0.5 gives 128.
        u32 const a = static_cast<u32>(std::floor(alpha * 255.0f + 0.5f));
        // Only the alpha byte is replaced, so the badge keeps the tint its screen gave it.
        ComponentProperties::Set(lock, "colour", Colour((colour.GetARGB() & 0x00FFFFFFu) | (a << 24)));
        ComponentProperties::Set(lock, "scale", _Vector3<float>(scale, scale, scale));
        char const* animation = static_cast<int>(i) == current ? "active" : (static_cast<int>(i) > current ? "locked" : "destroyed");
        lock->PlayAnimation(Vantle::AsciiString(animation), true);
    }
    // Badges beyond the number of capitals have nothing to mark; i carries on from the loop above.
    for (; i < m_locks.size(); ++i)
    {
        m_locks[i]->SetEnabled(false);
    }
}

// Called in every Update but acts once after each OnContinentChanged.
void WorldMapScreen::UpdateLeaderboards()
{
    if (m_leaderboardRequested)
    {
        return;
    }
    // Set before the checks, so a failed attempt also counts: without a connection or a capital
    // nothing is retried until the selection changes or the globe enters full screen again.
    m_leaderboardRequested = true;
    if (m_host != nullptr && !m_host->IsInternetReachable())
    {
        FireTrigger("@noInternet");
        return;
    }
    WorldManager::CityCapital* capital = m_globe.GetSelectedCityInfo();
    if (capital == nullptr)
    {
        return;
    }
    Leaderboard& board = capital->GetLeaderboard();
    // Recorded before the request, so that a callback made during the call already finds the index
    // it compares with.
    m_leaderboardIndex = m_globe.GetSelectedIndex();
    board.CheckForServerUpdates(Leaderboard::PageDelegate(this, &WorldMapScreen::LoadedPageCallback), !board.IsRefreshed());
}

// May run several times for one request, as the download's status changes. The early returns are
// ordered: answers no longer wanted, then connection, error and progress, and only a finished page
// reaches the list.
void WorldMapScreen::LoadedPageCallback(Vantle::LeaderboardErrorType error, Vantle::ILeaderboardPage* page,
                                        Vantle::LeaderboardDownloadStatus status)
{
    using namespace WorldMapScreenLocal;
    if (m_leaderboardIndex == -1 || error == Vantle::LEADERBOARDERROR_BUSY)
    {
        return;
    }
    if (m_host != nullptr && !m_host->IsInternetReachable())
    {
        FireTrigger("@noInternet");
        return;
    }
    if (error != Vantle::LEADERBOARDERROR_NONE)
    {
        FireTrigger("@error");
        return;
    }
    if (status == Vantle::LEADERBOARDDOWNLOAD_STARTED)
    {
        FireTrigger("@loading");
        return;
    }
    if (status != Vantle::LEADERBOARDDOWNLOAD_FINISHED || page == nullptr)
    {
        return;
    }
    WorldManager* world = m_globe.GetWorldManager();
    // The page is matched by its own id, not by the selection, which may have changed since the
    // request.
    Vantle::AsciiString const id(page->GetLeaderboardId());
    WorldManager::CityCapital* capital = world != nullptr ? world->GetCapitalByLeaderboardId(id) : nullptr;
    int const index = world != nullptr ? world->GetCapitalIndexByLeaderboardId(id) : -1;
    if (capital != nullptr)
    {
        // Cached even when the page is not the one on display: if capital 2 was asked for and 4 is
        // awaited now, the page of 2 is stored and the list is left alone.
        capital->GetLeaderboard().CacheLeaderboardRecords(page);
    }
    if (m_leaderboardList == nullptr || index != m_leaderboardIndex)
    {
        return;
    }
    // Only entries with a score above 0 are listed. This count and the loop that fills the rows
    // must use the same condition, or rows and pages would no longer match.
    unsigned long rows = 0;
    for (i32 i = 0; i < page->GetEntryCount(); ++i)
    {
        Vantle::ILeaderboardEntry* entry = page->GetEntry(i);
        rows += entry != nullptr && entry->GetScore() > 0 ? 1u : 0u;
    }
    // Resized before the check for zero, so an empty board also drops the rows of the previous
    // one.
    m_leaderboardList->ResizePageArray(rows);
    if (rows == 0)
    {
        FireTrigger("@noFriends");
        return;
    }
    FireTrigger("@leaderboardOk");
    int k = 0;
    for (i32 i = 0; i < page->GetEntryCount(); ++i)
    {
        Vantle::ILeaderboardEntry* entry = page->GetEntry(i);
        if (entry == nullptr || entry->GetScore() <= 0)
        {
            continue;
        }
        // k counts listed entries and i all of them: scores of 500, 0 and 300 fill pages 0 and 1.
        // It advances even if the page has no row component, so later entries keep their places.
        Vantle::Component* pageComponent = m_leaderboardList->GetPage(k++);
        Vantle::Component* row = Find<Vantle::Component>(pageComponent, kRow);
        if (row == nullptr)
        {
            continue;
        }
        // Display names are not unique: the own row is the one of the local player's id.
        bool const own = Leaderboard::IsLocalPlayerEntry(entry);
        Vantle::IUser* user = entry->GetUser();
        if (Vantle::ComponentText* name = RowText(row, "name"))
        {
            name->SetDataNameValue(Vantle::AsciiString(user != nullptr ? user->GetDisplayName() : ""));
            StyleRowText(name, own);
        }
        if (Vantle::ComponentText* score = RowText(row, "score"))
        {
            // The entry's score is above 0 here, so the cast to unsigned keeps its value.
            score->SetStringOverride(Vantle::MakeStringSource(CreateMoneyString(static_cast<u64>(entry->GetScore()), false)));
            StyleRowText(score, own);
        }
        if (Vantle::ComponentText* rank = RowText(row, "rank"))
        {
            rank->SetDataNameValue(Vantle::AsciiString(std::to_string(entry->GetRank()).c_str()));
            StyleRowText(rank, own);
        }
        if (Vantle::Component* backing = Find<Vantle::Component>(row, kBacking))
        {
            // Odd ranks have the backing and even ones do not, which stripes the list.
            backing->SetEnabled(entry->GetRank() % 2 != 0);
        }
        if (own && capital != nullptr)
        {
            // Reached only for the local player's entry, once the page has been cached above.
            capital->GetLeaderboard().SyncSaveFileScore(world);
        }
    }
}

// Takes taps from anywhere on the screen and passes on those within the input's bounds, edges
// included. Without a host the position cannot be converted, so the tap is dropped.
void WorldMapScreen::OnTapped(WorldMapTouch const& touch)
{
    if (!m_globeInput || !m_globeInput->IsEnabled() || m_host == nullptr)
    {
        return;
    }
    _Vector3<float> const ui = m_host->ScreenToUIAbsolute(touch.m_position);
    Vantle::VantleRectangleT<float> const bounds = m_globeInput->GetScreenBounds();
    if (ui.x < bounds.left || ui.x > bounds.right || ui.y < bounds.top || ui.y > bounds.bottom)
    {
        return;
    }
    // The globe gets the touch as it came; the converted position serves the bounds test only.
    m_globe.OnTapped(touch);
}

void WorldMapScreen::MapSetSelectedCapital(bool select)
{
    WorldMapCity* city = m_globe.GetSelectedCity();
    WorldManager* world = m_globe.GetWorldManager();
    if (city == nullptr || world == nullptr)
    {
        return;
    }
    if (city->GetState() == WorldMapCity::STATE_LOCKED && world->GetProgress().GetPrestigeLevel() < 1)
    {
        // A refused choice turns the globe back to the previous city and leaves the world's
        // selection untouched, whatever `select` says.
        m_globe.SelectPrevCity();
        return;
    }
    world->MapSetSelectedCapital(city->GetCapital(), select);
}

void WorldMapScreen::MapReturnToPrevCapital()
{
    if (m_globe.GetSelectedCity() != nullptr)
    {
        m_globe.SelectPrevCity();
    }
}

// Also run by the destructor. The listeners go first, and the index of -1 makes a late leaderboard
// page fall through.
void WorldMapScreen::Destroy()
{
    UnbindInput();
    m_leaderboardIndex = -1;
    m_globe.Destroy();
}
