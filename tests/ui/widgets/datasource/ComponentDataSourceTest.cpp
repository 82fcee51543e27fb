// The data-source component: sources by name and by code, the screen's lookup of its data-source
// children, the modified notification reaching bound components, and references that outlive
// their component.
#include "ui/UITestSupport.h"

#include "definitions/datasources/DataSourceManager.h"
#include "definitions/datasources/DataSourcePath.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/datasource/ComponentDataSource.h"

#include <json/value.h>

using namespace Vantle;
using QuoinUI::ComponentDataSource;
using QuoinUI::DataSource;
using QuoinUI::DataSourceManager;
using QuoinUI::IDataSourceReference;
using UITestSupport::UIFixture;

namespace
{

// Follows a data-source component from holding nothing, through a source chosen by name or handed
// over by code, to its destruction. The fixture makes a screen with one such component, "shop",
// and no source in it. Tests give it a source, then look at it through the component's reference,
// through the screen's lookup, or through a component whose property is bound to it. The
// reference's modify count is how they tell a real change from a repeated one. The last test goes
// through files instead: a screen names its source, and data already stored under that name
// reaches a label.
class ComponentDataSourceTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("host");
        m_component = MakeUnder<ComponentDataSource>(m_screen, "shop");
    }

    // The property as text: the source's name when it was set by name, or a marker when code
    // handed over the source.
    AsciiString DataSourceProperty() const { return m_component->GetPropertyPtr(AsciiString("dataSource"))->GetValueAsString(); }

    // Needs a source to be set first, because without one the component gives out no reference and
    // there is nothing to count on.
    u32 Count() const { return m_component->GetDataSourceReference()->GetModifyCount(); }

    Component* m_screen = nullptr;
    ComponentDataSource* m_component = nullptr;
};

TEST_F(ComponentDataSourceTest, ANameNoCodeFilledMakesAnEmptySourceTheScreenAnswers)
{
    EXPECT_EQ(nullptr, m_component->GetDataSourceReference());
    EXPECT_EQ(nullptr, m_screen->GetDataSource(AsciiString("shop"))) << "no source yet";
    m_component->SetDataSource(AsciiString("ShopData"));
    IDataSourceReference* reference = m_screen->GetDataSource(AsciiString("shop"));
    ASSERT_NE(nullptr, reference);
    // The screen hands out the component's own reference, not a second one made for the lookup.
    EXPECT_EQ(m_component->GetDataSourceReference(), reference);
    EXPECT_TRUE(reference->GetData().isNull());
    // Asking the manager for the same name gives the same source object, which is how code
    // elsewhere can fill a source that a component only names.
    EXPECT_EQ(DataSourceManager::GetInstance().GetSource(AsciiString("ShopData")).Get(), reference->GetDataSource());
    EXPECT_STREQ("ShopData", DataSourceProperty()._GetPtr()) << "set by name, the property shows the name";
    // The owner's ID is the component's Id, "shop", and not the name of the source, "ShopData".
    EXPECT_STREQ("shop", dynamic_cast<ComponentDataSource::DSReference*>(reference)->GetIDFromOwner()._GetPtr());
}

TEST_F(ComponentDataSourceTest, TheScreenAnswersOnlyItsDataSourceChildren)
{
    m_component->SetDataSource(AsciiString("ShopData"));
    Component* plain = Make("plain", m_screen);
    ComponentDataSource* unset = MakeUnder<ComponentDataSource>(m_screen, "unset");
    struct Case
    {
        // Ids match whatever their case. A plain component is refused for its type and "unset" for
        // having no source, although both are children of the screen.
        char const* name;
        bool answered;
    } const cases[] = {{"shop", true}, {"SHOP", true}, {"plain", false}, {"unset", false}, {"missing", false}, {"", false}};
    for (Case const& c : cases)
        EXPECT_EQ(c.answered, m_screen->GetDataSource(AsciiString(c.name)) != nullptr) << c.name;
    // A component below the screen asks its way up to it.
    EXPECT_NE(nullptr, Make("deep", plain)->GetDataSource(AsciiString("shop")));
    Component::DataSourceMap listed = m_screen->GetDataSources();
    // The screen has three children by now, and just "shop" qualifies. The test stops here
    // otherwise, since the next lines read the first entry.
    ASSERT_EQ(1u, listed.size()) << "only data sources holding a source";
    EXPECT_STREQ("shop", listed[0].first._GetPtr());
    EXPECT_EQ(m_component->GetDataSourceReference(), listed[0].second.Get());
    EXPECT_EQ(nullptr, unset->GetDataSourceReference());
}

