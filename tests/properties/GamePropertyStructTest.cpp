/*
 * Checks that a GamePropertyStruct declares its fields into a container of its own, whether that
 * container is attached to a parent or stands alone.
 */
#include "PropertyTestUtil.h"

#include "properties/GamePropertyStruct.h"

namespace GamePropertyStructTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyStructTest : public PropertyTest
{
};

TEST_F(GamePropertyStructTest, StructDeclaresIntoAChildContainer)
{
    struct Settings : public GamePropertyStruct
    {
        int m_volume = 0;
        void SetupProperties(GamePropertyContainer* container) override
        {
            container->MakeProperty(m_volume, "volume", 80);
        }
    };
    auto root = GamePropertyContainer::NewContainer("root");
    Settings settings;
    GamePropertyContainer* made = root->MakePropertyStruct(settings, "settings");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, root->GetChild("settings").Get());
    EXPECT_EQ(80, settings.m_volume);
    // The property is bound to m_volume, so text set on it reaches the field, which the
    // declaration had already moved from 0 to 80.
    made->GetChild("volume")->SetValueFromString("30");
    EXPECT_EQ(30, settings.m_volume);
    Settings freeStanding;
    // A null parent still gives the struct a container, reachable through GetContainer.
    freeStanding.Create(nullptr, "alone");
    EXPECT_STREQ("alone", freeStanding.GetContainer()->GetID()._GetPtr());
}

} // namespace GamePropertyStructTestLocal
