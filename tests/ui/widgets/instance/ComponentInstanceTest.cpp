// The instance component: clones of a component of another screen, the source screen unloaded
// after cloning, clones that live only while enabled, one rebuild per update, and clones or
// screens that go away under it.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/instance/ComponentInstance.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// Checks how an instance component clones a component out of another screen and when that clone
// comes and goes. SetUp writes the Shop screen as a file and makes a host, and the tests put an
// instance under the host or load one from a screen file of its own. Setting the path only marks a
// rebuild as pending; the clone appears in the post-update of the next Frame. The tests therefore
// change properties first, run one or more frames, and then look at GetClone and the child ids.
// Pointers into a screen are not used once that screen has been removed.
char const kShopScreen[] =
    R"(<screen Id="Shop"><component type="Component" Id="panel"><component type="Component" Id="price"/></component></screen>)";

class ComponentInstanceTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        WriteScreen("Shop", kShopScreen);
        m_host = MakeScreen("host");
    }

    /// A loaded instance under the host with the properties set before loading finishes.
    ComponentInstance* MakeInstance(char const* id, std::vector<std::pair<char const*, char const*>> const& properties)
    {
        ComponentInstance* instance = MakeUnder<ComponentInstance>(m_host, id);
        // Values go in as strings, the same form a screen file gives them, and before
        // FinishLoading, so that the instance finishes loading with its path already known.
        for (auto const& property : properties)
            instance->GetPropertyPtr(AsciiString(property.first))->SetValueFromString(property.second);
        instance->FinishLoading(true);
        return instance;
    }

    // Runs one manager update, including the post-update in which pending rebuilds are carried
    // out. A property changed between two calls takes effect in the second.
    void Frame()
    {
        NextFrame();
        Manager().Update(0.1f);
    }

    // Lists the direct children in sibling order. Comparing the whole list also catches a leftover
    // clone, which a check of GetClone alone would miss.
    static std::vector<std::string> ChildIds(Component* parent)
    {
        std::vector<std::string> ids;
        for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            ids.push_back(child->GetId()._GetPtr());
        return ids;
    }

    Component* m_host = nullptr;
};

TEST_F(ComponentInstanceTest, ThePathNamesTheComponentToCloneAndTheScreenToUnload)
{
    struct Case
    {
        // The screen's id comes first, then the ids down to the component, separated by dots. The
        // cases cover paths with and without the leading @ sign.
        char const* path;
        // Kept as text because it is handed to SetValueFromString.
        char const* unload;
        /// The clone's id, or null for none.
        char const* clone;
        // Whether Shop is still loaded after the frames. It depends on the unload flag alone: the
        // screen goes even when the path names no component that can be cloned.
        bool screenStays;
    } const cases[] = {
        {"@Shop.panel", "false", "panel", true},
        {"@Shop.panel", "true", "panel", false},
        {"Shop.panel.price", "false", "price", true},
        // A screen is never cloned; the screen is still unloaded when asked.
        {"Shop", "false", nullptr, true},
        {"@Shop", "true", nullptr, false},
        {"@Shop.missing", "true", nullptr, false},
    };
    for (Case const& c : cases)
    {
        ComponentInstance* instance = MakeInstance("copy", {{"rootComponentPath", c.path}, {"unloadSourceAfterClone", c.unload}});
        // Loading leaves the rebuild pending, and the child list checked next is still empty.
        EXPECT_TRUE(instance->IsRebuildPending()) << c.path;
        EXPECT_TRUE(ChildIds(instance).empty()) << c.path << ": nothing before the post-update";
        Frame();
        // One update is enough for the clone; another runs before the test looks at whether the
        // source screen is still loaded.
        Frame();
        ComponentScreen* shop = Manager().GetLoadedScreen(AsciiString("Shop"));
        EXPECT_EQ(c.screenStays, shop != nullptr) << c.path;
        if (c.clone == nullptr)
        {
            EXPECT_EQ(nullptr, instance->GetClone()) << c.path;
            EXPECT_TRUE(ChildIds(instance).empty()) << c.path;
        }
        else
        {
            ASSERT_NE(nullptr, instance->GetClone()) << c.path;
            EXPECT_EQ(std::vector<std::string>{c.clone}, ChildIds(instance)) << c.path;
            EXPECT_EQ(instance->GetClone(), instance->GetFirstChild());
            EXPECT_TRUE(instance->GetClone()->IsEnabled()) << c.path;
            // The source can only be compared while its screen is still loaded, so the unloading
            // cases skip this.
            if (shop != nullptr)
            {
                EXPECT_NE(shop->GetComponent(AsciiString("panel")), instance->GetClone()) << "a copy, not the source";
            }
        }
        // Both the instance and Shop are removed, so the next case has to load the screen again
        // instead of finding the one left by this case.
        GameCore::DestroyEntity(instance);
        Manager().RemoveActiveScreen(AsciiString("Shop"));
    }
}

