/*
 * Checks the developer switch table: its keys and defaults, loading stored values from XML, the
 * side effects of editing a switch, and the handlers for time, scrolling and loadout overrides.
 * The fixture mounts a temporary folder, so a load either reads what the test wrote or finds no
 * file. Edits go through GetChild and SetValueFromString, which update the linked member and run
 * its handler. Handlers reach the game through the callbacks in Actions, which the tests replace
 * with lambdas that record each call in a local variable.
 */
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyManager.h"
#include "support/TemporaryFolder.h"
#include "ui/input/InputEvent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
namespace DebugPropertiesTestLocal
{
// The position in this array is the expected child index, so adding, removing or moving a switch
// means changing this list and the counts of 41 in the first test. Keys are compared character by
// character, including their mixed spacing and capitals.
const char* const kKeys[] = {
    "powerupSpawnStyle", "debug tap", "segmentInsertion", "godMode", "showRangeIndicator", "disableEnemySpawn",
    "disableSnakeMovement", "disableScenarioProgression", "disableBuildingDamage", "show collision",
    "disableSnakeWeapons", "disableEnemyWeapons", "Free Camera", "showWaypoints", "forceShortScenarios",
    "Force Short Missions", "Force Short Capitals", "jumpToCapital", "Fast Life Respawn", "showDebugInfo",
    "showTimeControls", "Test emitter name", "Test emitter layer", "gadgetEquipped0", "gadgetEquipped1",
    "gadgetEquipped2", "segmentSpawnColour", "overrideScenarioSelect", "enableGameProfile", "lotsOfPowerups",
    "freezeSnakeConfiguration", "disableWorldProgression", "overridePrestige", "doPrestigeNow", "redWeapon",
    "blueWeapon", "yellowWeapon", "greenWeapon", "orangeWeapon", "purpleWeapon", "Language Override"};

class DebugPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        auto* system = new Vantle::FileSystem_Direct();
        // Mounting at the temporary folder makes the relative kFilePath resolve inside it, so
        // stored switches come from the running test and not from the working directory.
        system->Initialise(m_folder.Path().c_str(), false);
        FileManager::GetInstance()->AddSystem(system, StringHash("save", 4), 2);
    }
    void TearDown() override
    {
        // The file systems are cleared while the folder still exists, because the fixture's
        // members are destroyed after TearDown returns.
        FileManager::GetInstance()->ClearSystems();
        GamePropertyManager::Destroy();
    }

    void WriteDebugFile(std::string const& body)
    {
        // An ofstream does not create missing directories, so this has to come before the file is
        // opened. Calling it for a directory that already exists does no harm.
        std::filesystem::create_directories(m_folder / "properties");
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before the test loads it. The body goes in as raw XML, so callers pass
        // complete child elements.
        std::ofstream(m_folder / DebugProperties::kFilePath) << "<DebugProperties id=\"DebugProperties\">" << body
                                                             << "</DebugProperties>";
    }

    // Loads before any callbacks are installed; a test that wants them calls SetActions on the
    // result. Without an earlier WriteDebugFile the folder holds no file and the table keeps the
    // defaults set in code.
    _GamePropertyPtr<DebugProperties> Load()
    {
        _GamePropertyPtr<DebugProperties> debug(new DebugProperties());
        debug->LoadFromXml(Vantle::AsciiString(DebugProperties::kFilePath));
        return debug;
    }

    VantleTestSupport::TemporaryFolder m_folder{"debugprops"};
};

