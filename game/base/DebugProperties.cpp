/*
 * Holds the debug settings as named, editable properties and carries their changes into the
 * running game. SetupProperty links members to properties; a change handler then reads the linked
 * member and either calls a callback in m_actions, updates the debug UI or flips further switches.
 * The time buttons and the mouse wheel work directly on playback state and on the camera instead.
 * Two editor functions walk the property tree, one to report counts and sizes by type, the other
 * to strip redundant properties.
 */
#include "DebugProperties.h"

#include "GamePropertyDeclare.h"

#include "GameCamera.h"

#include "core/text/DebugPrint.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyEnum.h"
#include "properties/GamePropertyManager.h"
#include "properties/IGamePropertyBuilder.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/Component.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/text/ComponentText.h"

#include <cstring>
#include <map>

VANTLE_PROPERTY_CLASS_REGISTER(DebugProperties, GamePropertyTemplate)

const char* const DebugProperties::kFilePath = "properties/debugProperties.xml";
const char* const DebugProperties::kId = "DebugProperties";

namespace
{
namespace DebugPropertiesLocal
{
const char* const kDebugControls = "@debugControls";
const char* const kDebugInfo = "@debugInfo";
// Indexed by the slot given to SetDebugInfo, whose range check has to stay in step with the length
// of this list.
const char* const kDebugInfoLines[] = {"text0", "text1", "text2"};
const char* const kScrollAction = "ScrollMove";
const char* const kProfileScenario = "profileScenario";
const char* const kPrintCountsFunction = "PrintGamePropertyCounts";
const char* const kRemoveRedundantFunction = "RemoveAllReduntantProperties";
const char* const kButtonPressedEvent = "OnButtonPressed";
const char* const kTouchDownEvent = "OnTouchDownEvent";
const char* const kTouchUpEvent = "OnTouchUpEvent";
const char* const kTouchMovedOutsideEvent = "OnTouchMovedOutsideEvent";
// The time buttons set m_timeScale to one of these three factors: 0.25 is a quarter of normal
// speed, 4 is four times it.
const float kNormalSpeed = 1.0f;
const float kSlowSpeed = 0.25f;
const float kFastSpeed = 4.0f;
const int kBytesPerKilobyte = 1024;

// The switches the waypoint tap modes turn on together.
const char* const kWaypointModeSwitches[] = {"Free Camera", "godMode", "disableEnemySpawn", "disableSnakeMovement",
                                             "disableScenarioProgression"};


// Gives null both when there is no user interface manager and when the lookup finds nothing, so
// callers need just one check.
Vantle::Component* FindFromRoot(char const* path)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    return Vantle::UserInterfaceManager::GetInstance()->FindComponent(Vantle::AsciiString(path));
}

/// Removes, then adds, a listener to a child's event of that name: showing the controls again
/// binds each handler once.
template <typename... Args>
void Rebind(Vantle::Component* parent, char const* child, char const* eventName,
            typename Vantle::UIEvent<Args...>::Listener const& listener)
{
    Vantle::Component* component = parent->GetComponent(Vantle::AsciiString(child));
    if (component == nullptr)
    {
        return;
    }
    Vantle::UIEventBase* event = component->FindEvent(Vantle::AsciiString(eventName));
    if (event == nullptr)
    {
        return;
    }
    // The cast is unchecked: Args must be exactly the argument types the named event was created
    // with, or the listener calls go wrong.
    auto* typed = static_cast<Vantle::UIEvent<Args...>*>(event);
    typed->RemoveListener(listener);
    typed->AddListener(listener);
}

// The own counts cover properties of exactly one type, the totals also those of types derived from
// it. One property of a type D based on B adds 1 to the own count of D and 1 to the totals of both
// D and B.
struct TypeCounts
{
    int m_own = 0;
    int m_ownRedundant = 0;
    int m_total = 0;
    int m_totalRedundant = 0;
};

// A type without a builder counts as 0 bytes, so it adds nothing to the memory sums.
unsigned InstanceSize(GamePropertyTypeInfo const* type)
{
    return type != nullptr && type->m_builder != nullptr ? type->m_builder->GetInstanceSize() : 0;
}

// Writes the type's line first and then recurses into its derived types, each level indented by
// two more spaces, so the report reads as an inheritance tree.
void AppendTypeLines(std::string& report, GamePropertyTypeInfo const* type, int depth,
                     std::map<GamePropertyTypeInfo const*, TypeCounts> const& counts)
{
    if (type == nullptr)
    {
        return;
    }
    auto const found = counts.find(type);
    // A type with no properties in the tree has no map entry; it is still printed, with zeros, so
    // that its derived types keep their place below it.
    TypeCounts const none;
    TypeCounts const& entry = found != counts.end() ? found->second : none;
    std::string line;
    for (int level = 0; level < depth; ++level)
    {
        line += "  ";
    }
    std::string text;
    // A 48 byte type named Foo with 5 properties, 2 of them redundant, reads "Foo(48b) - 5 total
    // (2 redundant)".
    Vantle::StringFormat(text, "{0}({1}b) - {2} total ({3} redundant)\n", type->m_name._GetPtr(), InstanceSize(type),
                         entry.m_total, entry.m_totalRedundant);
    report += line + text;
    for (GamePropertyTypeInfo const* derived : type->m_derivedTypes)
    {
        AppendTypeLines(report, derived, depth + 1, counts);
    }
}
} // namespace DebugPropertiesLocal
} // namespace

