// The UI manager's heat maps: the declared maps, switching the recording map, recording held
// touches, and saving and loading the maps through the heat-map file.
#include "ui/UITestSupport.h"

#include "core/base/Endian.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "ui/components/UITouchInfo.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/TouchHeatMap.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"
#include "ui/input/InputEvent.h"
#include "ui/input/PointerState.h"

#include <vector>

namespace
{

using namespace Vantle;
using QuoinUI::Analytics::TouchHeatMap;
using UITestSupport::UIFixture;

// The sizes are chosen to need adjusting: 100 x 300 is expected to become 128 x 256, 0 x 0 becomes
// 128 x 128, and the width of 1000 comes down to 256 while 64 stays. The last map has a blank name
// and must be left out.
char const kHeatMapProject[] = R"(<project>
  <projectinfo><name>Test</name><rootPath>ui</rootPath></projectinfo>
  <layers><layer><name>Screens</name><number>9</number><default/></layer></layers>
  <heatmaps>
    <saveFilePath>heat/maps.heat</saveFilePath>
    <heatMap name="menu" width="100" height="300" isDefault="true"/>
    <heatMap name="game" width="0" height="0"/>
    <heatMap name="wide" width="1000" height="64"/>
    <heatMap name="  " width="8" height="8"/>
  </heatmaps>
</project>)";

// Starts each test with the project's maps declared and "menu" as the recording map. The helpers
// build touches in screen pixels and pass the maps through memory, so saving and loading need no
// file on disk.
class UserInterfaceManagerHeatMapsTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // A fatal failure inside a helper only leaves that helper, so it is checked here as well;
        // otherwise the setup would go on with a manager that has no project.
        ASSERT_NO_FATAL_FAILURE(InitFromProject(kHeatMapProject, "phone"));
        // Screen pixel p lies on cell p of a 128 x 256 map.
        Manager().SetScreenSize(127.0f, 255.0f);
        // The manager outlives the single test, so the recording map is picked again here rather
        // than left as an earlier test set it.
        ASSERT_TRUE(Manager().SetCurrentHeatMap(AsciiString("menu")));
    }

    static std::vector<u8> Save()
    {
        DataStreamWriter writer(4096, Endian::ENDIANNESS_BIG);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_TRUE(Manager().SaveAllHeatMaps(writer));
        return std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetSize());
    }

    // The result is handed back unchecked, since some tests need the load to succeed and others
    // need it to fail.
    static bool Load(std::vector<u8> const& bytes)
    {
        DataStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()), Endian::ENDIANNESS_BIG);
        return Manager().LoadHeatMaps(reader);
    }

    // A held touch that moved from the first point to the second within the frame. Pixel 2.5 lies
    // in the middle of cell 2, so positions ending in .5 stay clear of cell borders.
    static UITouchInfo Touch(float fromX, float fromY, float toX, float toY)
    {
        UITouchInfo touch;
        touch.m_touchId = 1;
        touch.m_pressed = 1;
        touch.m_previousPosition = _Vector2<float>(fromX, fromY);
        touch.m_position = _Vector2<float>(toX, toY);
        return touch;
    }
};

TEST_F(UserInterfaceManagerHeatMapsTest, DeclaredMapsAreMadeAtPowerOfTwoSizes)
{
    struct SizeCase
    {
        char const* m_name;
        u32 m_width;
        // "WIDE" is declared as "wide", so finding it shows that lookup ignores case.
        u32 m_height;
    } const cases[] = {{"menu", 128, 256}, {"game", 128, 128}, {"WIDE", 256, 64}};
    for (SizeCase const& size : cases)
    {
        TouchHeatMap* map = Manager().FindHeatMap(AsciiString(size.m_name));
        ASSERT_NE(nullptr, map) << size.m_name;
        EXPECT_EQ(size.m_width, map->GetBufferWidth()) << size.m_name;
        EXPECT_EQ(size.m_height, map->GetBufferHeight()) << size.m_name;
    }
    EXPECT_EQ(3u, Manager().GetHeatMapContainer()->GetHeatMaps().size()) << "a blank name makes no map";
    EXPECT_EQ(nullptr, Manager().FindHeatMap(AsciiString(" ")));
}