TEST_F(DebugPropertiesTest, FreshFileGivesTheSwitchTableInOrderWithItsDefaults)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    // A wrong size must end the test here, since the loop below would otherwise index past the
    // children or past kKeys.
    ASSERT_EQ(41, debug->GetSize());
    for (int index = 0; index < 41; ++index)
    {
        EXPECT_STREQ(kKeys[index], debug->GetChild(index)->GetID()._GetPtr()) << index;
    }
    EXPECT_STREQ("DebugProperties", debug->GetID()._GetPtr());
    EXPECT_STREQ("properties/debugProperties.xml", debug->GetSaveXmlPath()._GetPtr());
    EXPECT_EQ(PowerupSpawnStyle::POWERUP_SPAWN_BUILDINGS, debug->m_powerupSpawnStyle);
    EXPECT_EQ(DebugTap::DEBUGTAP_NONE, debug->m_debugTap);
    EXPECT_EQ(Collision::CF_NONE, debug->m_showCollision);
    EXPECT_EQ(-1, debug->m_jumpToCapital);
    EXPECT_EQ(-1, debug->m_overridePrestige);
    EXPECT_EQ(SegmentColour::head, debug->m_segmentSpawnColour);
    EXPECT_EQ(DRAWLAYER_SHADOWS, debug->m_testEmitterLayer);
    EXPECT_STREQ("missile", debug->m_redWeapon._GetPtr());
    EXPECT_STREQ("lightning", debug->m_blueWeapon._GetPtr());
    EXPECT_STREQ("sniper", debug->m_yellowWeapon._GetPtr());
    EXPECT_STREQ("", debug->m_greenWeapon._GetPtr());
    EXPECT_STREQ("flameThrower", debug->m_orangeWeapon._GetPtr());
    EXPECT_STREQ("droneLauncher", debug->m_purpleWeapon._GetPtr());
    EXPECT_FALSE(debug->m_godMode);
    EXPECT_FLOAT_EQ(1.0f, debug->m_timeScale);
    EXPECT_EQ(0, debug->m_paused);
}

TEST_F(DebugPropertiesTest, StoredValuesStayAndLoadingRunsNoHandler)
{
    // The unknown DebugTap name is deliberate: it must leave the switch at DEBUGTAP_NONE without
    // disturbing the elements around it, such as the redWeapon entry that follows it.
    WriteDebugFile("<bool id=\"doPrestigeNow\" value=\"true\"/><bool id=\"godMode\" value=\"true\"/>"
                   "<SegmentColour id=\"segmentSpawnColour\" value=\"purple\"/>"
                   "<DebugTap id=\"debug tap\" value=\"no such tap\"/><string id=\"redWeapon\" value=\"laser\"/>");
    int prestiges = 0;
    // Built by hand instead of through Load so that the callback is already installed when the
    // file is read. Otherwise a count of zero prestiges would prove nothing.
    _GamePropertyPtr<DebugProperties> debug(new DebugProperties());
    DebugProperties::Actions actions;
    actions.m_doPrestige = [&prestiges]() { ++prestiges; };
    debug->SetActions(actions);
    debug->LoadFromXml(Vantle::AsciiString(DebugProperties::kFilePath));
    EXPECT_TRUE(debug->m_doPrestigeNow);
    EXPECT_EQ(0, prestiges);
    EXPECT_TRUE(debug->m_godMode);
    EXPECT_EQ(SegmentColour::purple, debug->m_segmentSpawnColour);
    EXPECT_EQ(DebugTap::DEBUGTAP_NONE, debug->m_debugTap);
    EXPECT_STREQ("laser", debug->m_redWeapon._GetPtr());
    // The default is a field of the typed property, so the base pointer is cast down. The cast is
    // unchecked and holds because redWeapon is a string property. Its stored value is "laser"
    // while its default remains the "missile" from code.
    auto* red = static_cast<GamePropertyBaseType<Vantle::AsciiString>*>(debug->GetChild("redWeapon").Get());
    EXPECT_STREQ("missile", red->m_defaultValue._GetPtr());
    // The file's children come first in code order.
    EXPECT_STREQ("powerupSpawnStyle", debug->GetChild(0)->GetID()._GetPtr());

    // Set in the editor: one prestige, and the switch reads false again.
    debug->GetChild("doPrestigeNow")->SetValueFromString("false");
    // The file left this switch true, so it is set to false first and then raised. The count of 1
    // after both edits shows that lowering it triggers no prestige and raising it triggers one.
    debug->GetChild("doPrestigeNow")->SetValueFromString("true");
    EXPECT_EQ(1, prestiges);
    EXPECT_FALSE(debug->m_doPrestigeNow);
    EXPECT_STREQ("false", debug->GetChild("doPrestigeNow")->GetValueAsString()._GetPtr());
}