TEST_F(ComponentInstanceTest, AClonePerEnableOnlyWhileEnabled)
{
    ComponentInstance* instance = MakeInstance("copy", {{"onlyInstanceWhenEnabled", "true"}});
    // The path is set after loading here, so the clone comes from a change on an instance that is
    // already loaded and enabled.
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("@Shop.panel");
    Frame();
    ASSERT_NE(nullptr, instance->GetClone());
    instance->SetEnabled(false);
    EXPECT_EQ(nullptr, instance->GetClone()) << "disabling deletes the clone at once";
    EXPECT_TRUE(ChildIds(instance).empty());
    // An update while disabled must not bring the clone back.
    Frame();
    EXPECT_EQ(nullptr, instance->GetClone());
    instance->SetEnabled(true);
    EXPECT_EQ(nullptr, instance->GetClone()) << "enabling rebuilds at the post-update";
    Frame();
    ASSERT_NE(nullptr, instance->GetClone());
    // One child after a full round of disabling and enabling shows that the old clone is gone and
    // was not joined by a second.
    EXPECT_EQ(std::vector<std::string>{"panel"}, ChildIds(instance));
}

TEST_F(ComponentInstanceTest, OnlyWhileEnabledMakesNoCloneWhenLoadedAlone)
{
    // Loading finishes with the path already set: no rebuild is asked for by loading itself.
    ComponentInstance* instance = MakeUnder<ComponentInstance>(m_host, "copy");
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("@Shop.panel");
    instance->GetPropertyPtr(AsciiString("onlyInstanceWhenEnabled"))->SetValueFromString("true");
    // Disabled before loading finishes, so the instance never passes from enabled to disabled
    // after it has loaded.
    instance->SetEnabled(false);
    instance->FinishLoading(true);
    Frame();
    EXPECT_EQ(nullptr, instance->GetClone());
}

TEST_F(ComponentInstanceTest, TwoPathChangesInOneUpdateRebuildOnceFromTheLast)
{
    ComponentInstance* instance = MakeInstance("copy", {{"rootComponentPath", "@Shop.panel"}});
    Frame();
    Component* first = instance->GetClone();
    ASSERT_NE(nullptr, first);
    // Both changes come before the next update. The first path would give a child named panel, so
    // a list with price alone shows that only the last path counted and that the earlier clone was
    // removed.
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("Shop.panel");
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("Shop.panel.price");
    Frame();
    Frame();
    EXPECT_EQ(std::vector<std::string>{"price"}, ChildIds(instance));
}

TEST_F(ComponentInstanceTest, ACloneDeletedByOthersIsNeverDeletedAgain)
{
    ComponentInstance* instance = MakeInstance("copy", {{"rootComponentPath", "@Shop.panel"}});
    Frame();
    ASSERT_NE(nullptr, instance->GetClone());
    // The clone is deleted behind the instance's back. The instance must notice and drop its
    // pointer, or the next rebuild would delete a component that no longer exists.
    Manager().DeleteComponent(instance->GetClone());
    Frame();
    // Losing the clone does not ask for a new one; the path change below does.
    EXPECT_EQ(nullptr, instance->GetClone());
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("Shop.panel.price");
    Frame();
    EXPECT_EQ(std::vector<std::string>{"price"}, ChildIds(instance));
}

