#include "ui/widgets/spine/ComponentSpine.h"

#include "ui/visual/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ComponentSpineTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentSpineTest : public VisualFixture
{
};

TEST_F(ComponentSpineTest, WithoutASkeletonTheWidgetKeepsItsSizeAndFiresNothing)
{
    ComponentSpine* spine = MakePlaced<ComponentSpine>(m_screen, "spine", 10, 10, 40, 30);
    SetProperty(spine, "spineFile", AsciiString("skeletons/missing"));
    int started = 0;
    spine->GetOnAnimationStartedEvent().AddListener(
        ComponentSpine::AnimationEvent::Listener([&started](Component*, AsciiString const&) { ++started; }));
    Load();
    RunFrame();
    EXPECT_EQ(nullptr, spine->GetSprite());
    SetProperty(spine, "play", true);
    EXPECT_FALSE(GetProperty<bool>(spine, "play"));
    EXPECT_EQ(0, started);
    EXPECT_FLOAT_EQ(40.0f, GetProperty<float>(spine, "width"));
    EXPECT_FLOAT_EQ(30.0f, GetProperty<float>(spine, "height"));
    std::vector<AsciiString> names;
    EXPECT_FALSE(spine->GetDropDownSourceEntries(spine, AsciiString("componentSpineAnimations"), names));
    EXPECT_EQ("ComponentSpine\n{\n  id: \"spine\",\n}", std::string(spine->ToString()._GetPtr()));
}

TEST_F(ComponentSpineTest, TheAccessorsReadAndWriteTheirProperties)
{
    ComponentSpine* spine = MakePlaced<ComponentSpine>(m_screen, "spine", 0, 0, 10, 10);
    EXPECT_TRUE(spine->GetKeepAspect());
    spine->SetKeepAspect(false);
    spine->SetFlipHorizontal(true);
    spine->SetManualPlayback(true);
    spine->SetAnimationFraction(0.5f);
    spine->SetAnimation(AsciiString("wave"));
    EXPECT_FALSE(GetProperty<bool>(spine, "keepAspect"));
    EXPECT_TRUE(GetProperty<bool>(spine, "flipHorizontal"));
    EXPECT_TRUE(GetProperty<bool>(spine, "manualPlayback"));
    EXPECT_FLOAT_EQ(0.5f, GetProperty<float>(spine, "animationFraction"));
    EXPECT_STREQ("wave", spine->GetAnimation()._GetPtr());
    EXPECT_FLOAT_EQ(0.0f, GetProperty<float>(spine, "timeScale"));
}

} // namespace ComponentSpineTestLocal
