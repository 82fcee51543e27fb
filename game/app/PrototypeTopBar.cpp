/*
 * Runs the top bar's money and prism counters with the prisms that fly towards them, and the
 * music, effects and voice switches. SendPremiumTravellers prepares a batch, and
 * TopBarUpdatePremiumTravellers then launches at most one traveller per call until the batch is
 * out. A switch has no flag of its own: its state is read back from the code volume of a sound
 * category. The setters change the volumes, pass the result to the save and the analytics state,
 * and store it when a player's choice changes it. RestoreSoundSwitches brings the stored choice
 * back through the same setters.
 */
#include "game/app/Prototype.h"

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundProperties.h"
#include "core/device/UserDeviceSettings.h"
#include "game/store/ComponentTextAnimated.h"
#include "core/base/MissingNames.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/HudParts.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentScreen.h"

#include <json/value.h>

#include <algorithm>
#include <cstdio>

namespace
{
namespace PrototypeTopBarLocal
{
const char* const kTopBarScreen = "topBar";
const char* const kCashCounter = "@currency";
const char* const kPrismCounter = "@tokenAmount";
const char* const kTravellerFormat = "@prismTraveller%d";
const int kTravellerCount = 10;
// In seconds. A full batch of ten leaves over 0.9 seconds, since the first goes at once.
const float kTravellerInterval = 0.1f;
const char* const kTravelAnimation = "travel";
/// Prisms each traveller stands for: a small pack sends a few, a large one all ten.
const unsigned long long kPrismsPerTraveller = 5;
/// Where earned prisms set out from, in the workspace: its middle, over the store's panels.
const float kTravellerStart[3] = {640.0f, 360.0f, 0.0f};

const char* const kMusicCategory = "Music";
// Read as the state of the effects switch. Switching effects writes to every category except music
// and voice, this one included, so it can speak for the rest.
const char* const kEffectsCategory = "Default";
const char* const kVoiceCategory = "VO";
const float kSwitchOnVolume = 1.0f;
const float kSwitchOffVolume = 0.0f;
/// Music switched on under the fight's pause plays as quietly as the pause left it.
const float kPausedMusicVolume = 0.3f;
const char* const kPlayState = "game";

// The device settings group that keeps the switches beside the save.
const char* const kSoundSettingsGroup = "soundSwitches";
const char* const kMusicKey = "music";
const char* const kEffectsKey = "sfx";
const char* const kVoiceKey = "vo";

SoundCategory* FindCategory(char const* id)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    return sounds != nullptr ? sounds->GetCategory(Vantle::AsciiString(id)) : nullptr;
}

/// A missing category leaves its switch on.
bool IsCategoryOn(char const* id)
{
    SoundCategory const* category = FindCategory(id);
    // The exact comparison works because switching off writes exactly 0.0. Music lowered to 0.3
    // under the pause still counts as on.
    return category == nullptr || category->GetCodeVolume() != 0.0f;
}

/// Sets the category's code volume for the switch, `onVolume` when on; false when there is no such
/// category.
bool SetCategoryVolume(char const* id, bool on, float onVolume = kSwitchOnVolume)
{
    SoundCategory* category = FindCategory(id);
    if (category == nullptr)
    {
        return false;
    }
    category->SetCodeVolume(on ? onVolume : kSwitchOffVolume);
    return true;
}

/// The toggle shows the switch through its own triggers, while it is enabled.
void ShowSwitch(Vantle::Component* toggle, bool on, char const* onTrigger, char const* offTrigger)
{
    // The toggle may be null: ApplySoundSwitches changes the switches with no widget at hand.
    if (toggle != nullptr && toggle->IsEnabled())
    {
        toggle->InvokeTrigger(Vantle::AsciiString(on ? onTrigger : offTrigger));
    }
}

/// The counter at the path of the top bar when it is an animated text; loads the bar when needed.
ComponentTextAnimated* TopBarCounter(char const* path)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* bar = ui->LoadScreen(Vantle::AsciiString(kTopBarScreen));
    Vantle::Component* part = bar != nullptr ? HudParts::Find(bar, path) : nullptr;
    if (part == nullptr)
    {
        return nullptr;
    }
    // The type is checked before the static_cast below, which checks nothing itself. A part of
    // another type is reported and treated as missing.
    if (!part->IsInstanceOf(ComponentTextAnimated::GetTypeInfoStatic()))
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, std::string(path) + " (as ComponentTextAnimated)",
                                     Vantle::MissingNames::Where());
        return nullptr;
    }
    return static_cast<ComponentTextAnimated*>(part);
}