TEST_F(ComponentInstanceTest, AnInstanceThatUnloadsItsOwnScreenGoesWithIt)
{
    // The screen file names the instance by its type, so the component definitions are written
    // before the screen is displayed.
    WriteBuiltInDefinition("componentvisual.xml");
    WriteBuiltInDefinition("componentinstance.xml");
    WriteScreen("Home", R"(<screen Id="Home">
  <component type="Component" Id="badge"/>
  <component type="ComponentInstance" Id="copy">
    <property name="rootComponentPath" value="@Home.badge"/>
    <property name="unloadSourceAfterClone" value="true"/>
  </component>
</screen>)");
    ComponentScreen* home = Manager().DisplayScreen(AsciiString("Home"));
    ASSERT_NE(nullptr, home);
    // Good only until the frames below run, since the component goes away with its screen.
    Component* copy = home->GetComponent(AsciiString("copy"));
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->IsInstanceOf(ComponentInstance::GetTypeInfoStatic()));
    EXPECT_STREQ("@Home.badge", copy->GetPropertyPtr(AsciiString("rootComponentPath"))->GetValueAsString()._GetPtr());
    // The clone is made in the update that also removes the screen holding the instance.
    for (int i = 0; i < 3; ++i)
        Frame();
    // Looked up in two places, the manager's loaded screens and the component tree, so that a
    // screen dropped from one but left in the other is noticed.
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString("Home")));
    EXPECT_EQ(nullptr, Manager().GetRootComponent()->GetComponent(AsciiString("Home")));
}

TEST_F(ComponentInstanceTest, AScreenFileInstanceShowsItsClone)
{
    WriteBuiltInDefinition("componentvisual.xml");
    WriteBuiltInDefinition("componentinstance.xml");
    WriteScreen("Front", R"(<screen Id="Front">
  <component type="ComponentInstance" Id="copy"><property name="rootComponentPath" value="@Shop.panel"/></component>
</screen>)");
    ComponentScreen* front = Manager().DisplayScreen(AsciiString("Front"));
    ASSERT_NE(nullptr, front);
    // The instance sits in a displayed screen, so the manager's own updates reach it with no call
    // from the test.
    Frame();
    Frame();
    Component* copy = front->GetComponent(AsciiString("copy"));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(std::vector<std::string>{"panel"}, ChildIds(copy));
    EXPECT_NE(nullptr, Manager().GetLoadedScreen(AsciiString("Shop"))) << "kept unless asked";
}

TEST_F(ComponentInstanceTest, AnInstanceRemovedWithItsScreenBeforeItsRebuildLeavesNothingBehind)
{
    ComponentInstance* instance = MakeInstance("copy", {{"rootComponentPath", "@Shop.panel"}});
    Frame();
    ASSERT_NE(nullptr, instance->GetClone());
    instance->GetPropertyPtr(AsciiString("rootComponentPath"))->SetValueFromString("Shop.panel.price");
    // Makes sure the removal below really happens with a rebuild outstanding; without that the
    // test would show nothing.
    ASSERT_TRUE(instance->IsRebuildPending());
    Manager().RemoveActiveScreen(AsciiString("host"));
    // The host was removed with its screen, so the fixture must not keep the old pointer. The
    // local instance pointer is just as stale from here on.
    m_host = nullptr;
    // These updates would reach the removed instance if its pending rebuild were still registered
    // somewhere.
    Frame();
    Frame();
    EXPECT_EQ(nullptr, Manager().GetRootComponent()->GetComponent(AsciiString("host")));
}

} // namespace
