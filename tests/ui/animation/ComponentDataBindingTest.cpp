// Data-source bindings: JSON values converted to each property type, sources that change or
// disappear, disabled components bound to data, and copy-on-write binding sets.
#include "ui/UITestSupport.h"

#include "definitions/datasources/DataSourcePath.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/definitions/DataSourceComponentBinding.h"

#include <json/value.h>

#include <string>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

/// A data source holding one JSON document; each change counts.
class TestSource : public QuoinUI::DataSourceReferenceBase
{
public:
    // The tests hand out data through GetData alone, so there is no underlying source to return.
    QuoinUI::DataSource* GetDataSource() override { return nullptr; }
    Json::Value const& GetData() const override { return m_data; }
    void Set(Json::Value const& data)
    {
        m_data = data;
        // The count is what marks the data as changed. Replacing m_data without it would leave
        // DataSourcesOutOfDate with nothing to notice.
        IncrementModifyCount();
    }

    // Public so that a test can edit one member in place. It must then call IncrementModifyCount
    // itself, which Set otherwise does.
    Json::Value m_data;
};

/// A component that provides the source "game" to its subtree while it has one.
class SourceComponent : public Component
{
public:
    QuoinUI::IDataSourceReference* GetDataSource(AsciiString const& name) override
    {
        // The name "game" is answered here even while m_source is empty, so a removed source reads
        // as missing and is not looked up in the base class.
        return name.Equals(AsciiString("game")) ? m_source.Get() : Component::GetDataSource(name);
    }

    SmartPtr<TestSource> m_source;
};

class ComponentDataBindingTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_provider = GameCore::Internal::CreateEntity<SourceComponent>(Component::GetTypeInfoStatic());
        Track(m_provider);
        m_provider->m_source = new TestSource();
        // The bound component is a child of the provider, which is how its "@(game)" path finds
        // the source.
        m_bound = Make("bound", m_provider);
    }

    /// Adds a property of that type and binds it to "@(game).value".
    template <typename T>
    UIPropertyMapEntry<T>* Bind(char const* name, T const& initial)
    {
        UIPropertyMapEntry<T>* entry = nullptr;
        m_bound->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name(name), initial, entry);
        // The binding is keyed by the property's name, so both calls must use the same one. The
        // returned entry lets a test read the converted value in its own type.
        m_bound->GetModifiableDataBindings()->SetBinding(AsciiString(name),
                                                         Deserialize<QuoinUI::DataSourcePath>("@(game).value"));
        return entry;
    }

    // Wraps the value in a fresh document under the member that the bound path reads, then
    // notifies the bound component directly, so that the result can be checked without a UI
    // update.
    void Publish(Json::Value const& value)
    {
        Json::Value document(Json::objectValue);
        document["value"] = value;
        m_provider->m_source->Set(document);
        m_bound->OnDataSourceChanged();
    }

    SourceComponent* m_provider = nullptr;
    Component* m_bound = nullptr;
};

// One published number feeds three properties through the same path. For 2.5 the int drops the
// fraction, the bool is true because the number is not zero, and the text has six decimals.
TEST_F(ComponentDataBindingTest, RealValueConvertsByPropertyType)
{
    UIPropertyMapEntry<int>* count = Bind("count", 0);
    UIPropertyMapEntry<bool>* flag = Bind("flag", false);
    UIPropertyMapEntry<AsciiString>* label = Bind("label", AsciiString());
    Publish(Json::Value(2.5));
    EXPECT_EQ(count->GetValue(), 2);
    EXPECT_TRUE(flag->GetValue());
    EXPECT_STREQ(label->GetValue()._GetPtr(), "2.500000");
}

TEST_F(ComponentDataBindingTest, TextAndMismatchedShapesGoTheTextRoute)
{
    UIPropertyMapEntry<int>* count = Bind("count", 0);
    Publish(Json::Value("7"));
    EXPECT_EQ(count->GetValue(), 7);

    UIPropertyMapEntry<_Vector3<float>>* position = Bind("position", _Vector3<float>(9.0f, 9.0f, 9.0f));
    Json::Value pair(Json::arrayValue);
    pair.append(1.0);
    pair.append(2.0);
    Publish(pair);
    // The styled text of a two-number array is no three-component vector.
    EXPECT_EQ(position->GetValue(), Deserialize<_Vector3<float>>(pair.toStyledString().c_str()));

    Json::Value triple(Json::arrayValue);
    for (double component : {1.0, 2.0, 3.0})
        triple.append(component);
    // With as many elements as the vector has components, the array converts in order: x = 1, y =
    // 2, z = 3.
    Publish(triple);
    EXPECT_EQ(position->GetValue(), _Vector3<float>(1.0f, 2.0f, 3.0f));
}