// Rolls the counter from the value it shows now to the balance. When the two are equal, neither
// the target nor the speed is touched.
void StartCounter(char const* path, unsigned long long balance, float speed)
{
    ComponentTextAnimated* counter = TopBarCounter(path);
    if (counter != nullptr && counter->GetCurrentValue() != balance)
    {
        counter->SetTargetValueWithCurrentAsStartValue(balance);
        counter->SetAnimationSpeedScale(speed);
    }
}

void ResetCounterSpeed(char const* path)
{
    if (ComponentTextAnimated* counter = TopBarCounter(path))
    {
        counter->SetAnimationSpeedScale(1.0f);
    }
}

/// The first of the ten travellers that is a visual and not yet flying; null when all fly. One the
/// bar lacks is reported.
Vantle::ComponentVisual* FreeTraveller(Vantle::Component* bar)
{
    for (int i = 0; i < kTravellerCount; ++i)
    {
        char name[32];
        // The longest name, "@prismTraveller9", takes 16 characters and a terminator, well within
        // the buffer.
        std::snprintf(name, sizeof(name), kTravellerFormat, i);
        Vantle::ComponentVisual* part = HudParts::FindVisual(bar, name);
        // The enabled flag doubles as the mark of a flight: set at launch, cleared when the travel
        // animation ends.
        if (part != nullptr && !part->IsEnabled())
        {
            return part;
        }
    }
    return nullptr;
}
} // namespace PrototypeTopBarLocal
} // namespace

// Both counters move to the inventory's current balances, so the money and prisms must already
// have been added. TopBarEndPremiumTravellers puts the speed back to normal.
void Prototype::TopBarStartPremiumTravellers()
{
    using namespace PrototypeTopBarLocal;
    StartCounter(kCashCounter, m_inventory.GetCurrentMoney(), m_premiumTravellersCounterSpeed);
    StartCounter(kPrismCounter, m_inventory.GetCurrentPremium(), m_premiumTravellersCounterSpeed);
}

void Prototype::TopBarEndPremiumTravellers()
{
    PrototypeTopBarLocal::ResetCounterSpeed(PrototypeTopBarLocal::kCashCounter);
    PrototypeTopBarLocal::ResetCounterSpeed(PrototypeTopBarLocal::kPrismCounter);
}

// Called repeatedly with the seconds passed since the last call. A batch that is fully sent, or a
// missing interface, costs nothing and does not advance the clock.
void Prototype::TopBarUpdatePremiumTravellers(float seconds)
{
    using namespace PrototypeTopBarLocal;
    if (m_premiumTravellersSent >= m_premiumTravellersToSend || !Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return;
    }
    m_premiumTravellersTime += seconds;
    // Traveller n, counted from 0, is due n times 0.1 seconds after the batch began, so the fourth
    // waits for 0.3. The clock is not reset between launches: after one long frame of 0.35 seconds
    // the overdue ones leave one per call until the schedule is caught up.
    if (m_premiumTravellersTime < kTravellerInterval * static_cast<float>(m_premiumTravellersSent))
    {
        return;
    }
    Vantle::Component* bar = Vantle::UserInterfaceManager::GetInstance()->LoadScreen(Vantle::AsciiString(kTopBarScreen));
    Vantle::ComponentVisual* traveller = bar != nullptr ? FreeTraveller(bar) : nullptr;
    // With all ten in flight nothing is counted as sent, so the same launch is tried again on the
    // next call.
    if (traveller == nullptr)
    {
        return;
    }
    // Moves the traveller to the front of its parent's children. FreeTraveller searches by name,
    // so the changed order does not disturb it.
    if (Vantle::Component* parent = traveller->GetParent())
    {
        parent->MoveChildTo(traveller, 0);
    }
    traveller->SetEnabled(true);
    _Vector3<float> const start(m_premiumTravellersStart[0], m_premiumTravellersStart[1], m_premiumTravellersStart[2]);
    traveller->SetAbsolutePosition(start - traveller->GetOriginFromPosition());
    // The flight ends by disabling the traveller, which frees it for the next prisms.
    GameUIComponents::Play(traveller, kTravelAnimation);
    // Counted only once the traveller has really been launched; the count also sets when the next
    // one is due.
    ++m_premiumTravellersSent;
}