// The initial values of the linked members repeat the defaults passed in SetupProperty; change
// both together. The camera starts as null, which CamMouseWheel checks for.
DebugProperties::DebugProperties()
    : m_powerupSpawnStyle(PowerupSpawnStyle::POWERUP_SPAWN_BUILDINGS),
      m_debugTap(DebugTap::DEBUGTAP_NONE),
      m_segmentInsertion(SegmentInsertion::INSERTION_AUTO),
      m_godMode(false),
      m_showRangeIndicator(false),
      m_disableEnemySpawn(false),
      m_disableSnakeMovement(false),
      m_disableScenarioProgression(false),
      m_disableBuildingDamage(false),
      m_showCollision(Collision::CF_NONE),
      m_disableSnakeWeapons(false),
      m_disableEnemyWeapons(false),
      m_freeCamera(false),
      m_showWaypoints(false),
      m_forceShortScenarios(false),
      m_forceShortMissions(false),
      m_forceShortCapitals(false),
      m_jumpToCapital(-1),
      m_fastLifeRespawn(false),
      m_showDebugInfo(false),
      m_showTimeControls(false),
      m_testEmitterLayer(DRAWLAYER_SHADOWS),
      m_segmentSpawnColour(SegmentColour::head),
      m_enableGameProfile(false),
      m_lotsOfPowerups(false),
      m_freezeSnakeConfiguration(false),
      m_disableWorldProgression(false),
      m_overridePrestige(-1),
      m_doPrestigeNow(false),
      m_timeScale(DebugPropertiesLocal::kNormalSpeed),
      m_singleStep(0),
      m_paused(0),
      m_timeButtonHeld(0),
      m_gameCamera(nullptr)
{
}

DebugProperties::~DebugProperties() = default;

