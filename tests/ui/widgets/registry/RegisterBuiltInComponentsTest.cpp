// The built-in component types: their registration order, ancestry, category bits, capabilities
// and ids, lookup by name and the builders' prototype instances.
#include "ui/widgets/registry/RegisterBuiltInComponents.h"

#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "definitions/UIComponentTypeInfo.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;

/// The record registered under the name, through its builder.
UIComponentTypeInfo* Record(char const* name)
{
    // The lookup goes through the manager by name, and a name without a builder yields null rather
    // than a failure. The tests use that null to show that an abstract type cannot be found, and
    // compare the returned pointer with other records by address.
    GameCore::Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(name));
    return builder != nullptr ? builder->GetTypeInfo() : nullptr;
}

/// The type names from the root type down to the record itself.
std::vector<std::string> Ancestry(UIComponentTypeInfo* type)
{
    // The walk goes from the type up to its root, so inserting at the front reverses it into
    // root-first order. A null type gives an empty list.
    std::vector<std::string> names;
    for (; type != nullptr; type = type->GetParent())
        names.insert(names.begin(), type->GetTypeName()._GetPtr());
    return names;
}

// Compares the built-in table with the rows position by position, so a type added, removed or
// moved in the table needs the same change here. Each entry is also looked up by name, which ties
// the table to the builder manager.
TEST(RegisterBuiltInComponentsTest, TheTableRegistersItsTypesInOrderWithTheirAncestryAndCapabilities)
{
    struct Row
    {
        // Serves both as the expected type name, compared with case, and as the key for the
        // builder lookup.
        char const* name;
        // The direct parent, not a more distant ancestor. It need not have a row of its own:
        // "GameCoreEntity" and "ComponentGenericPageArray" appear here as parents without being
        // listed.
        char const* parent;
        // The two capabilities are stated per type because a parent's value does not settle them.
        // "ComponentTrigger" does not update although "Component" does, and "ComponentTexture"
        // draws although "ComponentVisual" does not. Drawing does not imply being a visual either:
        // "UIModifier" draws with bits of 1.
        bool updates;
        bool draws;
        // The category bits gathered over the ancestry: 1 for a type outside the visual branch,
        // and 3, which is 1 | 2, for "ComponentVisual" and the types below it.
        u32 bits;
    };
    // The registration order; types not built yet are absent.
    Row const rows[] = {
        {"Component", "GameCoreEntity", true, false, 1},
        {"ComponentVisual", "Component", true, false, 3},
        {"ComponentTexture", "ComponentVisual", true, true, 3},
        {"ComponentSprite", "ComponentTexture", true, true, 3},
        {"ComponentSound", "Component", true, false, 1},
        {"ComponentWindow", "ComponentTexture", true, true, 3},
        {"ComponentText", "ComponentVisual", true, true, 3},
        {"ComponentButton", "ComponentWindow", true, true, 3},
        {"ComponentButtonToggle", "ComponentVisual", true, true, 3},
        {"ComponentButtonRadio", "ComponentButtonToggle", true, true, 3},
        {"ComponentGenericScrollingPane", "ComponentVisual", true, false, 3},
        {"ComponentScrollableSpace", "ComponentVisual", true, true, 3},
        {"ComponentSwipie", "ComponentGenericPageArray", true, false, 3},
        {"ComponentSwipiePage", "ComponentGenericPage", true, false, 3},
        {"ComponentSwipieDotsContainer", "ComponentVisual", true, false, 3},
        {"ComponentCredits", "ComponentGenericPageArray", true, false, 3},
        {"ComponentQuad", "ComponentVisual", true, true, 3},
        {"ComponentTextInput", "ComponentText", true, true, 3},
        {"ComponentVisual", "Component", true, false, 3},
        {"ComponentScreen", "Component", true, false, 1},
        {"ComponentScreenDialog", "ComponentScreen", true, false, 1},
        {"ComponentExpandingItem", "ComponentWindow", true, true, 3},
        {"ComponentDebugger", "ComponentVisual", true, false, 3},
        {"ComponentTimer", "ComponentText", true, true, 3},
        {"ComponentTrigger", "Component", false, false, 1},
        {"ComponentTriggerAnimation", "ComponentTrigger", false, false, 1},
        {"ComponentTriggerGroup", "Component", true, false, 1},
        {"ComponentProfileBar", "ComponentVisual", true, true, 3},
        {"ComponentTableLayout", "ComponentVisual", true, false, 3},
        {"ComponentTableRow", "ComponentVisual", true, false, 3},
        {"ComponentTriangleList", "ComponentVisual", true, true, 3},
        {"ComponentPolygon", "ComponentTriangleList", true, true, 3},
        {"ComponentAdvertisingSpace", "ComponentTexture", true, true, 3},
        {"ComponentClipper", "ComponentVisual", true, false, 3},
        {"ComponentClippingBounds", "ComponentVisual", true, false, 3},
        {"ComponentRenderTarget", "ComponentVisual", true, true, 3},
        {"ComponentPanZoom", "ComponentGenericScrollingPane", true, false, 3},
        {"ComponentFPS", "ComponentVisual", true, false, 3},
        {"ComponentLineGraph", "ComponentTriangleList", true, true, 3},
        {"ComponentMarquee", "ComponentVisual", true, false, 3},
        {"UIModifier", "Component", true, true, 1},
        {"UIModifierGroup", "UIModifier", true, true, 1},
        {"UIModifierSineWave", "UIModifier", true, true, 1},
        {"UIModifierInterpolator", "UIModifier", true, true, 1},
        {"UIModifierVelocitySquish", "UIModifier", true, true, 1},
        {"UIModifierShake", "UIModifier", true, true, 1},
        {"UIModifierRotate", "UIModifier", true, true, 1},
        {"UIModifierScroll", "UIModifier", true, true, 1},
        {"UIModifierPropertyCopy", "UIModifier", true, true, 1},
        {"ComponentDataSource", "Component", false, false, 1},
        {"ComponentDataSourceNode", "ComponentVisual", true, false, 3},
        {"ComponentSlideBar", "ComponentTexture", true, true, 3},
        {"ComponentFlow", "ComponentVisual", true, false, 3},
        {"ComponentDistortionMesh", "ComponentTriangleList", true, true, 3},
        {"ComponentLazyLoader", "ComponentVisual", true, false, 3},
        {"ComponentVisual3d", "ComponentVisual", true, false, 3},
        {"ComponentTextFormat", "ComponentText", true, true, 3},
        {"ComponentInstance", "ComponentVisual", true, false, 3},
        {"ComponentMarkdownSwipie", "ComponentSwipie", true, false, 3},
        {"ComponentFocusGlow", "ComponentWindow", true, true, 3},
        {"ComponentPathPoint", "ComponentVisual", true, false, 3},
        {"ComponentPathWaypoint", "ComponentVisual", true, false, 3},
        {"ComponentPath", "ComponentVisual", true, true, 3},
        {"ComponentPathFollower", "ComponentVisual", true, false, 3},
        {"ComponentPieChartSegment", "ComponentTriangleList", true, true, 3},
        {"ComponentSpine", "ComponentVisual", true, true, 3},
    };
    // The table is an array of pointers ended by a null entry and carries no separate count.
    UIComponentTypeInfo* const* types = QuoinUI::GetBuiltInComponentTypes();
    // Declared outside the loop so that, once the rows are used up, it points at the slot that
    // must hold the terminator.
    size_t index = 0;
    for (Row const& row : rows)
    {
        UIComponentTypeInfo* type = types[index++];
        // Fatal, because a null here means the table ended before the rows did. Going on would
        // dereference null and then read past the end of the table.
        ASSERT_NE(nullptr, type) << row.name;
        EXPECT_STREQ(row.name, type->GetTypeName()._GetPtr());
        // Tests identity, not just an equal name: the builder must hand back the very record in
        // the table. Both "ComponentVisual" rows pass, so the two entries are the same record.
        EXPECT_EQ(type, Record(row.name)) << row.name;
        if (row.parent != nullptr)
        {
            // Fatal, since the next check reads the parent's name.
            ASSERT_NE(nullptr, type->GetParent()) << row.name;
            EXPECT_STREQ(row.parent, type->GetParent()->GetTypeName()._GetPtr()) << row.name;
        }
        EXPECT_EQ(row.updates, type->DoesUpdate()) << row.name;
        EXPECT_EQ(row.draws, type->DoesDraw()) << row.name;
        EXPECT_EQ(row.bits, type->GetInheritanceBitfield()) << row.name;
        // Only the visual base carries the visual bit of its own.
        EXPECT_EQ(std::string(row.name) == "ComponentVisual" ? 2u : 1u, type->GetOwnTypeBits()) << row.name;
        // Every type in this table can be instantiated; the abstract page array is covered by a
        // separate test.
        EXPECT_FALSE(type->IsAbstract()) << row.name;
    }
    // After the 66 rows, index 66 must be the terminator. A type appended to the table without a
    // row is caught here, as the loop never reaches it.
    EXPECT_EQ(nullptr, types[index]);
}