TEST_F(UserInterfaceManagerHeatMapsTest, SwitchingTheCurrentMapStopsOrMovesRecording)
{
    // The name differs in case from the declared one, and the map found keeps the declared
    // spelling.
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("Game")));
    ASSERT_NE(nullptr, Manager().GetCurrentHeatMap());
    EXPECT_STREQ("game", Manager().GetCurrentHeatMap()->GetName()._GetPtr());
    // The texture follows the recording map, so what is displayed and what is recorded stay the
    // same map.
    EXPECT_EQ(Manager().GetCurrentHeatMap(), Manager().GetHeatMapTextureContainer().GetHeatMap());
    // An unknown name does more than report false: it also stops the recording that was running on
    // "game".
    EXPECT_FALSE(Manager().SetCurrentHeatMap(AsciiString("nowhere")));
    EXPECT_EQ(nullptr, Manager().GetCurrentHeatMap());
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("menu")));
    // An empty name is a valid request to stop recording and returns true, unlike an unknown name,
    // which also stops it but returns false.
    EXPECT_TRUE(Manager().SetCurrentHeatMap(AsciiString("")));
    EXPECT_EQ(nullptr, Manager().GetCurrentHeatMap());
    // This path would credit columns 3 to 5 of row 10 if "menu" were still recording, so the cell
    // checked below lies right on it.
    UITouchInfo const touch = Touch(2.5f, 10.5f, 5.5f, 10.5f);
    Manager().UpdateAnalytics(0.5f, &touch, 1);
    EXPECT_EQ(0.0f, Manager().FindHeatMap(AsciiString("menu"))->GetBufferValue(4, 10)) << "nothing records";
}

TEST_F(UserInterfaceManagerHeatMapsTest, HeldTouchesAddTheFrameTimeAlongTheirPath)
{
    UITouchInfo touches[2] = {Touch(2.5f, 10.5f, 5.5f, 10.5f), Touch(50.5f, 50.5f, 60.5f, 50.5f)};
    // The second touch has a path but is no longer pressed. Column 55 of row 50 lies in the middle
    // of that path.
    touches[1].m_pressed = 0;
    Manager().GetHeatMapTextureContainer().SetHeatMap(Manager().GetCurrentHeatMap());
    Manager().UpdateAnalytics(0.25f, touches, 2);
    TouchHeatMap const* map = Manager().GetCurrentHeatMap();
    // The cell where the frame began gets nothing; the columns after it each get the full frame
    // time, not a share of it.
    EXPECT_EQ(0.0f, map->GetBufferValue(2, 10));
    for (u32 column = 3; column <= 5; ++column)
        EXPECT_EQ(0.25f, map->GetBufferValue(column, 10)) << column;
    EXPECT_EQ(0.0f, map->GetBufferValue(55, 50)) << "a released touch records nothing";
    EXPECT_TRUE(Manager().GetHeatMapTextureContainer().IsDirty());
}

TEST_F(UserInterfaceManagerHeatMapsTest, LoadingReplacesTheCurrentMapByTheLoadedOne)
{
    UITouchInfo const touch = Touch(7.5f, 7.5f, 7.5f, 7.5f);
    Manager().UpdateAnalytics(1.0f, &touch, 1);
    Manager().GetHeatMapContainer()->GetMetadata()["build"] = "nightly";
    std::vector<u8> const saved = Save();
    TouchHeatMap* before = Manager().GetCurrentHeatMap();
    // The map now holds 2 seconds in the cell while the saved bytes hold 1. Reading 1 after the
    // load therefore shows that the heat came from the file and was not kept or added.
    Manager().UpdateAnalytics(1.0f, &touch, 1);
    EXPECT_EQ(2.0f, before->GetBufferValue(7, 7));

    ASSERT_TRUE(Load(saved));
    // The map is looked up again because loading puts a new object in place of the old one, and
    // the old pointer is not used past this point.
    TouchHeatMap* after = Manager().GetCurrentHeatMap();
    ASSERT_NE(nullptr, after);
    EXPECT_STREQ("menu", after->GetName()._GetPtr());
    EXPECT_EQ(1.0f, after->GetBufferValue(7, 7));
    // Lookup by name, the recording map and the texture must agree on the new object; one left
    // behind would point to a map that has been replaced.
    EXPECT_EQ(after, Manager().FindHeatMap(AsciiString("menu")));
    EXPECT_EQ(after, Manager().GetHeatMapTextureContainer().GetHeatMap());
    EXPECT_EQ("nightly", Manager().GetHeatMapContainer()->GetMetadata()["build"].asString());
    // Still three, so the loaded maps took the place of those with the same names and were not
    // added beside them.
    EXPECT_EQ(3u, Manager().GetHeatMapContainer()->GetHeatMaps().size());
}