// Channels are on a 0 to 255 scale: 300 is cut to 255 and 0.5 loses its fraction and becomes 0.
// The object has no alpha, which then counts as opaque; the start colour has alpha 0, so the 255
// must come from the conversion.
TEST_F(ComponentDataBindingTest, ColourChannelsAreTruncatedAndClamped)
{
    UIPropertyMapEntry<Colour>* colour = Bind("tint", Colour(0u));
    Json::Value object(Json::objectValue);
    object["r"] = 300;
    object["g"] = 0.5;
    object["b"] = 10;
    Publish(object);
    EXPECT_EQ(colour->GetValue().GetRed(), 255);
    EXPECT_EQ(colour->GetValue().GetGreen(), 0);
    EXPECT_EQ(colour->GetValue().GetBlue(), 10);
    EXPECT_EQ(colour->GetValue().GetAlpha(), 255);
}

TEST_F(ComponentDataBindingTest, OutOfRangeNumbersSaturate)
{
    UIPropertyMapEntry<int>* count = Bind("count", 0);
    UIPropertyMapEntry<unsigned int>* total = Bind("total", 5u);
    Publish(Json::Value(1e12));
    EXPECT_EQ(count->GetValue(), 2147483647);
    EXPECT_EQ(total->GetValue(), 4294967295u);
    // A plain conversion of -3 to unsigned would wrap to 4294967293; the binding stops at the
    // lower bound, 0.
    Publish(Json::Value(-3));
    EXPECT_EQ(total->GetValue(), 0u);
}

TEST_F(ComponentDataBindingTest, ChangedSourceIsNoticedAndVanishedSourceResets)
{
    UIPropertyMapEntry<int>* count = Bind("count", 3);
    // Must come before the first Publish: it records the 3 that the property returns to once the
    // source is gone.
    count->Backup();
    Publish(Json::Value(8));
    EXPECT_FALSE(m_bound->DataSourcesOutOfDate());
    // Edits the document behind the component's back, without OnDataSourceChanged, so only the
    // changed count can reveal it when the component compares.
    m_provider->m_source->m_data["value"] = 9;
    m_provider->m_source->IncrementModifyCount();
    EXPECT_TRUE(m_bound->DataSourcesOutOfDate());
    m_bound->UpdateDataSources();
    EXPECT_EQ(count->GetValue(), 9);
    m_provider->m_source = nullptr;
    // With no source left to read, the property goes back to its backed-up 3 and does not keep the
    // last published 9.
    m_bound->OnDataSourceChanged();
    EXPECT_EQ(count->GetValue(), 3);
}

TEST_F(ComponentDataBindingTest, DisabledComponentIsEnabledByItsData)
{
    // Binds the state that IsEnabled reports, so the published data can switch off the very
    // component that holds the binding.
    m_bound->GetModifiableDataBindings()->SetBinding(AsciiString("enabled"),
                                                     Deserialize<QuoinUI::DataSourcePath>("@(game).value"));
    Publish(Json::Value(false));
    EXPECT_FALSE(m_bound->IsEnabled());
    m_provider->m_source->m_data["value"] = true;
    m_provider->m_source->IncrementModifyCount();
    // The update starts at the parent and must reach the disabled child as well. If disabled
    // children were passed over, data could switch a component off but never on again.
    m_provider->UpdateDataSources();
    EXPECT_TRUE(m_bound->IsEnabled());
}

TEST_F(ComponentDataBindingTest, CloneBindingsChangeWithoutTouchingTheOriginal)
{
    Bind("count", 0);
    Component* copy = m_bound->CloneComponent();
    Track(copy);
    // Asking the copy for modifiable bindings has to give it a set of its own first; otherwise
    // this second entry would show up in the original too. An empty path is enough, since only the
    // entries are counted.
    copy->GetModifiableDataBindings()->SetBinding(AsciiString("other"), QuoinUI::DataSourcePath());
    EXPECT_EQ(m_bound->GetDataBindings()->GetBindings().size(), 1u);
    EXPECT_EQ(copy->GetDataBindings()->GetBindings().size(), 2u);
}

} // namespace