TEST(RegisterBuiltInComponentsTest, AncestorIdsRunFromTheRootAndAnswerDerivation)
{
    UIComponentTypeInfo* sprite = Record("ComponentSprite");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ((std::vector<std::string>{"GameCoreEntity", "Component", "ComponentVisual", "ComponentTexture", "ComponentSprite"}),
              Ancestry(sprite));
    // The pairs cover both directions and misleading names. "ComponentTexture" does not derive
    // from its own child "ComponentSprite", and "ComponentTriggerGroup" does not derive from
    // "ComponentTrigger" despite the shared prefix, because its parent is "Component".
    struct Case
    {
        char const* type;
        char const* base;
        bool derives;
    } const cases[] = {
        {"ComponentSprite", "ComponentTexture", true},  {"ComponentTexture", "ComponentSprite", false},
        {"ComponentSprite", "Component", true},         {"ComponentTriggerAnimation", "ComponentTrigger", true},
        {"ComponentTriggerGroup", "ComponentTrigger", false}, {"ComponentScreenDialog", "ComponentScreen", true},
        {"ComponentScreen", "ComponentVisual", false},  {"ComponentClippingBounds", "ComponentVisual", true},
    };
    for (auto const& c : cases)
    {
        UIComponentTypeInfo* type = Record(c.type);
        UIComponentTypeInfo* base = Record(c.base);
        ASSERT_NE(nullptr, type) << c.type;
        ASSERT_NE(nullptr, base) << c.base;
        // The type asked is the possible descendant and the argument is the possible base;
        // swapping them reverses the question.
        EXPECT_EQ(c.derives, type->GetInheritsFrom(*base)) << c.type << " from " << c.base;
    }
    // Ancestor slots hold each ancestor's id, root first; past the depth they hold 0.
    std::vector<u32> ids;
    // Builds the expected slots independently from the parent links. For the sprite, slot 0 is the
    // root "GameCoreEntity" and slot 4 is the sprite itself, so a type's own id counts as the last
    // entry of its chain.
    for (UIComponentTypeInfo* type = sprite; type != nullptr; type = type->GetParent())
        ids.insert(ids.begin(), type->GetTypeId());
    for (u32 i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], sprite->GetAncestorId(i)) << i;
    // The chain is five deep, so slot 5 is the first unused one. Zero can mark it as empty because
    // type ids are not zero.
    EXPECT_EQ(0u, sprite->GetAncestorId(static_cast<u32>(ids.size())));
}

