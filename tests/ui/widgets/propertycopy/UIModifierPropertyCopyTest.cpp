/*
 * Checks a modifier that, when updated, reads a property of the component it is attached to and
 * writes it as text into a property of a target component. The fixture hangs the modifier under a
 * source and gives two destinations an empty text property named label. Tests change the
 * modifier's properties or its parent, run an update and read label back. The parent decides the
 * source, while a path and a property name decide the target.
 */
#include "ui/widgets/propertycopy/UIModifierPropertyCopy.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/visual/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace UIModifierPropertyCopyTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class UIModifierPropertyCopyTest : public VisualFixture
{
protected:
    void SetUp() override
    {
        VisualFixture::SetUp();
        m_source = Make("source", nullptr, 0, 0, 40, 20);
        SetProperty(m_source, "position", _Vector3<float>(12.5f, 3.0f, 0.0f));
        m_first = Make("first", nullptr, 0, 0, 10, 10);
        m_second = Make("second", nullptr, 0, 0, 10, 10);
        for (Component* destination : {m_first, m_second})
        {
            UIPropertyMapEntry<AsciiString>* label = nullptr;
            destination->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("label"), AsciiString(), label);
        }
        // The cast holds because the object is made from this very class's type info.
        m_copy = static_cast<QuoinUI::UIModifierPropertyCopy*>(
            QuoinUI::UIModifierPropertyCopy::GetTypeInfoStatic().CreateNew());
        m_copy->SetId(AsciiString("copy"));
        m_source->AddChild(m_copy, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        SetProperty(m_copy, "targetComponent", AsciiString(":first"));
        SetProperty(m_copy, "targetProperty", AsciiString("label"));
        Load();
    }

    std::string Copied(Component* destination)
    {
        return destination->GetPropertyPtr(AsciiString("label"))->GetValueAsString()._GetPtr();
    }

    void Copy(char const* source, char const* part)
    {
        SetProperty(m_copy, "sourceProperty", AsciiString(source));
        SetProperty(m_copy, "sourcePropertyComponent", AsciiString(part));
        m_copy->Update(1.0f / 60.0f);
    }

    ComponentVisual* m_source = nullptr;
    ComponentVisual* m_first = nullptr;
    ComponentVisual* m_second = nullptr;
    QuoinUI::UIModifierPropertyCopy* m_copy = nullptr;
};

struct CopyCase
{
    char const* source;
    char const* part;
    char const* expected;
};

TEST_F(UIModifierPropertyCopyTest, TheCopyModeDecidesWhatTextIsCopied)
{
    // Copied dereferences the label property without a check, so its presence is settled first.
    ASSERT_NE(nullptr, m_first->GetPropertyPtr(AsciiString("label")));
    CopyCase const cases[] = {
        {"position", "x", "12.5"},
        {"position", "X", "12.5"},
        {"position", "y", "3"},
        {"position", "w", ""},
        {"width", "y", "40"},
        {"position", "all", ""},
    };
    // The cases share one label, so an empty result after "3" or "40" shows that an unknown part
    // writes empty text and does not leave the old one. Width is a single number and ignores the
    // part; the word All is case-sensitive while x is not.
    for (CopyCase const& c : cases)
    {
        Copy(c.source, c.part);
        EXPECT_EQ(c.expected, Copied(m_first)) << c.source << " " << c.part;
    }
    Copy("position", "All");
    EXPECT_EQ(std::string(m_source->GetPropertyPtr(AsciiString("position"))->GetValueAsString()._GetPtr()),
              Copied(m_first));
}

TEST_F(UIModifierPropertyCopyTest, ANewTargetPathOrParentIsFollowed)
{
    Copy("width", "x");
    EXPECT_EQ("40", Copied(m_first));
    SetProperty(m_copy, "targetComponent", AsciiString(":second"));
    m_copy->Update(1.0f / 60.0f);
    EXPECT_EQ("40", Copied(m_second));
    m_copy->DetachFromParent();
    // The modifier now sits under second and still targets it, so that component's own width of 10
    // replaces the 40.
    m_second->AddChild(m_copy, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    m_copy->Update(1.0f / 60.0f);
    EXPECT_EQ("10", Copied(m_second));
}

TEST_F(UIModifierPropertyCopyTest, MissingPropertiesOrDestinationsCopyNothing)
{
    Copy("noSuchProperty", "x");
    EXPECT_EQ("", Copied(m_first));
    SetProperty(m_copy, "targetComponent", AsciiString(":nowhere"));
    // The source is valid here, so "40" in first would mean that the previous target was still
    // being written.
    Copy("width", "x");
    EXPECT_EQ("", Copied(m_first));
    SetProperty(m_copy, "targetComponent", AsciiString(":first"));
    SetProperty(m_copy, "targetProperty", AsciiString("noSuchProperty"));
    m_copy->Update(1.0f / 60.0f);
    EXPECT_EQ("", Copied(m_first));
}

} // namespace UIModifierPropertyCopyTestLocal