// Selecting a waypoint tap mode turns on five switches at once, and selecting another mode turns
// them off. Each expectation covers the linked member, and godMode is also read back as text to
// show that the property itself was updated.
TEST_F(DebugPropertiesTest, WaypointTapModesSwitchTheFivePlaySwitchesTogether)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    std::vector<bool> sprites;
    DebugProperties::Actions actions;
    actions.m_setWaypointSpritesEnabled = [&sprites](bool enabled) { sprites.push_back(enabled); };
    debug->SetActions(actions);
    // One of the five is switched on beforehand. It still reads false after the second case, so
    // leaving a waypoint mode clears the switches and does not restore what they were before.
    debug->GetChild("disableSnakeMovement")->SetValueFromString("true");
    struct Case
    {
        char const* m_tap;
        bool m_on;
    };
    // The order alternates so that each row is a real change of state. DEBUGTAP_KILL shows that
    // another active tap mode ends waypoint editing just as DEBUGTAP_NONE does.
    Case const cases[] = {{"DEBUGTAP_LINK_WAYPOINT", true},
                          {"DEBUGTAP_NONE", false},
                          {"DEBUGTAP_CREATE_WAYPOINT", true},
                          {"DEBUGTAP_KILL", false}};
    for (Case const& entry : cases)
    {
        debug->GetChild("debug tap")->SetValueFromString(entry.m_tap);
        EXPECT_EQ(entry.m_on, debug->m_freeCamera) << entry.m_tap;
        EXPECT_EQ(entry.m_on, debug->m_godMode) << entry.m_tap;
        EXPECT_EQ(entry.m_on, debug->m_disableEnemySpawn) << entry.m_tap;
        EXPECT_EQ(entry.m_on, debug->m_disableSnakeMovement) << entry.m_tap;
        EXPECT_EQ(entry.m_on, debug->m_disableScenarioProgression) << entry.m_tap;
        EXPECT_STREQ(entry.m_on ? "true" : "false", debug->GetChild("godMode")->GetValueAsString()._GetPtr());
        // This switch is outside the group and serves as the control: a mode change must not reach
        // it.
        EXPECT_FALSE(debug->m_disableBuildingDamage);
    }
    // Four mode changes give exactly four callbacks, so a handler that fired twice for one edit
    // would fail here.
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), sprites);
}

// Drives the button handlers directly and compares the whole time state after each press. The
// first argument is null throughout, so these handlers must work without it.
TEST_F(DebugPropertiesTest, TimeControlsSetScaleAndFlags)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    bool handled = false;
    _Vector2<float> const point(0.0f, 0.0f);
    struct Case
    {
        char const* m_control;
        float m_scale;
        u8 m_paused;
        u8 m_step;
        u8 m_held;
    };
    // Applied in order, each from the state the one before left.
    Case const cases[] = {
        {"fast", 4.0f, 1, 0, 1}, {"up", 1.0f, 1, 0, 0},    {"slow", 0.25f, 1, 0, 1}, {"pause", 0.25f, 1, 0, 0},
        {"play", 1.0f, 0, 0, 0}, {"step", 1.0f, 1, 1, 0},  {"play", 1.0f, 0, 1, 0},
    };
    for (Case const& entry : cases)
    {
        std::string const control = entry.m_control;
        if (control == "fast")
            debug->FastDown(nullptr, point, handled);
        else if (control == "slow")
            debug->SlowDown(nullptr, point, handled);
        else if (control == "up")
            debug->TimeButtonUp(nullptr, point, handled);
        else if (control == "pause")
            debug->PausePressed(nullptr, handled);
        else if (control == "play")
            debug->PlayPressed(nullptr, handled);
        else
            debug->StepPressed(nullptr, handled);
        EXPECT_FLOAT_EQ(entry.m_scale, debug->m_timeScale) << control;
        EXPECT_EQ(entry.m_paused, debug->m_paused) << control;
        EXPECT_EQ(entry.m_step, debug->m_singleStep) << control;
        EXPECT_EQ(entry.m_held, debug->m_timeButtonHeld) << control;
        // The flag starts false and is not reset between rows, so a handler that set it even once
        // would fail from that row on.
        EXPECT_FALSE(handled);
    }
    // Without the overlay in the UI, showing the controls changes nothing and hiding them too.
    debug->GetChild("showTimeControls")->SetValueFromString("true");
    debug->GetChild("showDebugInfo")->SetValueFromString("true");
    debug->SetDebugInfo("line", DebugProperties::DEBUGINFO_SLOT_2);
    // The value 3 is forced into the slot type by a cast. No expectation follows, so what is
    // demanded is that the call returns normally.
    debug->SetDebugInfo("line", static_cast<DebugProperties::DebugInfoSlot>(3));
}