// Prepares a batch without launching anything; the first traveller leaves at a later update. Zero
// prisms leave a running batch untouched.
void Prototype::SendPremiumTravellers(unsigned long long prisms)
{
    using namespace PrototypeTopBarLocal;
    if (prisms == 0)
    {
        return;
    }
    // One traveller per five prisms, rounded down and held between 1 and 10: 3 prisms send 1, 27
    // send 5 and 200 send 10.
    unsigned long long const count = std::min<unsigned long long>(
        std::max<unsigned long long>(prisms / kPrismsPerTraveller, 1), static_cast<unsigned long long>(kTravellerCount));
    // Travellers still flying keep flying; the new ones follow them.
    m_premiumTravellersToSend = static_cast<int>(count);
    // Restarting the count and the clock makes the first traveller due at once. Launches still
    // waiting from an earlier batch are replaced, not added to.
    m_premiumTravellersSent = 0;
    m_premiumTravellersTime = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        m_premiumTravellersStart[i] = kTravellerStart[i];
    }
}

bool Prototype::IsMusicEnabled() const
{
    return PrototypeTopBarLocal::IsCategoryOn(PrototypeTopBarLocal::kMusicCategory);
}

bool Prototype::IsSFXEnabled() const
{
    return PrototypeTopBarLocal::IsCategoryOn(PrototypeTopBarLocal::kEffectsCategory);
}

bool Prototype::IsVOEnabled() const
{
    return PrototypeTopBarLocal::IsCategoryOn(PrototypeTopBarLocal::kVoiceCategory);
}

// `save` marks a choice to be kept. The volume, the save's settings and the analytics state are
// updated either way, but storage is written only for a real change.
void Prototype::SetMusicEnabled(Vantle::Component* toggle, bool on, bool save)
{
    using namespace PrototypeTopBarLocal;
    // Must be read before the volume is set, because IsMusicEnabled looks at that same volume and
    // would afterwards report the new state.
    bool const changed = save && on != IsMusicEnabled();
    StateMachine::State const* state = GetCurrentGameState();
    // While a fight is paused, music switched on gets 0.3 instead of full volume.
    bool const pausedFight = state != nullptr && state->GetName() == Vantle::AsciiString(kPlayState) && state->IsPaused();
    bool const set = SetCategoryVolume(kMusicCategory, on, pausedFight ? kPausedMusicVolume : kSwitchOnVolume);
    // Comes after the volume change, since the switches it passes on are read from the volumes.
    HandOnSoundSwitches();
    if (set && changed)
    {
        SaveSoundSwitches();
    }
    // Shown even when nothing changed, so a toggle can be brought in line with the present state.
    ShowSwitch(toggle, on, "@musicOnTrigger", "@musicOffTrigger");
}

void Prototype::SetSFXEnabled(Vantle::Component* toggle, bool on, bool save)
{
    using namespace PrototypeTopBarLocal;
    bool const changed = save && on != IsSFXEnabled();
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    // Finding the category also proves that `sounds` is not null, which the call below relies on.
    // Without the category no volume changes and nothing is stored.
    if (FindCategory(kEffectsCategory) != nullptr)
    {
        // Every category but the music and the voices is a sound effect.
        float const volume = on ? kSwitchOnVolume : kSwitchOffVolume;
        sounds->ForEachCategoryExcept({kMusicCategory, kVoiceCategory}, SoundProperties::CategoryAction([volume](SoundCategory& category) {
                                          category.SetCodeVolume(volume);
                                      }));
        HandOnSoundSwitches();
        if (changed)
        {
            SaveSoundSwitches();
        }
    }
    ShowSwitch(toggle, on, "@sfxOnTrigger", "@sfxOffTrigger");
}

