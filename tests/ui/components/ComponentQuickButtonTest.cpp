// The editor's quick buttons: which property each kind of button writes, for the component base
// and for the widgets that offer their own action button.
#include "ui/UITestSupport.h"

#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/modifiers/UIModifier.h"
#include "ui/widgets/sound/ComponentSound.h"
#include "ui/widgets/spine/ComponentSpine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace ComponentQuickButtonTestLocal
{

using namespace Vantle;
using UITestSupport::UIFixture;
using GameCore::Editor::QuickButton::Type;

/// The property each quick-button kind 0..4 writes ("" for none).
using Mapping = std::array<char const*, 5>;

// Tests the mapping in two steps: the property name behind each kind must match the expected one,
// and looking that name up on the component must lead back to the same entry.
class ComponentQuickButtonTest : public UIFixture
{
protected:
    // Asks the component for kinds 0 to 4 in turn. The size of the array sets the range, so a
    // longer Mapping would also ask for further kinds.
    static Mapping MappingOf(Component* component)
    {
        Mapping names{};
        for (u32 kind = 0; kind < names.size(); ++kind)
        {
            UIPropertyMapEntryGeneric* entry = component->GetPropertyForQuickButton(static_cast<Type>(kind));
            // A kind without a property becomes an empty string, because ExpectMapping builds a
            // std::string from the slot and that must not be done from a null pointer.
            names[kind] = "";
            if (entry != nullptr)
                names[kind] = entry->GetName().GetValue()._GetPtr();
        }
        return names;
    }

    static void ExpectMapping(Component* component, Mapping const& expected, char const* label)
    {
        Mapping names = MappingOf(component);
        for (u32 kind = 0; kind < names.size(); ++kind)
        {
            EXPECT_EQ(std::string(expected[kind]), std::string(names[kind])) << label << " kind " << kind;
            UIPropertyMapEntryGeneric* entry = component->GetPropertyForQuickButton(static_cast<Type>(kind));
            if (entry != nullptr)
            {
                // Compares addresses: the button must hand out the very entry that the component
                // finds under that name, as a copy would take the write without changing the
                // component.
                EXPECT_EQ(component->GetPropertyPtr(entry->GetName().GetValue()), entry) << label << " kind " << kind;
            }
        }
    }
};

// Sound, trigger and modifier answer kind 4 alone, while the spine widget keeps the three
// properties of the plain component and adds "play" at kind 4.
TEST_F(ComponentQuickButtonTest, EachKindWritesTheComponentsOwnProperty)
{
    Component* screen = MakeScreen("quick");
    ExpectMapping(Make("plain", screen), {"", "enabled", "visible", "inputEnabled", ""}, "component");
    ExpectMapping(MakeUnder<ComponentSound>(screen, "sound"), {"", "", "", "", "enabled"}, "sound");
    ExpectMapping(MakeUnder<ComponentSpine>(screen, "spine"), {"", "enabled", "visible", "inputEnabled", "play"},
                  "skeletal widget");
    ExpectMapping(MakeUnder<ComponentTrigger>(screen, "trigger"), {"", "", "", "", "trigger"}, "trigger");
    ExpectMapping(MakeUnder<QuoinUI::UIModifier>(screen, "modifier"), {"", "", "", "", "toggle"}, "modifier");
}

} // namespace ComponentQuickButtonTestLocal