// The names given here are also lookup keys: SetSwitch finds children by them, and GadgetChanged
// and WeaponChanged compare property IDs with them. Renaming a property means changing those
// strings too, otherwise the lookup misses and the change is silently ignored.
void DebugProperties::SetupProperty()
{
    typedef Vantle::AsciiString Text;
    SetSaveXmlPath(Text(kFilePath));
    SetID(Text(kId));
    DeclareLinkedProperty(this, m_powerupSpawnStyle, "powerupSpawnStyle", PowerupSpawnStyle::POWERUP_SPAWN_BUILDINGS);
    DeclareLinkedProperty(this, m_debugTap, "debug tap", DebugTap::DEBUGTAP_NONE, &DebugProperties::DebugInputChanged);
    DeclareLinkedProperty(this, m_segmentInsertion, "segmentInsertion", SegmentInsertion::INSERTION_AUTO);
    DeclareLinkedProperty(this, m_godMode, "godMode", false);
    DeclareLinkedProperty(this, m_showRangeIndicator, "showRangeIndicator", false);
    DeclareLinkedProperty(this, m_disableEnemySpawn, "disableEnemySpawn", false);
    DeclareLinkedProperty(this, m_disableSnakeMovement, "disableSnakeMovement", false);
    DeclareLinkedProperty(this, m_disableScenarioProgression, "disableScenarioProgression", false);
    DeclareLinkedProperty(this, m_disableBuildingDamage, "disableBuildingDamage", false);
    DeclareLinkedProperty(this, m_showCollision, "show collision", Collision::CF_NONE);
    DeclareLinkedProperty(this, m_disableSnakeWeapons, "disableSnakeWeapons", false);
    DeclareLinkedProperty(this, m_disableEnemyWeapons, "disableEnemyWeapons", false);
    DeclareLinkedProperty(this, m_freeCamera, "Free Camera", false);
    DeclareLinkedProperty(this, m_showWaypoints, "showWaypoints", false, &DebugProperties::ShowWaypointsChanged);
    DeclareLinkedProperty(this, m_forceShortScenarios, "forceShortScenarios", false);
    DeclareLinkedProperty(this, m_forceShortMissions, "Force Short Missions", false);
    DeclareLinkedProperty(this, m_forceShortCapitals, "Force Short Capitals", false);
    DeclareLinkedProperty(this, m_jumpToCapital, "jumpToCapital", -1, &DebugProperties::JumpToCapitalChanged);
    DeclareLinkedProperty(this, m_fastLifeRespawn, "Fast Life Respawn", false);
    DeclareLinkedProperty(this, m_showDebugInfo, "showDebugInfo", false, &DebugProperties::ShowDebugInfoChanged);
    DeclareLinkedProperty(this, m_showTimeControls, "showTimeControls", false,
                          &DebugProperties::ShowTimeControlsChanged);
    // The game gives it the particle system's emitter names as its editor picker when it starts.
    DeclareLinkedProperty(this, m_testEmitterName, "Test emitter name", Text(), &DebugProperties::TestEmitterChanged);
    DeclareLinkedProperty(this, m_testEmitterLayer, "Test emitter layer", DRAWLAYER_SHADOWS);
    // The three slots share one handler, which works out the slot from the ID of the property that
    // changed.
    DeclareLinkedProperty(this, m_gadgetEquipped[0], "gadgetEquipped0", Text(), &DebugProperties::GadgetChanged);
    DeclareLinkedProperty(this, m_gadgetEquipped[1], "gadgetEquipped1", Text(), &DebugProperties::GadgetChanged);
    DeclareLinkedProperty(this, m_gadgetEquipped[2], "gadgetEquipped2", Text(), &DebugProperties::GadgetChanged);
    DeclareLinkedProperty(this, m_segmentSpawnColour, "segmentSpawnColour", SegmentColour::head);
    DeclareLinkedProperty(this, m_overrideScenarioSelect, "overrideScenarioSelect", Text());
    DeclareLinkedProperty(this, m_enableGameProfile, "enableGameProfile", false, &DebugProperties::ProfilingChanged);
    DeclareLinkedProperty(this, m_lotsOfPowerups, "lotsOfPowerups", false);
    DeclareLinkedProperty(this, m_freezeSnakeConfiguration, "freezeSnakeConfiguration", false,
                          &DebugProperties::FreezeSegments);
    DeclareLinkedProperty(this, m_disableWorldProgression, "disableWorldProgression", false);
    DeclareLinkedProperty(this, m_overridePrestige, "overridePrestige", -1);
    DeclareLinkedProperty(this, m_doPrestigeNow, "doPrestigeNow", false, &DebugProperties::DoPrestige);
    DeclareLinkedProperty(this, m_redWeapon, "redWeapon", Text("missile"), &DebugProperties::WeaponChanged);
    DeclareLinkedProperty(this, m_blueWeapon, "blueWeapon", Text("lightning"), &DebugProperties::WeaponChanged);
    DeclareLinkedProperty(this, m_yellowWeapon, "yellowWeapon", Text("sniper"), &DebugProperties::WeaponChanged);
    DeclareLinkedProperty(this, m_greenWeapon, "greenWeapon", Text(), &DebugProperties::WeaponChanged);
    DeclareLinkedProperty(this, m_orangeWeapon, "orangeWeapon", Text("flameThrower"), &DebugProperties::WeaponChanged);
    DeclareLinkedProperty(this, m_purpleWeapon, "purpleWeapon", Text("droneLauncher"), &DebugProperties::WeaponChanged);

    // Playback state is not declared as properties, so it is reset by hand: running, at normal
    // speed, with no step pending and no button held.
    m_paused = 0;
    m_timeButtonHeld = 0;
    m_singleStep = 0;
    m_timeScale = DebugPropertiesLocal::kNormalSpeed;
    // The input manager keeps the callback until it is destroyed, which the game does before it
    // lets these properties go.
    Vantle::InputManager::GetInstance()->RegisterInputCallback(
        StringHash(DebugPropertiesLocal::kScrollAction,
                   static_cast<int>(std::strlen(DebugPropertiesLocal::kScrollAction))),
        Vantle::InputManager::Callback(this, &DebugProperties::CamMouseWheel));

    // This text exists only to satisfy the declaration, which needs a variable to link to. The
    // lasting value is held by the property kept in m_languageOverride.
    Vantle::AsciiString language;
    GamePropertyBaseType<Vantle::AsciiString>* languageProperty =
        DeclareLinkedProperty(this, language, "Language Override", Text(), &DebugProperties::LanguageChanged);
    if (languageProperty != nullptr)
    {
        // The link has to go before this method returns, or the property would keep pointing at a
        // local that no longer exists.
        languageProperty->RemoveLink(&language);
        languageProperty->StringValues() = GameProperty::StringValuesDelegate(this, &DebugProperties::LanguagePicker);
    }
    m_languageOverride = languageProperty;
}

