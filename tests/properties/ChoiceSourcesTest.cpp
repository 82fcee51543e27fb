/*
 * Tests the sources that offer text choices for a property, and the listener that turns a
 * property's text into a loaded texture. The fixture sends texture loading to a recording loader,
 * so a test can see which path was asked for and whether the smart pointer ended up filled, with
 * no GPU involved. Choice sources are run and their values joined into one string, which shows
 * order, empty entries and count in a single comparison.
 */
#include "PropertyTestUtil.h"

#include "properties/editor/ChildrenNamePickerDelegate.h"
#include "properties/editor/TextureChangerDelegate.h"
#include "renderer/Texture.h"

#include <string>
#include <vector>

namespace
{
/// The least texture there is: nothing on a GPU, only an identity to hand around.
class StubTexture : public Vantle::Texture
{
public:
    StubTexture() : Vantle::Texture(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    unsigned int GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};
} // namespace

namespace ChoiceSourcesTestLocal
{
using namespace PropertyTestUtil;

/// Records the names asked for and hands out a texture for every name except "missing.tex".
class RecordingLoader
{
public:
    void Load(Vantle::SmartPtr<Vantle::Texture>& texture, Vantle::AsciiString const& name)
    {
        // Recorded before the checks, so names that fail to load are seen as well.
        m_names.push_back(name._GetPtr());
        if (name.IsEmpty() || name.Equals(Vantle::AsciiString("missing.tex")))
        {
            // Clearing the caller's pointer lets a test tell a failed load from one that never
            // ran.
            texture.Reset();
            return;
        }
        texture = new StubTexture();
    }

    std::vector<std::string> m_names;
};

class ChoiceSourcesTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        TextureChangerDelegate::SetTextureLoader(
            TextureChangerDelegate::TextureLoader(&m_loader, &RecordingLoader::Load));
    }
    void TearDown() override
    {
        // The loader is set through a static function and points at m_loader, so it has to be
        // cleared before the fixture and its member are destroyed.
        TextureChangerDelegate::SetTextureLoader(TextureChangerDelegate::TextureLoader());
        PropertyTest::TearDown();
    }

    static std::string Joined(GameProperty::StringValuesDelegate& source)
    {
        std::vector<Vantle::AsciiString> values;
        source(values, nullptr);
        std::string joined;
        for (Vantle::AsciiString const& value : values)
        {
            // The bar follows each value, so a single empty value gives "|" while no values give
            // "".
            joined += std::string(value._GetPtr()) + "|";
        }
        return joined;
    }

    RecordingLoader m_loader;
};

TEST_F(ChoiceSourcesTest, ChildrenNamesListARangeOfDirectChildren)
{
    auto root = GamePropertyContainer::NewContainer("root");
    for (char const* id : {"a", "b", "c", "d"})
    {
        root->AddProperty(MakeValue<int>(id, 0), false, -1);
    }
    struct Case
    {
        int m_first;
        bool m_emptyFirst;
        int m_leftOut;
        char const* m_expected;
    };
    // The numbers are the first index and how many children to leave out at the end. With four
    // children, {1, 1} covers indexes 1 and 2, giving "b|c|". In the last row the start, 3, lies
    // past the end of the range, which gives an empty list and no error.
    Case const cases[] = {
        {1, false, 1, "b|c|"},
        {1, true, 1, "|b|c|"},
        {0, false, 0, "a|b|c|d|"},
        {3, false, 2, ""},
    };
    for (Case const& entry : cases)
    {
        GameProperty::StringValuesDelegate source =
            MakeChildrenNamePickerDelegate(root, entry.m_first, entry.m_emptyFirst, entry.m_leftOut, false, false);
        EXPECT_EQ(entry.m_expected, Joined(source));
    }
    // The source reads the container when it runs, not when it was made.
    GameProperty::StringValuesDelegate source = MakeChildrenNamePickerDelegate(root, 0, false, 0, false, false);
    root->AddProperty(MakeValue<int>("e", 0), false, -1);
    EXPECT_EQ("a|b|c|d|e|", Joined(source));
}