TEST_F(DebugPropertiesTest, ScrollZoomsTheFreeCameraWithinItsLimits)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    GameCamera camera("Camera");
    debug->SetGameCamera(&camera);
    struct Case
    {
        bool m_free;
        float m_scroll;
        float m_zoom;
    };
    // Applied in order.
    Case const cases[] = {
        {false, 500.0f, 1.0f}, {true, 500.0f, 1.5f}, {true, -100000.0f, 0.01f}, {true, 100000.0f, 3.0f},
        {true, -1000.0f, 2.0f},
    };
    for (Case const& entry : cases)
    {
        debug->GetChild("Free Camera")->SetValueFromString(entry.m_free ? "true" : "false");
        Vantle::InputEvent event;
        event.m_class = Vantle::InputEvent::kClassAxis;
        event.m_axis.m_value = entry.m_scroll;
        // The event counts as consumed even while the free camera is off and the zoom does not
        // move.
        EXPECT_TRUE(debug->CamMouseWheel(&event));
        EXPECT_FLOAT_EQ(entry.m_zoom, camera.GetTargetZoom()) << entry.m_scroll;
    }
}

TEST_F(DebugPropertiesTest, OverridesReachTheLoadoutBySlotAndColour)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    std::vector<std::string> calls;
    DebugProperties::Actions actions;
    actions.m_equipGadget = [&calls](int slot, Vantle::AsciiString const& name) {
        calls.push_back("gadget " + std::to_string(slot) + " " + name._GetPtr());
    };
    // The colour is recorded as its enum number, so the expected strings depend on the enum order:
    // purple is 5 and yellow is 2.
    actions.m_equipWeapon = [&calls](SegmentColour::Colour colour, Vantle::AsciiString const& name) {
        calls.push_back("weapon " + std::to_string(colour) + " " + name._GetPtr());
    };
    debug->SetActions(actions);
    debug->GetChild("gadgetEquipped1")->SetValueFromString("shield");
    debug->GetChild("purpleWeapon")->SetValueFromString("laser");
    debug->GetChild("yellowWeapon")->SetValueFromString("flak");
    // Both handlers are called with a property that is neither a gadget slot nor a weapon colour.
    // They must ignore it, so the list below holds just the three real edits, in the order they
    // were made.
    debug->GadgetChanged(debug->GetChild("godMode").Get());
    debug->WeaponChanged(debug->GetChild("godMode").Get());
    EXPECT_EQ((std::vector<std::string>{"gadget 1 shield", "weapon 5 laser", "weapon 2 flak"}), calls);
}

// Enabling the profile writes the linked members directly and leaves their properties alone. The
// member and the property text therefore disagree afterwards: godMode is true in the member and
// "false" when read through GetChild.
TEST_F(DebugPropertiesTest, ProfilingSetsMembersOnly)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    debug->GetChild("enableGameProfile")->SetValueFromString("true");
    EXPECT_TRUE(debug->m_godMode);
    EXPECT_STREQ("profileScenario", debug->m_overrideScenarioSelect._GetPtr());
    EXPECT_STREQ("false", debug->GetChild("godMode")->GetValueAsString()._GetPtr());
    EXPECT_STREQ("", debug->GetChild("overrideScenarioSelect")->GetValueAsString()._GetPtr());
}