void Prototype::SetVOEnabled(Vantle::Component* toggle, bool on, bool save)
{
    using namespace PrototypeTopBarLocal;
    bool const changed = save && on != IsVOEnabled();
    // Voices go to full volume when on, with no exception for a paused fight as there is for
    // music.
    bool const set = SetCategoryVolume(kVoiceCategory, on);
    HandOnSoundSwitches();
    if (set && changed)
    {
        SaveSoundSwitches();
    }
    ShowSwitch(toggle, on, "@voiceOnTrigger", "@voiceOffTrigger");
}

// Copies the switches as they stand to the game save and the analytics state, in memory only;
// writing to storage is left to SaveSoundSwitches.
void Prototype::HandOnSoundSwitches()
{
    SoundSettings const sound = GetSoundSwitches();
    GetGameSave().SetSoundSettings(sound);
    m_analyticsState.m_musicEnabled = sound.m_music;
    m_analyticsState.m_sfxEnabled = sound.m_sfx;
    m_analyticsState.m_voEnabled = sound.m_vo;
}

// Stores the three switches in the device settings and then saves the game's settings. The values
// come from the volumes, so those must be set before the call.
void Prototype::SaveSoundSwitches()
{
    using namespace PrototypeTopBarLocal;
    Json::Value switches(Json::objectValue);
    switches[kMusicKey] = IsMusicEnabled();
    switches[kEffectsKey] = IsSFXEnabled();
    switches[kVoiceKey] = IsVOEnabled();
    Vantle::UserDeviceSettings* settings = Vantle::UserDeviceSettings::GetInstance();
    if (!settings->IsLoaded())
    {
        settings->LoadSettings();
    }
    settings->SetSettings(kSoundSettingsGroup, switches);
    GetGameSave().Save(GameSave::SAVE_TYPE_SETTINGS);
}

void Prototype::RestoreSoundSwitches()
{
    using namespace PrototypeTopBarLocal;
    Vantle::UserDeviceSettings* settings = Vantle::UserDeviceSettings::GetInstance();
    // The settings may not have been read yet at this point, and without them there would be no
    // stored group to find.
    if (!settings->IsLoaded())
    {
        settings->LoadSettings();
    }
    Json::Value const& switches = settings->GetSettings(kSoundSettingsGroup);
    // With no stored group the volumes stay as they are.
    if (!switches.isObject())
    {
        return;
    }
    // Starts from the present switches, so a key that is absent or not a bool keeps its current
    // state when everything is applied below.
    SoundSettings sound = GetSoundSwitches();
    // A member of another type leaves its switch as it is.
    if (switches[kMusicKey].isBool())
    {
        sound.m_music = switches[kMusicKey].asBool();
    }
    if (switches[kEffectsKey].isBool())
    {
        sound.m_sfx = switches[kEffectsKey].asBool();
    }
    if (switches[kVoiceKey].isBool())
    {
        sound.m_vo = switches[kVoiceKey].asBool();
    }
    ApplySoundSwitches(sound);
}

SoundSettings Prototype::GetSoundSwitches() const
{
    SoundSettings sound;
    sound.m_music = IsMusicEnabled();
    sound.m_sfx = IsSFXEnabled();
    sound.m_vo = IsVOEnabled();
    return sound;
}

// Null toggles and a false `save` mean that no widget is triggered and nothing is written back to
// storage. Each setter hands on all three switches, so the save and the analytics state are
// complete only after the last call.
void Prototype::ApplySoundSwitches(SoundSettings const& settings)
{
    SetMusicEnabled(nullptr, settings.m_music, false);
    SetSFXEnabled(nullptr, settings.m_sfx, false);
    SetVOEnabled(nullptr, settings.m_vo, false);
}