// Covers two types that act as parents of table entries while being absent from the table. They
// are compared by address, so a record listed under another name would be noticed too.
TEST(RegisterBuiltInComponentsTest, ThePageParentsRegisterThemselvesOutsideTheTable)
{
    UIComponentTypeInfo& pageArray = ComponentGenericPageArray::GetTypeInfoStatic();
    UIComponentTypeInfo& page = ComponentGenericPage::GetTypeInfoStatic();
    for (UIComponentTypeInfo* const* type = QuoinUI::GetBuiltInComponentTypes(); *type != nullptr; ++type)
    {
        EXPECT_NE(&pageArray, *type);
        EXPECT_NE(&page, *type);
    }
    // The abstract page array has no builder to find and makes nothing; the page is concrete.
    EXPECT_TRUE(pageArray.IsAbstract());
    // Asking an abstract type for an instance is allowed and gives null, so callers of CreateNew
    // have to expect that result.
    EXPECT_EQ(nullptr, pageArray.CreateNew());
    EXPECT_EQ(nullptr, Record("ComponentGenericPageArray"));
    EXPECT_FALSE(page.IsAbstract());
    EXPECT_EQ(&page, Record("ComponentGenericPage"));
    // The chain passes through the unlisted page array and still reaches the root, so leaving a
    // type out of the table does not break the ancestry of its children.
    EXPECT_EQ((std::vector<std::string>{"GameCoreEntity", "Component", "ComponentVisual", "ComponentGenericScrollingPane",
                                        "ComponentGenericPageArray", "ComponentSwipie"}),
              Ancestry(Record("ComponentSwipie")));
    EXPECT_TRUE(Record("ComponentCredits")->GetInheritsFrom(pageArray));
    // Two levels down: its parent is "ComponentSwipie", whose parent is the page array.
    EXPECT_TRUE(Record("ComponentMarkdownSwipie")->GetInheritsFrom(pageArray));
    EXPECT_TRUE(Record("ComponentSwipiePage")->GetInheritsFrom(page));
    // Pan-zoom and the page array share the parent "ComponentGenericScrollingPane", which makes
    // them siblings, not base and descendant.
    EXPECT_FALSE(Record("ComponentPanZoom")->GetInheritsFrom(pageArray));
    // Derives directly from "ComponentVisual", although its name resembles that of the page types.
    EXPECT_FALSE(Record("ComponentSwipieDotsContainer")->GetInheritsFrom(page));
}