TEST_F(ChoiceSourcesTest, RecursiveNamesArePathsFromTheContainer)
{
    auto root = GamePropertyContainer::NewContainer("root");
    auto group = root->AddContainer("g");
    group->AddProperty(MakeValue<int>("x", 0), false, -1);
    group->AddProperty(MakeValue<int>("y", 0), false, -1);
    root->AddProperty(MakeValue<int>("z", 0), false, -1);
    // The last two arguments turn on recursion and leave out the containers themselves. With the
    // final one false, "g" is listed too, ahead of its own children.
    GameProperty::StringValuesDelegate valuesOnly = MakeChildrenNamePickerDelegate(root, 0, false, 0, true, true);
    EXPECT_EQ("g.x|g.y|z|", Joined(valuesOnly));
    GameProperty::StringValuesDelegate everything = MakeChildrenNamePickerDelegate(root, 0, false, 0, true, false);
    EXPECT_EQ("g|g.x|g.y|z|", Joined(everything));
    // A null container gives nothing at all, not even the leading empty name requested here.
    GameProperty::StringValuesDelegate none = MakeChildrenNamePickerDelegate(
        _GamePropertyPtr<GamePropertyContainer>(), 0, true, 0, true, false);
    EXPECT_EQ("", Joined(none));
}

TEST_F(ChoiceSourcesTest, DirectoryPickerOffersNothing)
{
    GameProperty::StringValuesDelegate picker = MakeDirectoryPicker("textures", ".tex", false);
    EXPECT_EQ("", Joined(picker));
}

TEST_F(ChoiceSourcesTest, TextureListenerLoadsTheNamedTexture)
{
    struct Case
    {
        char const* m_folder;
        char const* m_value;
        char const* m_loaded;
        bool m_holdsTexture;
    };
    // The extension is added unless the value already has it, and an empty folder adds no slash.
    // An empty value reaches the loader as an empty name, not as "textures/.tex".
    Case const cases[] = {
        {"textures", "enemy", "textures/enemy.tex", true},
        {"textures", "enemy.tex", "textures/enemy.tex", true},
        {"", "enemy", "enemy.tex", true},
        {"textures", "", "", false},
        {"", "missing", "missing.tex", false},
    };
    for (Case const& entry : cases)
    {
        m_loader.m_names.clear();
        // The pointer starts filled, so the rows that expect no texture prove that the old one was
        // dropped.
        Vantle::SmartPtr<Vantle::Texture> texture(new StubTexture());
        // "start" differs from the value in each row, so setting that value is a real change and
        // fires the listener.
        _GamePropertyPtr<GamePropertyBaseType<Vantle::AsciiString>> property =
            MakeValue<Vantle::AsciiString>("texture", "start");
        AddTextureListener(texture, property.Get(), entry.m_folder, false);
        // With the last argument false, attaching the listener loads nothing until the value
        // changes.
        EXPECT_TRUE(m_loader.m_names.empty());
        property->SetValueFromString(entry.m_value);
        ASSERT_EQ(1u, m_loader.m_names.size()) << entry.m_value;
        EXPECT_EQ(entry.m_loaded, m_loader.m_names[0]);
        EXPECT_EQ(entry.m_holdsTexture, static_cast<bool>(texture)) << entry.m_value;
    }
}

TEST_F(ChoiceSourcesTest, TextureListenerAppliesNowAndOffersNoChoices)
{
    Vantle::SmartPtr<Vantle::Texture> texture;
    _GamePropertyPtr<GamePropertyBaseType<Vantle::AsciiString>> property = MakeValue<Vantle::AsciiString>("t", "hero");
    auto choices = GamePropertyContainer::NewContainer("c");
    // This source asks for a leading empty name. The empty join at the end therefore shows that
    // adding the listener put another source in its place.
    property->StringValues() = MakeChildrenNamePickerDelegate(choices, 0, true, 0, false, false);
    // The final true loads the current value, "hero", at once, with no change needed.
    AddTextureListener(texture, property.Get(), "art", true);
    ASSERT_EQ(1u, m_loader.m_names.size());
    EXPECT_EQ("art/hero.tex", m_loader.m_names[0]);
    EXPECT_TRUE(texture);
    EXPECT_EQ("", Joined(property->StringValues()));
}

TEST_F(ChoiceSourcesTest, TextureListenerIgnoresOtherProperties)
{
    Vantle::SmartPtr<Vantle::Texture> texture;
    TextureChangerDelegate changer(&texture, "textures");
    _GamePropertyPtr<GamePropertyBaseType<int>> number = MakeValue<int>("n", 1);
    // The handler can be given an int property or null; neither may reach the loader.
    changer.ValChanged(number.Get());
    changer.ValChanged(nullptr);
    EXPECT_TRUE(m_loader.m_names.empty());
}

} // namespace ChoiceSourcesTestLocal