TEST_F(UserInterfaceManagerHeatMapsTest, ADamagedFileChangesNothing)
{
    std::vector<u8> saved = Save();
    TouchHeatMap* current = Manager().GetCurrentHeatMap();
    TouchHeatMap* game = Manager().FindHeatMap(AsciiString("game"));
    // The cuts give an empty file, a header one byte short of the end of its end tag, a file
    // broken off halfway and one that lacks just its last byte.
    for (size_t length : {size_t(0), size_t(19), saved.size() / 2, saved.size() - 1})
    {
        std::vector<u8> const cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(Load(cut)) << length;
    }
    // Comparing the pointers shows that the maps are the same objects, so a failed load neither
    // rebuilds them nor moves the recording.
    EXPECT_EQ(current, Manager().GetCurrentHeatMap());
    EXPECT_EQ(game, Manager().FindHeatMap(AsciiString("game")));
}

TEST_F(UserInterfaceManagerHeatMapsTest, MetadataNestedPastTheJsonLibrarysLimitIsADamagedFile)
{
    // Past its stack limit the JSON library throws instead of failing.
    Json::Value nested;
    // Each round wraps the value so far in a new array, which ends in 5000 nested levels. Swapping
    // moves the inner value into place; copying it would repeat the whole tree in each round.
    for (int level = 0; level < 5000; ++level)
    {
        Json::Value outer(Json::arrayValue);
        outer.append(Json::Value());
        outer[0].swap(nested);
        nested.swap(outer);
    }
    Manager().GetHeatMapContainer()->GetMetadata() = nested;
    std::vector<u8> const saved = Save();
    // The metadata is changed after saving, so the check at the end can tell untouched metadata
    // from metadata taken from the file.
    Manager().GetHeatMapContainer()->GetMetadata() = Json::Value("kept");
    TouchHeatMap* current = Manager().GetCurrentHeatMap();

    // The library's exception has to be caught during the load and turned into false; if it
    // escaped, the test would fail here.
    EXPECT_FALSE(Load(saved));
    EXPECT_EQ(current, Manager().GetCurrentHeatMap());
    EXPECT_EQ(Json::Value("kept"), Manager().GetHeatMapContainer()->GetMetadata());
}

/// Touches reach the manager as input events and the manager's own update records them.
class HeatMapRecordingTest : public UserInterfaceManagerHeatMapsTest
{
protected:
    void SetUp() override
    {
        UserInterfaceManagerHeatMapsTest::SetUp();
        // Fresh maps: the manager, and so its maps, outlive each test.
        Manager().InitEmptyHeatMaps(true);
        // Making fresh maps replaces the one chosen by the base setup, so the recording map has to
        // be picked again.
        ASSERT_TRUE(Manager().SetCurrentHeatMap(AsciiString("menu")));
    }

    /// One frame: the input of the frame, then the manager's update.
    void Frame(PointerState* pointer, u16 kind, float seconds)
    {
        // The order matters: input is taken between begin and end, then the frame moves on, and
        // only then does the update record the touches as that input left them. A null pointer
        // means a frame without new input, in which a held touch stays held.
        Manager().BeginHandleInput(false);
        if (pointer != nullptr)
        {
            InputEvent event = InputEvent::MakePointer(PointerStatePtr{pointer, pointer->m_pointerId}, kind, 0);
            Manager().HandleInput(&event);
            // The state is carried over after the event is handled, so the next event can tell a
            // new press from a touch that was already down.
            pointer->m_wasDown = pointer->m_down;
        }
        Manager().EndHandleInput();
        NextFrame();
        Manager().Update(seconds);
    }