TEST_F(ComponentDataSourceTest, SettingTheSameNameAgainChangesNothing)
{
    m_component->SetDataSource(AsciiString("ShopData"));
    // Taken once the first source is in place, so that only the repeated writes below could move
    // it.
    u32 const before = Count();
    m_component->SetDataSource(AsciiString("ShopData"));
    // The same name again, this time through the property, so both ways of setting it are covered.
    m_component->GetPropertyPtr(AsciiString("dataSource"))->SetValueFromString("ShopData");
    EXPECT_EQ(before, Count());
    m_component->SetDataSource(AsciiString("OtherData"));
    // A different name brings a different source, and the count has to grow.
    EXPECT_LT(before, Count());
    EXPECT_EQ(DataSourceManager::GetInstance().GetSource(AsciiString("OtherData")).Get(),
              m_component->GetDataSourceReference()->GetDataSource());
}

TEST_F(ComponentDataSourceTest, ASourceSetByCodeShowsTheMarkerWhichChangesNothingWhenWritten)
{
    SmartPtr<DataSource> source(new DataSource());
    m_component->SetDataSource(source);
    EXPECT_STREQ("<overridden by code>", DataSourceProperty()._GetPtr());
    EXPECT_EQ(source.Get(), m_component->GetDataSourceReference()->GetDataSource());
    u32 const before = Count();
    // Handing over the same object counts as no change, just as repeating a name does.
    m_component->SetDataSource(source);
    EXPECT_EQ(before, Count()) << "the same source again";
    m_component->GetPropertyPtr(AsciiString("dataSource"))->SetValueFromString("ShopData");
    // The marker is what the property shows, so it can be written back as ordinary text. Written
    // after a real name it must be ignored: it does not bring back the source that code had set.
    m_component->GetPropertyPtr(AsciiString("dataSource"))->SetValueFromString("<overridden by code>");
    EXPECT_NE(source.Get(), m_component->GetDataSourceReference()->GetDataSource()) << "the name took over";
    m_component->SetDataSource(SmartPtr<DataSource>());
    EXPECT_EQ(nullptr, m_component->GetDataSourceReference()) << "a null source hands out no reference";
}

TEST_F(ComponentDataSourceTest, NewDataReachesABoundComponentAtItsNextUpdate)
{
    SmartPtr<DataSource> source(new DataSource());
    m_component->SetDataSource(source);
    Component* label = Make("label", m_screen);
    UIPropertyMapEntry<AsciiString>* text = nullptr;
    label->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("caption"), AsciiString("none"), text);
    // The binding names the data-source component by its Id on the screen and then the member to
    // read.
    label->GetModifiableDataBindings()->SetBinding(AsciiString("caption"), Deserialize<QuoinUI::DataSourcePath>("@(shop).title"));
    // The source has no data yet, so "title" resolves to null and the property keeps its starting
    // value.
    label->OnDataSourceChanged();
    EXPECT_STREQ("none", text->GetValue()._GetPtr()) << "null data keeps the property";
    Json::Value data(Json::objectValue);
    data["title"] = "Armoury";
    // Setting data only marks the label as out of date; the new title is copied by the update that
    // follows.
    source->SetData(data);
    EXPECT_TRUE(label->DataSourcesOutOfDate()) << "the notification counted";
    label->UpdateDataSources();
    EXPECT_STREQ("Armoury", text->GetValue()._GetPtr());
    // The label is expected to be up to date after this further update. Nothing is checked about
    // that straight after the first one.
    label->UpdateDataSources();
    EXPECT_FALSE(label->DataSourcesOutOfDate());
}

