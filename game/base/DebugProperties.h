#pragma once

#include "DebugEnums.h"
#include "GamePropertyEnums.h"

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "properties/GamePropertyTemplate.h"

#include <string>
#include <vector>

class GameCamera;

namespace Vantle
{
class Component;
struct InputEvent;
} // namespace Vantle

VANTLE_PROPERTY_CLASS_INTERMEDIATE(DebugProperties, GamePropertyTemplate)
/// The game's developer switches, loaded from "properties/debugProperties.xml" and edited in the
/// property editor. Gameplay code reads the members, which follow the switches. Change handlers
/// drive the debug tap mode, the time controls "@debugControls", the debug text "@debugInfo", the
/// free camera's scroll zoom and the overrides that the game's later systems act on through
/// `Actions`.
class DebugProperties : public DebugPropertiesIntermediate
{
public:
    /// The lines of "@debugInfo": its children "text0" to "text2".
    enum DebugInfoSlot
    {
        DEBUGINFO_SLOT_0 = 0,
        DEBUGINFO_SLOT_1 = 1,
        DEBUGINFO_SLOT_2 = 2,
    };

    /// What the switches ask of the game's systems; an empty delegate skips its request.
    struct Actions
    {
        Vantle::Delegate<void(bool)> m_setWaypointSpritesEnabled;
        Vantle::Delegate<void(int)> m_jumpToCapital;
        Vantle::Delegate<void(int, Vantle::AsciiString const&)> m_equipGadget;
        Vantle::Delegate<void(SegmentColour::Colour, Vantle::AsciiString const&)> m_equipWeapon;
        Vantle::Delegate<void()> m_doPrestige;
        Vantle::Delegate<void()> m_recordSegments;
        Vantle::Delegate<void()> m_releaseTestEmitter;
    };

    static const char* const kFilePath;
    static const char* const kId;
    /// Limits of the free camera's target zoom, and the zoom per unit of scroll.
    static constexpr float kMinFreeZoom = 0.01f;
    static constexpr float kMaxFreeZoom = 3.0f;
    static constexpr float kZoomPerScroll = 0.001f;

    DebugProperties();
    ~DebugProperties() override;

    void SetupProperty() override;
    /// Sets one line of "@debugInfo"; slots above 2 and missing components are skipped.
    void SetDebugInfo(Vantle::AsciiString const& text, DebugInfoSlot slot) const;

    void DebugInputChanged(GameProperty* property);
    void ShowWaypointsChanged(GameProperty* property);
    void JumpToCapitalChanged(GameProperty* property);
    void ShowDebugInfoChanged(GameProperty* property);
    void ShowTimeControlsChanged(GameProperty* property);
    void TestEmitterChanged(GameProperty* property);
    void GadgetChanged(GameProperty* property);
    void ProfilingChanged(GameProperty* property);
    void FreezeSegments(GameProperty* property);
    void DoPrestige(GameProperty* property);
    void WeaponChanged(GameProperty* property);
    void LanguageChanged(GameProperty* property);
    /// Offers no languages.
    void LanguagePicker(std::vector<Vantle::AsciiString>& values, GameProperty* property);

    void PlayPressed(Vantle::Component* sender, bool& handled);
    void PausePressed(Vantle::Component* sender, bool& handled);
    void StepPressed(Vantle::Component* sender, bool& handled);
    void SlowDown(Vantle::Component* sender, _Vector2<float> const& point, bool& handled);
    void FastDown(Vantle::Component* sender, _Vector2<float> const& point, bool& handled);
    void TimeButtonUp(Vantle::Component* sender, _Vector2<float> const& point, bool& handled);
    /// The "ScrollMove" action: zooms the free camera; always handled.
    bool CamMouseWheel(Vantle::InputEvent* event);

    /// Registers the editor functions on the type.
    static void SetupEditorFunctions(GamePropertyTypeInfo* record);
    void PrintGamePropertyCounts();
    void RemoveAllReduntantProperties();
    /// The property-count report's lines, as PrintGamePropertyCounts prints them.
    static std::string BuildGamePropertyCountReport();

    void SetActions(Actions const& actions) { m_actions = actions; }
    /// The camera the free camera zooms; not owned, the game keeps it while this lives.
    void SetGameCamera(GameCamera* camera) { m_gameCamera = camera; }

    PowerupSpawnStyle::PowerupSpawnStyle m_powerupSpawnStyle;
    DebugTap::DebugTap m_debugTap;
    SegmentInsertion::SegmentInsertion m_segmentInsertion;
    bool m_godMode;
    bool m_showRangeIndicator;
    bool m_disableEnemySpawn;
    bool m_disableSnakeMovement;
    bool m_disableScenarioProgression;
    bool m_disableBuildingDamage;
    Collision::Flags m_showCollision;
    bool m_disableSnakeWeapons;
    bool m_disableEnemyWeapons;
    bool m_freeCamera;
    bool m_showWaypoints;
    bool m_forceShortScenarios;
    bool m_forceShortMissions;
    bool m_forceShortCapitals;
    int m_jumpToCapital;
    bool m_fastLifeRespawn;
    bool m_showDebugInfo;
    bool m_showTimeControls;
    Vantle::AsciiString m_testEmitterName;
    DrawLayer m_testEmitterLayer;
    Vantle::AsciiString m_gadgetEquipped[3];
    SegmentColour::Colour m_segmentSpawnColour;
    Vantle::AsciiString m_overrideScenarioSelect;
    bool m_enableGameProfile;
    bool m_lotsOfPowerups;
    bool m_freezeSnakeConfiguration;
    bool m_disableWorldProgression;
    int m_overridePrestige;
    bool m_doPrestigeNow;
    Vantle::AsciiString m_redWeapon;
    Vantle::AsciiString m_blueWeapon;
    Vantle::AsciiString m_yellowWeapon;
    Vantle::AsciiString m_greenWeapon;
    Vantle::AsciiString m_orangeWeapon;
    Vantle::AsciiString m_purpleWeapon;

    _GamePropertyPtr<GameProperty> m_languageOverride;
    float m_timeScale;
    u8 m_singleStep;
    u8 m_paused;
    u8 m_timeButtonHeld;

private:
    /// Sets a bool switch through its property and always sends its change event.
    void SetSwitch(char const* key, bool value);

    Actions m_actions;
    GameCamera* m_gameCamera;
};