    /// The normalised screen point in the middle of a cell of the 128 x 256 "menu" map.
    static _Vector2<float> CellPoint(float column, float row) { return _Vector2<float>(column / 127.0f, row / 255.0f); }
};

TEST_F(HeatMapRecordingTest, ADragIsRecordedAlongItsPathEachUpdate)
{
    // The manager takes the display's size first, so the touches map onto the screen it uses.
    Frame(nullptr, 0, 0.0f);
    TouchHeatMap const* map = Manager().GetCurrentHeatMap();
    ASSERT_NE(nullptr, map);
    PointerState pointer;
    pointer.m_pointerId = 41;
    pointer.m_position = CellPoint(2.5f, 10.5f);
    pointer.m_down = 1;
    Frame(&pointer, InputEvent::kStatePressed, 0.25f);
    // On the press frame the touch has no earlier position to come from, so it counts as held
    // still and adds to its own cell.
    EXPECT_EQ(0.25f, map->GetBufferValue(2, 10)) << "the press frame records the press cell";

    pointer.m_position = CellPoint(5.5f, 10.5f);
    Frame(&pointer, InputEvent::kStateMove, 0.5f);
    EXPECT_EQ(0.25f, map->GetBufferValue(2, 10)) << "the cell the frame started on gets nothing";
    for (u32 column = 3; column <= 5; ++column)
        EXPECT_EQ(0.5f, map->GetBufferValue(column, 10)) << column;

    // No event is sent, yet the touch is still down, so column 5 goes from 0.5 to 0.625.
    Frame(nullptr, 0, 0.125f);
    EXPECT_EQ(0.625f, map->GetBufferValue(5, 10)) << "a touch held still adds to its cell every frame";

    pointer.m_down = 0;
    // A whole second is passed in both frames, so heat recorded by mistake would show clearly. The
    // frame without input checks that the touch does not linger after its release.
    Frame(&pointer, InputEvent::kStateReleased, 1.0f);
    Frame(nullptr, 0, 1.0f);
    EXPECT_EQ(0.625f, map->GetBufferValue(5, 10)) << "a released touch records nothing";
    EXPECT_EQ(0.0f, map->GetBufferValue(6, 10));
}

TEST_F(UserInterfaceManagerHeatMapsTest, ScriptsPickTheRecordingMapByName)
{
    std::vector<UICallback::Parameter> game{UICallback::Parameter(AsciiString("game"))};
    std::vector<UICallback::Parameter> unknown{UICallback::Parameter(AsciiString("nowhere"))};
    Component* screen = MakeScreen("heat");
    AsciiString const name("SetCurrentTouchHeatMap");
    // The callback answers Continue for known and unknown names alike, so a script cannot tell
    // them apart by the response; the effect shows in the recording map alone.
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(screen, name, game));
    ASSERT_NE(nullptr, Manager().GetCurrentHeatMap());
    EXPECT_STREQ("game", Manager().GetCurrentHeatMap()->GetName()._GetPtr());
    EXPECT_EQ(UIMessageResponse::Continue, Manager().TriggerUICallback(screen, name, unknown));
    EXPECT_EQ(nullptr, Manager().GetCurrentHeatMap()) << "an unknown name stops recording";
}

TEST_F(UserInterfaceManagerHeatMapsTest, SavesNeedAPath)
{
    EXPECT_FALSE(Manager().SaveAllHeatMaps(AsciiString("")));
    // A path made up of white space counts as no path, just like an empty one.
    EXPECT_FALSE(Manager().LoadHeatMaps(AsciiString(" \t\r\n")));
    EXPECT_EQ(-1, Manager().RequestFromComms(AsciiString("p"), AsciiString("q"), Delegate<void(int, char const*)>()));
}

} // namespace