TEST(RegisterBuiltInComponentsTest, TypeIdsAreDistinctAndNeverZero)
{
    // The set drops repeated ids while the counter below counts every entry, so the difference
    // between them is the number of repeats.
    std::set<u32> ids;
    size_t count = 0;
    for (UIComponentTypeInfo* const* type = QuoinUI::GetBuiltInComponentTypes(); *type != nullptr; ++type)
    {
        EXPECT_NE(0u, (*type)->GetTypeId()) << (*type)->GetTypeName()._GetPtr();
        ids.insert((*type)->GetTypeId());
        ++count;
    }
    // "ComponentVisual" is listed twice.
    EXPECT_EQ(count - 1, ids.size());
}

TEST(RegisterBuiltInComponentsTest, RegisteringAgainChangesNothingAndNamesIgnoreCase)
{
    // Remembered and compared instead of written as a number, so the test does not depend on how
    // many other types have registered themselves.
    unsigned int const before = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilderCount();
    QuoinUI::RegisterBuiltInComponents();
    // Registers a single record directly, besides the whole table above. Neither path may add a
    // second builder for a type already known.
    Record("ComponentVisual")->Register();
    EXPECT_EQ(before, QuoinUI::ComponentBuilderManager::GetInstance().GetBuilderCount());
    // All lower case on purpose: the lookup must still find the record whose own name is
    // "ComponentScreen".
    UIComponentTypeInfo* screen = Record("componentscreen");
    ASSERT_EQ(&ComponentScreen::GetTypeInfoStatic(), screen);
    GameCore::GameCoreEntity* made = screen->CreateNew();
    ASSERT_NE(nullptr, made);
    // Has to come before the entity is destroyed. It shows that the instance reports the same
    // record that created it.
    EXPECT_EQ(&ComponentScreen::GetTypeInfoStatic(), made->GetTypeInfo());
    // The test owns the instance that CreateNew returned and has to release it itself.
    GameCore::DestroyEntity(made);
    // An unknown name gives a null builder, the case that Record passes on as a null type.
    EXPECT_EQ(nullptr, QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString("ComponentNothing")));
}

TEST(RegisterBuiltInComponentsTest, TheUIManagerRunsTheRegistrationItWasHanded)
{
    // Compares the address of the function the manager holds; nothing is registered by this check.
    // The manager must have been handed the function before the test runs.
    EXPECT_EQ(&QuoinUI::RegisterBuiltInComponents, UserInterfaceManager::BuiltInRegistration());
}

} // namespace
