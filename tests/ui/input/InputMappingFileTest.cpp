/*
 * Writes small mapping files into a memory file system, loads them through the manager and checks
 * which actions end up on its devices. A line reads as an action name, a colon, keys, a semicolon
 * and event kinds. Most rules sit in one table of file contents and expected bindings, run once
 * per row; the tests after it cover a missing file, callbacks and clearing by file. Two devices
 * are attached throughout, because loading must give both of them the same actions.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputManager.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace MappingFileTestLocal
{
const unsigned kFileSystemId = 0x1A9F;
const int kFileSystemPriority = 50;
const char* const kPath = "input/Input.txt";
// The kinds are bits, and the bit's position is also the number of the device's list for that
// kind: released is 4, bit 2, list 2.
const u32 kPressed = 1;
const u32 kDown = 2;
const u32 kReleased = 4;
const u32 kUp = 8;
const u32 kTouch1 = 137;
const u32 kTouch2 = 138;

/// One action the table expects: reached from the key for exactly these kind bits.
struct Binding
{
    // Matched by name hash, so the letter case here need not follow the file's.
    char const* m_action;
    u32 m_key;
    u32 m_kinds;
};

struct MappingCase
{
    char const* m_name;
    // A string and not a literal, because one row builds its over-long key name at run time.
    std::string m_content;
    std::vector<Binding> m_bindings;
    /// Actions on the device after loading.
    size_t m_actionCount;
};

// The rows separate what is forgiven from what is refused. Blanks are dropped even inside a name,
// so "Tou ch1" is Touch1. An unknown key still makes an action, on key 0, while an unknown or
// absent kind makes none. A bad line costs only itself: after "B: Touch2" the action C still
// loads, and a key name of some three hundred characters does not stop B on the next line.
std::vector<MappingCase> Cases()
{
    const std::vector<Binding> touchAB = {{"A", kTouch1, kPressed | kReleased}, {"A", kTouch2, kPressed | kReleased}};
    return {
        {"LineFeedEnded", "A: Touch1, Touch2; pressed, released\n", touchAB, 1},
        {"CarriageReturnLineFeed", "A: Touch1, Touch2; pressed, released\r\n", touchAB, 1},
        {"NoFinalLineFeed", "A: Touch1, Touch2; pressed, released", touchAB, 1},
        {"LastLineStopsAfterKeys", "A: Touch1, Touch2", {}, 0},
        {"BlanksInsideNames", "A :\tTou ch1 ,Touch 2 ; pres sed ,\treleased\n", touchAB, 1},
        {"AnyLetterCase", "a: TOUCH1, touch2; PRESSED, Released\n", touchAB, 1},
        {"UnknownKeyMapsToNothing", "A: NoSuchKey; down\n", {{"A", 0, kDown}}, 1},
        {"UnknownKindMakesNoAction", "A: Touch1; sometimes\n", {}, 0},
        {"EmptyActionName", ": Touch1; pressed\n", {}, 0},
        {"LineWithoutColon", "Touch1; pressed\n", {}, 0},
        {"SecondLineExtendsFirst", "A: Touch1; pressed\nA: Touch2; up\n", {{"A", kTouch1, kPressed}, {"A", kTouch2, kUp}}, 1},
        {"MalformedLineLeavesNoStateForTheNext", "A: Touch1; pressed\nB: Touch2\nC: Touch1; up\n",
         {{"A", kTouch1, kPressed}, {"C", kTouch1, kUp}}, 2},
        {"TooLongNameRefusesItsLine",
         "A: Touch1" + std::string(300, '1') + "; pressed\nB: Touch2; down\r\n", {{"B", kTouch2, kDown}}, 1},
        {"EmptyFile", "", {}, 0},
        {"GameTouchActions", "TouchDown_0: Touch1; pressed, down\nTouchMove_X0: TouchAxisX1; move\n",
         {{"TouchDown_0", kTouch1, kPressed | kDown}, {"TouchMove_X0", 153, 16}}, 2},
    };
}

// Rebuilds the kind bits of one action on one key by searching each state list for it. For
// "pressed, down" the action is found in lists 0 and 1, giving 1 | 2 = 3. An action not bound to
// the key gives 0.
u32 KindsOf(InputTest::ScriptedDevice const& device, u32 actionId, u32 key)
{
    u32 kinds = 0;
    for (u32 bit = 0; bit < Vantle::InputDevice::kStateListCount; ++bit)
    {
        for (Vantle::InputActionMapper const* mapper : device.GetKeyActions(key, bit))
        {
            if (mapper->GetActionId() == actionId)
            {
                kinds |= 1u << bit;
            }
        }
    }
    return kinds;
}
} // namespace MappingFileTestLocal

class InputMappingFileTest : public ::testing::TestWithParam<MappingFileTestLocal::MappingCase>
{
protected:
    void SetUp() override
    {
        m_files = new Vantle::FileSystem_BasicMemFS();
        // The file manager is shared, so TearDown must take this system out again before the next
        // test adds its own under the same id.
        FileManager::GetInstance()->AddSystem(m_files, MappingFileTestLocal::kFileSystemId,
                                              MappingFileTestLocal::kFileSystemPriority);
        m_first = new InputTest::ScriptedDevice();
        m_second = new InputTest::ScriptedDevice();
        m_manager.AddInputDevice(m_first);
        m_manager.AddInputDevice(m_second);
    }

    void TearDown() override { FileManager::GetInstance()->RemoveSystem(m_files); }

    void WriteFile(std::string const& content)
    {
        // CreateFile returns the buffer to fill; exactly the content's bytes are copied, with no
        // terminating zero.
        u8* data = m_files->CreateFile(MappingFileTestLocal::kPath, static_cast<int>(content.size()));
        std::memcpy(data, content.data(), content.size());
    }

    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    Vantle::InputManager m_manager;
    /// Owned by the manager.
    InputTest::ScriptedDevice* m_first = nullptr;
    InputTest::ScriptedDevice* m_second = nullptr;
};

TEST_P(InputMappingFileTest, ReadsActionsAsTheTableSays)
{
    using namespace MappingFileTestLocal;
    MappingCase const& mapping = GetParam();
    WriteFile(mapping.m_content);
    // Malformed lines and an empty file still count as loaded; failure is kept for a file that
    // cannot be found.
    ASSERT_TRUE(m_manager.LoadConfigFile(kPath));
    for (InputTest::ScriptedDevice const* device : {m_first, m_second})
    {
        // The count catches actions that should not exist, which the bindings below would not
        // notice.
        EXPECT_EQ(mapping.m_actionCount, device->GetActionCount());
        for (Binding const& binding : mapping.m_bindings)
        {
            EXPECT_EQ(binding.m_kinds, KindsOf(*device, InputTest::NameHash(binding.m_action), binding.m_key))
                << binding.m_action << " key " << binding.m_key;
        }
    }
}

// Each row's name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, InputMappingFileTest, ::testing::ValuesIn(MappingFileTestLocal::Cases()),
                         [](::testing::TestParamInfo<MappingFileTestLocal::MappingCase> const& info)
                         { return std::string(info.param.m_name); });

// Shares the parameterised fixture but is a plain test, so GetParam must not be called here.
TEST_F(InputMappingFileTest, MissingFileIsReportedAndMakesNoAction)
{
    EXPECT_FALSE(m_manager.LoadConfigFile("input/Missing.txt"));
    EXPECT_EQ(0u, m_first->GetActionCount());
}

TEST_F(InputMappingFileTest, RegisteredCallbackRunsForItsKeyAndKindOnly)
{
    WriteFile("Fire: Gamepad_A, Touch1; pressed\n");
    ASSERT_TRUE(m_manager.LoadConfigFile(MappingFileTestLocal::kPath));
    int calls = 0;
    // Registered in lower case against "Fire" in the file: the two hashes have to agree.
    m_manager.RegisterInputCallback(InputTest::NameHash("fire"), [&calls](Vantle::InputEvent*) {
        ++calls;
        return true;
    });
    // Two of the four calls count: the press of 223 on the first device and of 137 on the second.
    // The down has the wrong kind, and 224 is not bound.
    m_first->ButtonPressed(223, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    m_first->ButtonPressed(223, Vantle::InputEvent::kStateDown, 1.0f, 0, 0);
    m_second->ButtonPressed(137, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    m_second->ButtonPressed(224, Vantle::InputEvent::kStatePressed, 1.0f, 0, 0);
    EXPECT_EQ(2, calls);
}

TEST_F(InputMappingFileTest, ClearingOneFileKeepsActionsAnotherFileDeclared)
{
    WriteFile("A: Touch1; pressed\n");
    ASSERT_TRUE(m_manager.LoadConfigFile(MappingFileTestLocal::kPath));
    u8* other = m_files->CreateFile("input/Other.txt", 21);
    // The 21 bytes are the line with its line feed, 20 in all, plus a lone "B", which has no colon
    // and so adds no action.
    std::memcpy(other, "A: Touch2; released\nB", 21);
    ASSERT_TRUE(m_manager.LoadConfigFile("input/Other.txt"));
    // The hash of a file's path is the source id of its actions. Action A now has two sources, so
    // clearing one leaves it in place.
    m_first->ClearActions(InputTest::NameHash(MappingFileTestLocal::kPath));
    ASSERT_NE(nullptr, m_first->GetAction(InputTest::NameHash("A")));
    m_first->ClearActions(InputTest::NameHash("input/Other.txt"));
    EXPECT_EQ(nullptr, m_first->GetAction(InputTest::NameHash("A")));
    EXPECT_TRUE(m_first->GetKeyActions(MappingFileTestLocal::kTouch1, 0).empty());
    // Only the first device was cleared; the second keeps the single action that both files share.
    EXPECT_EQ(1u, m_second->GetActionCount());
}

} // namespace