// Changes a bool property through the property itself rather than through the linked member, so
// that a change event goes out as well.
void DebugProperties::SetSwitch(char const* key, bool value)
{
    GameProperty* child = GetChild(key).Get();
    // The type is checked before the cast is used: an unknown key, or one that names a property of
    // another type, gives null and the call does nothing.
    auto* typed = static_cast<GamePropertyBaseType<bool>*>(
        GameProperty::TryCastTo(child, &GamePropertyBaseType<bool>::TypeInfo));
    if (typed == nullptr)
    {
        return;
    }
    typed->m_value = value;
    // Sent after the store, so that listeners find the new value in the property.
    typed->SendValueChangeEvent(Vantle::AsciiString());
}

// Both waypoint modes turn the whole group of switches on, and any other mode turns the whole
// group off, including switches set by hand. Choosing DEBUGTAP_KILL while godMode is on therefore
// clears godMode. The mode is read from the linked member, so that must already hold the new value
// when this runs.
void DebugProperties::DebugInputChanged(GameProperty*)
{
    bool const waypoints =
        m_debugTap == DebugTap::DEBUGTAP_CREATE_WAYPOINT || m_debugTap == DebugTap::DEBUGTAP_LINK_WAYPOINT;
    // An unbound action is skipped, but the switches below still follow the mode.
    if (!m_actions.m_setWaypointSpritesEnabled.IsEmpty())
    {
        m_actions.m_setWaypointSpritesEnabled(waypoints);
    }
    for (char const* key : DebugPropertiesLocal::kWaypointModeSwitches)
    {
        SetSwitch(key, waypoints);
    }
}

