/*
 * Checks the buttons that turn premium currency into money on the "purchases" panel. The fixture
 * sets the rate and puts two items in the catalogue; each test adds its buttons before calling
 * InitialiaseConvertButtons, which fills in their texts and binds the press handlers. Press then
 * fires a button's own event, and the tests read the balances from the Inventory and the texts
 * from the button's children.
 */
#include "game/store/Inventory.h"

#include "StoreTestSupport.h"
#include "ui/UITestSupport.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{
namespace ConversionPanelTestLocal
{
// The game font's cash sign, U+E000 in UTF-8.
const std::string kCash = "\xEE\x80\x80";

/// The panel "purchases" with the conversion buttons a test asks for, each with its two texts.
class ConversionPanelTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        m_panel = MakeScreen("purchases");
        m_inventory.m_conversionRate = 1000;
        AddItem("ConvertCurrency", 1);
        // Cost and yield are separate: this item costs 4 premium, yet its button gives 5 * 1000 =
        // 5,000.
        AddItem("ConvertCurrencyFive", 4);
    }

    void AddItem(char const* id, int cost)
    {
        Json::Value method(Json::objectValue);
        method["currency"] = "Prisms";
        method["amount"] = cost;
        Json::Value item(Json::objectValue);
        item["referenceId"] = id;
        // Indexing and append turn the empty JSON values into arrays, so this one line builds both
        // levels of the pricing list.
        item["itemPricing"][0]["methods"].append(method);
        m_inventory.m_items[Vantle::AsciiString(id)].reset(new InventoryItem(item));
    }

    Vantle::Component* AddButton(char const* id)
    {
        Vantle::Component* button = Manager().CreateComponent(Vantle::AsciiString("ComponentButton"));
        button->SetId(Vantle::AsciiString(id));
        m_panel->AddChild(button, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        MakeUnder<Vantle::ComponentText>(button, "cost");
        MakeUnder<Vantle::ComponentText>(button, "premiumAmount");
        return button;
    }

    std::string Cash(Vantle::Component* button)
    {
        Vantle::Component* text = button->FindChildComponent(Vantle::AsciiString("cost"));
        return static_cast<Vantle::ComponentText*>(text)->GetString();
    }

    std::string Prisms(Vantle::Component* button)
    {
        Vantle::Component* text = button->FindChildComponent(Vantle::AsciiString("premiumAmount"));
        return Vantle::GetNamedProperty<Vantle::AsciiString>(text, "text")._GetPtr();
    }

    void Press(Vantle::Component* button)
    {
        bool handled = false;
        // The static_cast relies on the event passing a bool by reference; the flag is there for
        // the call and its result is not read.
        static_cast<Vantle::UIEvent<bool&>*>(button->FindEvent(Vantle::AsciiString("OnButtonPressed")))->Invoke(handled);
    }

    Inventory m_inventory;
    // Built from m_inventory, so it must be declared after it; members are constructed in order of
    // declaration.
    StoreTestSupport::RecordingHost m_host{m_inventory};
    Vantle::Component* m_panel = nullptr;
};

TEST_F(ConversionPanelTest, ButtonsShowTheirAmountsAndConvertWhenPressed)
{
    Vantle::Component* one = AddButton("convert");
    Vantle::Component* five = AddButton("convertFive");
    Vantle::Component* all = AddButton("convertAll");
    m_inventory.AddPremium(7);
    m_inventory.InitialiaseConvertButtons(nullptr);
    EXPECT_EQ(kCash + "1,000", Cash(one));
    EXPECT_EQ("\xE2\x97\x86 1", Prisms(one));
    EXPECT_EQ(kCash + "5,000", Cash(five));
    EXPECT_EQ("\xE2\x97\x86 4", Prisms(five));
    EXPECT_EQ(kCash + "7,000", Cash(all));
    EXPECT_EQ("\xE2\x97\x86 7", Prisms(all));

    // The press takes 4 of the 7 premium and pays 5,000, which leaves 3 for convert-all: 5,000 + 3
    // * 1,000 = 8,000.
    Press(five);
    EXPECT_EQ(5000u, m_inventory.GetCurrentMoney());
    EXPECT_EQ(3u, m_inventory.GetCurrentPremium());
    EXPECT_EQ(kCash + "3,000", Cash(all)) << "convert-all follows the balance";
    EXPECT_EQ("\xE2\x97\x86 3", Prisms(all));
    Press(all);
    EXPECT_EQ(8000u, m_inventory.GetCurrentMoney());
    EXPECT_EQ(0u, m_inventory.GetCurrentPremium());
    EXPECT_EQ("\xE2\x97\x86 0", Prisms(all));
    // Binding again replaces the handler rather than adding a second one.
    m_inventory.AddPremium(2);
    m_inventory.InitialiaseConvertButtons(nullptr);
    // One handler gives 8,000 + 1,000 and leaves 1 of the 2 premium; two would give 10,000 and
    // leave none.
    Press(one);
    EXPECT_EQ(9000u, m_inventory.GetCurrentMoney());
    EXPECT_EQ(1u, m_inventory.GetCurrentPremium());
}

TEST_F(ConversionPanelTest, ConvertAllShowsTheWholeBalanceNotItsLow32Bits)
{
    Vantle::Component* all = AddButton("convertAll");
    // The low 32 bits of this balance are just 7, so a truncated value would show as 7. The texts
    // expect 2,147,483,647, the largest signed 32-bit value, and 1,000 times that in money.
    m_inventory.AddPremium((1ULL << 32) + 7);
    m_inventory.InitialiaseConvertButtons(nullptr);
    EXPECT_EQ(kCash + "2,147,483,647,000", Cash(all));
    EXPECT_EQ("\xE2\x97\x86 2,147,483,647", Prisms(all));
}

TEST_F(ConversionPanelTest, ItemsMissingFromTheCatalogueLeaveTheirButtonsAlone)
{
    // The fixture puts no item for this button in the catalogue, so its text stays empty and a
    // press records nothing in the host.
    Vantle::Component* ten = AddButton("convertTen");
    m_inventory.InitialiaseConvertButtons(nullptr);
    EXPECT_EQ("", Prisms(ten));
    Press(ten);
    EXPECT_TRUE(m_host.m_ganks.empty());
}

} // namespace ConversionPanelTestLocal
} // namespace