TEST_F(DebugPropertiesTest, DebugEnumsAreRegisteredUnderTheirFileNames)
{
    struct Case
    {
        char const* m_name;
        int m_count;
        char const* m_first;
    };
    Case const cases[] = {{"DebugTap", 5, "DEBUGTAP_NONE"},
                          {"PowerupSpawnStyle", 4, "POWERUP_SPAWN_NONE"},
                          {"CollisionFlags", 7, "CF_NONE"},
                          {"SegmentInsertion", 2, "INSERTION_AUTO"}};
    for (Case const& entry : cases)
    {
        EnumDefinition const* definition = FindEnumDefinition(entry.m_name);
        ASSERT_NE(nullptr, definition) << entry.m_name;
        EXPECT_EQ(entry.m_count, definition->GetCount()) << entry.m_name;
        EXPECT_STREQ(entry.m_first, definition->GetNameAtIndex(0)._GetPtr()) << entry.m_name;
        EXPECT_TRUE(GamePropertyManager::GetInstance()->CreateGamePropertyOfType(entry.m_name)) << entry.m_name;
    }
    // The value is a single bit, 1 << 5, and not a position in the list: seven names have indices
    // 0 to 6, so a lookup that returned the index could not give 32.
    EXPECT_EQ(32, EnumDefinitionForType<Collision::Flags>().GetValue(Vantle::AsciiString("CF_SNAKE_HEAD")));
}

TEST_F(DebugPropertiesTest, PropertyCountReportTotalsEachTypeWithItsDerivedTypes)
{
    _GamePropertyPtr<DebugProperties> debug = Load();
    _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("root");
    GamePropertyManager::GetInstance()->SetupEditor(root);
    // The table has to hang below the root given to SetupEditor, because the report is built by a
    // static function that receives no container.
    root->AddProperty(debug, false, -1);
    std::string const report = DebugProperties::BuildGamePropertyCountReport();
    EXPECT_TRUE(std::regex_search(report, std::regex("^[0-9]+kb Total - \\([0-9]+kb redundant\\)\n"))) << report;
    // Every linked switch that code declared counts as redundant; the declaring container does not.
    EXPECT_TRUE(std::regex_search(report, std::regex("\n +bool\\([0-9]+b\\) - 21 total \\(21 redundant\\)\n")))
        << report;
    // The root type counts every property; the debug container is one, with 41 children below.
    EXPECT_NE(std::string::npos, report.find("GameProperty("));
    // The size is taken from sizeof so that the expected line stays right when the class grows or
    // the platform changes.
    EXPECT_NE(std::string::npos, report.find("DebugProperties(" + std::to_string(sizeof(DebugProperties)) +
                                             "b) - 1 total (0 redundant)"));
    EXPECT_NE(std::string::npos, report.find("  GamePropertyValue("));
    EXPECT_NE(std::string::npos, report.find("DebugTap(")) << report;
    size_t const bools = report.find("\nbool(");
    size_t const boolsIndented = report.find(" bool(");
    EXPECT_TRUE(bools != std::string::npos || boolsIndented != std::string::npos) << report;
    // The editor functions are on the type, once each.
    GamePropertyTypeInfo const& type = DebugPropertiesIntermediate::TypeInfo;
    // The type info is shared by every instance in the process, and other tests create tables too.
    // Counting the entries by name catches a registration that repeats with each instance or each
    // start of the manager.
    int printers = 0;
    for (GamePropertyEditorFunction const& function : type.m_editorFunctions)
    {
        printers += function.m_name == Vantle::AsciiString("PrintGamePropertyCounts") ? 1 : 0;
    }
    EXPECT_EQ(1, printers);
}
} // namespace DebugPropertiesTestLocal
} // namespace