// Drives the same action as DebugInputChanged, so whichever of the two properties changed last
// decides whether the sprites show.
void DebugProperties::ShowWaypointsChanged(GameProperty*)
{
    if (!m_actions.m_setWaypointSpritesEnabled.IsEmpty())
    {
        m_actions.m_setWaypointSpritesEnabled(m_showWaypoints);
    }
}

// Passes the number on without a range check, the default -1 included.
void DebugProperties::JumpToCapitalChanged(GameProperty*)
{
    if (!m_actions.m_jumpToCapital.IsEmpty())
    {
        m_actions.m_jumpToCapital(m_jumpToCapital);
    }
}

// If the component is not there, the setting is kept in the member but nothing is shown or hidden.
void DebugProperties::ShowDebugInfoChanged(GameProperty*)
{
    Vantle::Component* info = DebugPropertiesLocal::FindFromRoot(DebugPropertiesLocal::kDebugInfo);
    if (info != nullptr)
    {
        info->SetIsEnabled(m_showDebugInfo);
    }
}

void DebugProperties::SetDebugInfo(Vantle::AsciiString const& text, DebugInfoSlot slot) const
{
    // The slot is about to index an array of three names, so a value outside the range must be
    // turned away first.
    if (slot < DEBUGINFO_SLOT_0 || slot > DEBUGINFO_SLOT_2)
    {
        return;
    }
    Vantle::Component* info = DebugPropertiesLocal::FindFromRoot(DebugPropertiesLocal::kDebugInfo);
    if (info == nullptr)
    {
        return;
    }
    Vantle::Component* line = info->GetComponent(Vantle::AsciiString(DebugPropertiesLocal::kDebugInfoLines[slot]));
    // The type test guards the static_cast below: a component of that name which is not a text is
    // left alone.
    if (line == nullptr || !line->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
    {
        return;
    }
    static_cast<Vantle::ComponentText*>(line)->SetDataNameValue(text);
}

// Showing the controls also binds their buttons; hiding them keeps the listeners, which is why
// Rebind has to cope with being run again.
void DebugProperties::ShowTimeControlsChanged(GameProperty*)
{
    Vantle::Component* controls = DebugPropertiesLocal::FindFromRoot(DebugPropertiesLocal::kDebugControls);
    if (controls == nullptr)
    {
        return;
    }
    controls->SetIsEnabled(m_showTimeControls);
    // With the controls hidden there is no play button to press, so the pause is lifted here. The
    // time scale is left as it was.
    if (!m_showTimeControls)
    {
        m_paused = 0;
        return;
    }
    // Rebind does not verify event types, so these argument lists must match the button and touch
    // events they are used with.
    typedef Vantle::UIEvent<bool&>::Listener ButtonListener;
    typedef Vantle::UIEvent<_Vector2<float> const&, bool&>::Listener TouchListener;
    using DebugPropertiesLocal::Rebind;
    Rebind<bool&>(controls, "play", DebugPropertiesLocal::kButtonPressedEvent,
                  ButtonListener(this, &DebugProperties::PlayPressed));
    Rebind<bool&>(controls, "pause", DebugPropertiesLocal::kButtonPressedEvent,
                  ButtonListener(this, &DebugProperties::PausePressed));
    Rebind<bool&>(controls, "step", DebugPropertiesLocal::kButtonPressedEvent,
                  ButtonListener(this, &DebugProperties::StepPressed));
    Rebind<_Vector2<float> const&, bool&>(controls, "slow", DebugPropertiesLocal::kTouchDownEvent,
                                          TouchListener(this, &DebugProperties::SlowDown));
    Rebind<_Vector2<float> const&, bool&>(controls, "fast", DebugPropertiesLocal::kTouchDownEvent,
                                          TouchListener(this, &DebugProperties::FastDown));
    // Lifting the finger and sliding it off the button both end the hold. Without the second
    // event, a finger that slid away could leave m_timeButtonHeld set and the speed changed.
    for (char const* button : {"slow", "fast"})
    {
        Rebind<_Vector2<float> const&, bool&>(controls, button, DebugPropertiesLocal::kTouchUpEvent,
                                              TouchListener(this, &DebugProperties::TimeButtonUp));
        Rebind<_Vector2<float> const&, bool&>(controls, button, DebugPropertiesLocal::kTouchMovedOutsideEvent,
                                              TouchListener(this, &DebugProperties::TimeButtonUp));
    }
}

// Only lets go of the current test emitter; the new name is not passed along and stays in
// m_testEmitterName.
void DebugProperties::TestEmitterChanged(GameProperty*)
{
    if (!m_actions.m_releaseTestEmitter.IsEmpty())
    {
        m_actions.m_releaseTestEmitter();
    }
}

void DebugProperties::GadgetChanged(GameProperty* property)
{
    if (property == nullptr || m_actions.m_equipGadget.IsEmpty())
    {
        return;
    }
    // Listed in slot order, because the position found is used as the slot: "gadgetEquipped1"
    // matches at index 1 and sends m_gadgetEquipped[1].
    char const* const keys[] = {"gadgetEquipped0", "gadgetEquipped1", "gadgetEquipped2"};
    for (int slot = 0; slot < 3; ++slot)
    {
        if (property->GetID() == Vantle::AsciiString(keys[slot]))
        {
            m_actions.m_equipGadget(slot, m_gadgetEquipped[slot]);
            return;
        }
    }
}

void DebugProperties::WeaponChanged(GameProperty* property)
{
    if (property == nullptr || m_actions.m_equipWeapon.IsEmpty())
    {
        return;
    }
    // One row ties a property name to its segment colour and to the member holding the weapon's
    // name. The row points at the member, so the text sent is the one current at the time of the
    // call.
    struct WeaponSwitch
    {
        char const* m_key;
        SegmentColour::Colour m_colour;
        Vantle::AsciiString const* m_name;
    };
    WeaponSwitch const switches[] = {
        {"redWeapon", SegmentColour::red, &m_redWeapon},
        {"yellowWeapon", SegmentColour::yellow, &m_yellowWeapon},
        {"blueWeapon", SegmentColour::blue, &m_blueWeapon},
        {"orangeWeapon", SegmentColour::orange, &m_orangeWeapon},
        {"greenWeapon", SegmentColour::green, &m_greenWeapon},
        {"purpleWeapon", SegmentColour::purple, &m_purpleWeapon},
    };
    // The keys differ from one another, so at most one row matches and the order of the table does
    // not matter. A property with another ID equips nothing.
    for (WeaponSwitch const& entry : switches)
    {
        if (property->GetID() == Vantle::AsciiString(entry.m_key))
        {
            m_actions.m_equipWeapon(entry.m_colour, *entry.m_name);
            return;
        }
    }
}

void DebugProperties::ProfilingChanged(GameProperty*)
{
    // Acts only on switching on; switching off does not restore god mode or the scenario override.
    if (!m_enableGameProfile)
    {
        return;
    }
    // Members only: the stored switches keep their values.
    m_godMode = true;
    m_overrideScenarioSelect = Vantle::AsciiString(DebugPropertiesLocal::kProfileScenario);
}

void DebugProperties::FreezeSegments(GameProperty*)
{
    // Segments are recorded at the moment the freeze is switched on; switching it off calls
    // nothing.
    if (m_freezeSnakeConfiguration && !m_actions.m_recordSegments.IsEmpty())
    {
        m_actions.m_recordSegments();
    }
}

// Makes a stored switch behave like a push button: it runs the action once and then sets itself
// back to false.
void DebugProperties::DoPrestige(GameProperty*)
{
    // The reset at the end sends a change event of its own. Should that lead back here, the flag
    // is false by then and the call stops, instead of running the action again.
    if (!m_doPrestigeNow)
    {
        return;
    }
    if (!m_actions.m_doPrestige.IsEmpty())
    {
        m_actions.m_doPrestige();
    }
    // Reset even when no action is bound, so the switch can be pressed again later.
    SetSwitch("doPrestigeNow", false);
}

void DebugProperties::LanguageChanged(GameProperty*)
{
}

void DebugProperties::LanguagePicker(std::vector<Vantle::AsciiString>&, GameProperty*)
{
}

// The only button handler that clears the pause; it also drops any slow or fast speed still set.
void DebugProperties::PlayPressed(Vantle::Component*, bool&)
{
    m_timeScale = DebugPropertiesLocal::kNormalSpeed;
    m_paused = 0;
}

// Ends a slow or fast hold as well, but keeps the time scale as it was.
void DebugProperties::PausePressed(Vantle::Component*, bool&)
{
    m_paused = 1;
    m_timeButtonHeld = 0;
}

// Stays paused and raises a request for one step at normal speed. The button handlers never clear
// m_singleStep, so whoever carries out the step has to do so.
void DebugProperties::StepPressed(Vantle::Component*, bool&)
{
    m_timeScale = DebugPropertiesLocal::kNormalSpeed;
    m_paused = 1;
    m_singleStep = 1;
}

// The pause is set together with the hold flag, so it is still set once the button is let go.
// Pressing gives scale 0.25, paused 1, held 1; TimeButtonUp then leaves scale 1, paused 1, held 0.
void DebugProperties::SlowDown(Vantle::Component*, _Vector2<float> const&, bool&)
{
    m_timeScale = DebugPropertiesLocal::kSlowSpeed;
    m_paused = 1;
    m_timeButtonHeld = 1;
}

// Same scheme as SlowDown, at four times normal speed; if both buttons are touched, the later
// press sets the speed.
void DebugProperties::FastDown(Vantle::Component*, _Vector2<float> const&, bool&)
{
    m_timeScale = DebugPropertiesLocal::kFastSpeed;
    m_paused = 1;
    m_timeButtonHeld = 1;
}

// Leaves m_paused alone, so a slow or fast run ends in a pause until play is pressed. Running it
// twice for one touch does no harm, as it only sets fixed values.
void DebugProperties::TimeButtonUp(Vantle::Component*, _Vector2<float> const&, bool&)
{
    m_timeScale = DebugPropertiesLocal::kNormalSpeed;
    m_timeButtonHeld = 0;
}

bool DebugProperties::CamMouseWheel(Vantle::InputEvent* event)
{
    // The wheel moves the camera only in free camera mode and with a camera set; the return value
    // is true either way.
    if (!m_freeCamera || m_gameCamera == nullptr || event == nullptr)
    {
        return true;
    }
    // Builds on the target zoom rather than the zoom currently shown, so several scroll events in
    // a row add up.
    float zoom = m_gameCamera->GetTargetZoom() + event->m_axis.m_value * kZoomPerScroll;
    // Keeps the result between kMinFreeZoom and kMaxFreeZoom. Since the limited value is what gets
    // stored, scrolling on at a limit builds up no excess that would have to be scrolled back.
    zoom = zoom <= kMinFreeZoom ? kMinFreeZoom : (zoom < kMaxFreeZoom ? zoom : kMaxFreeZoom);
    m_gameCamera->SetTargetZoom(zoom);
    return true;
}

void DebugProperties::SetupEditorFunctions(GamePropertyTypeInfo* record)
{
    // The functions go on the debug type whatever record the builder passes.
    record = &DebugPropertiesIntermediate::TypeInfo;
    record->AddEditorFunction(Vantle::AsciiString(DebugPropertiesLocal::kPrintCountsFunction),
                              [](Vantle::AsciiString const&, GameProperty* property) {
                                  // The function receives a plain property, so the cast picks out
                                  // the debug object; for null or another type nothing happens.
                                  if (auto* debug = dynamic_cast<DebugProperties*>(property))
                                  {
                                      debug->PrintGamePropertyCounts();
                                  }
                              });
    record->AddEditorFunction(Vantle::AsciiString(DebugPropertiesLocal::kRemoveRedundantFunction),
                              [](Vantle::AsciiString const&, GameProperty* property) {
                                  if (auto* debug = dynamic_cast<DebugProperties*>(property))
                                  {
                                      debug->RemoveAllReduntantProperties();
                                  }
                              });
}

// Walks the property tree once to fill the counts, then formats them. Without a manager or a
// container the walk is skipped and the report still comes out, with all figures at zero.
std::string DebugProperties::BuildGamePropertyCountReport()
{
    std::map<GamePropertyTypeInfo const*, DebugPropertiesLocal::TypeCounts> counts;
    u64 totalBytes = 0;
    u64 redundantBytes = 0;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GameProperty* root = manager != nullptr ? manager->GetEditorContainer().Get() : nullptr;
    GameProperty* cursor = nullptr;
    // The cursor starts as null and is moved on by the loop helper, which returns null when the
    // walk is over.
    while (root != nullptr && GamePropertyRecursiveLoop<GameProperty>(&cursor, root) != nullptr)
    {
        GamePropertyTypeInfo const* type = cursor->GetTypeInfo();
        bool const redundant = cursor->IsReduntant();
        DebugPropertiesLocal::TypeCounts& own = counts[type];
        ++own.m_own;
        own.m_ownRedundant += redundant ? 1 : 0;
        // Adds the property to its own type and to each base type above it, so a base type's total
        // includes everything derived from it.
        for (GamePropertyTypeInfo const* ancestor = type; ancestor != nullptr; ancestor = ancestor->m_base)
        {
            DebugPropertiesLocal::TypeCounts& total = counts[ancestor];
            ++total.m_total;
            total.m_totalRedundant += redundant ? 1 : 0;
        }
        // Bytes are added outside the ancestor loop, once per property and by its actual type;
        // inside it they would be counted again for each base.
        unsigned const size = DebugPropertiesLocal::InstanceSize(type);
        totalBytes += size;
        redundantBytes += redundant ? size : 0;
    }
    std::string report;
    // Whole kilobytes, rounded down: 2047 bytes print as 1kb, and anything under 1024 as 0kb.
    Vantle::StringFormat(report, "{0}kb Total - ({1}kb redundant)\n",
                         static_cast<unsigned long long>(totalBytes / DebugPropertiesLocal::kBytesPerKilobyte),
                         static_cast<unsigned long long>(redundantBytes / DebugPropertiesLocal::kBytesPerKilobyte));
    // Starts at the root type, so the listing follows the type hierarchy and not the order in
    // which properties were met.
    DebugPropertiesLocal::AppendTypeLines(report, &GameProperty::TypeInfo, 0, counts);
    return report;
}

// Sends the report to the debug output one line per call, each with its line break.
void DebugProperties::PrintGamePropertyCounts()
{
    std::string const report = BuildGamePropertyCountReport();
    size_t start = 0;
    while (start < report.size())
    {
        size_t const end = report.find('\n', start);
        // The piece runs through the line break, or to the end of the text if none is left. For
        // "ab\ncd" the first piece is characters 0 to 2 and the second 3 to 4. The stop is always
        // past the start, so the loop moves forward and ends.
        size_t const stop = end == std::string::npos ? report.size() : end + 1;
        // The text is passed as an argument, never as the format.
        Vantle::DebugPrint("%s", report.substr(start, stop - start));
        start = stop;
    }
}

// Visits the direct children of the editor container and leaves the cleaning of each one to the
// child itself.
void DebugProperties::RemoveAllReduntantProperties()
{
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GamePropertyContainer* root = manager != nullptr ? manager->GetEditorContainer().Get() : nullptr;
    if (root == nullptr)
    {
        return;
    }
    for (int index = 0; index < root->GetSize(); ++index)
    {
        GameProperty* child = root->GetChild(index).Get();
        auto* container = dynamic_cast<GamePropertyContainer*>(child);
        // Children that are not containers, and null ones, fail the cast and are passed over. This
        // object is left out too, since SetSwitch needs to find its properties by name.
        if (container != nullptr && container != this)
        {
            container->RemoveRedundantProperties();
        }
    }
}