TEST_F(ComponentDataSourceTest, OnlyAScreenHoldsADataSource)
{
    Component* plain = Make("plain", m_screen);
    struct Case
    {
        Component* parent;
        // Only the screen is accepted: a plain component is refused even though it is itself on a
        // screen, and so is a null parent.
        bool valid;
    } const cases[] = {{m_screen, true}, {plain, false}, {nullptr, false}};
    for (Case const& c : cases)
        EXPECT_EQ(c.valid, m_component->IsValidParent(c.parent));
    // Created without a parent, so that the refused AddChild below is the first attempt to give it
    // one.
    ComponentDataSource* stray = GameCore::Internal::CreateEntity<ComponentDataSource>(ComponentDataSource::GetTypeInfoStatic());
    Track(stray);
    plain->AddChild(stray, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // The refusal shows as a parent that is still null; AddChild itself reports nothing that the
    // test reads.
    EXPECT_EQ(nullptr, stray->GetParent());
}

TEST_F(ComponentDataSourceTest, AReferenceHeldPastItsComponentAnswersNothing)
{
    SmartPtr<DataSource> source(new DataSource());
    source->SetData(Json::Value(7));
    m_component->SetDataSource(source);
    // Keeps the reference alive beyond the component that gave it out.
    SmartPtr<IDataSourceReference> held(m_component->GetDataSourceReference());
    GameCore::DestroyEntity(m_component);
    m_component = nullptr;
    EXPECT_EQ(nullptr, held->GetDataSource());
    // The data goes with the component here, unlike a node's reference, which keeps the value it
    // last showed.
    EXPECT_TRUE(held->GetData().isNull());
    EXPECT_STREQ("", dynamic_cast<ComponentDataSource::DSReference*>(held.Get())->GetIDFromOwner()._GetPtr());
    // The gone component no longer listens: new data reaches nobody.
    source->SetData(Json::Value(8));
    EXPECT_EQ(nullptr, m_screen->GetDataSource(AsciiString("shop")));
}

TEST_F(ComponentDataSourceTest, AScreenFileDeclaresADataSourceByName)
{
    // Both component types need their definitions written before the screen that uses them is
    // displayed.
    WriteBuiltInDefinition("componentdatasource.xml");
    WriteFile("ui/components/shoplabel.xml",
              R"(<componentDefinition baseDefinition="Component"><propertyDefinition name="caption" type="string" default=""/></componentDefinition>)");
    WriteScreen("shopfront", R"(<screen Id="shopfront">
  <component type="ComponentDataSource" Id="goods"><property name="dataSource" value="GoodsData"/></component>
  <component type="ShopLabel" Id="label">
    <property name="caption" value="none"/>
    <DataSourceBindings><Property name="caption" path="@(goods).name"/></DataSourceBindings>
  </component>
</screen>)");
    Json::Value data(Json::objectValue);
    data["name"] = "Shield";
    // The data is stored under the name before any component asks for it. The screen's component
    // then finds this same source through its dataSource property.
    DataSourceManager::GetInstance().GetSource(AsciiString("GoodsData"))->SetData(data);
    ComponentScreen* screen = Manager().DisplayScreen(AsciiString("shopfront"));
    ASSERT_NE(nullptr, screen);
    Component* goods = static_cast<Component*>(screen->GetChild("goods"));
    ASSERT_NE(nullptr, goods);
    EXPECT_TRUE(goods->IsInstanceOf(ComponentDataSource::GetTypeInfoStatic()));
    EXPECT_STREQ("GoodsData", goods->GetPropertyPtr(AsciiString("dataSource"))->GetValueAsString()._GetPtr());
    Component* label = static_cast<Component*>(screen->GetChild("label"));
    ASSERT_NE(nullptr, label);
    // One frame is enough here for the caption to change from "none" in the screen file to the
    // name in the data.
    NextFrame();
    Manager().Update(0.1f);
    EXPECT_STREQ("Shield", label->GetPropertyPtr(AsciiString("caption"))->GetValueAsString()._GetPtr());
}

} // namespace
