/*
 * Splits a written amount after each comma and lays the parts out from left to right as separate
 * text children. When loading finishes, the template and the pieces are found or cloned first, and
 * only then is the amount laid out, because SetText returns at once without a template. Later
 * changes to the box, amount, scale or font size run SetText again. It places the row from the
 * left edge and afterwards shifts it to suit the template's alignment, with m_settingText keeping
 * its own property writes from starting another layout.
 */
#include "ComponentMoneyText.h"

#include "gamecore/EntityRegistry.h"
#include "text/layout/BakedStringBox.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace
{
namespace ComponentMoneyTextLocal
{
const u32 kCategoryBits = 2;
const char* const kAmountName = "DUNNO WHAT THIS IS";
const char* const kFontScaleDownName = "fontScaleDown";
const char* const kTemplateName = "formatText";
const char* const kGroupAlignment = "bottomLeft";
const float kHalf = 0.5f;

// Accepts null, so the result of a child search can be passed straight in. The type check comes
// before the static cast, which checks nothing itself.
Vantle::ComponentText* AsText(Vantle::Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
    {
        return nullptr;
    }
    return static_cast<Vantle::ComponentText*>(component);
}

// Works on a copy and leaves the id alone: "formatText" and 2 give "formatText2".
Vantle::AsciiString Numbered(Vantle::AsciiString const& id, int number)
{
    Vantle::AsciiString numbered(id);
    numbered.Append(number);
    return numbered;
}

/// Whether the entry is the named property of the component.
bool IsOwn(Vantle::Component* component, Vantle::UIPropertyMapEntryGeneric const* entry, char const* name)
{
    return component->GetPropertyPtr(Vantle::AsciiString(name)) == entry;
}
} // namespace ComponentMoneyTextLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentMoneyText::GetTypeInfoStatic()
{
    // Built once, on the first call, whether that comes from the registration below or from
    // another static initialiser that runs earlier.
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentMoneyText"), Vantle::QuoinUI::GenerateCustomTypeId(),
        ComponentMoneyTextLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes,
                                                      Vantle::UIComponentTypeInfo::kCapabilityYes},
        &Vantle::Component::GetContracts, &Vantle::Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_moneyTextTypeRegistration = ComponentMoneyText::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentMoneyText::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentMoneyText>(ComponentMoneyText::GetTypeInfoStatic());
}

ComponentMoneyText::ComponentMoneyText() : m_formatText(nullptr), m_settingText(false)
{
    // Replaces the type information set by the base constructor, so the object reports itself as a
    // money text.
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_amount, ComponentMoneyTextLocal::kAmountName, Vantle::AsciiString());
    RegisterProperty(m_fontScaleDown, ComponentMoneyTextLocal::kFontScaleDownName, 0.0f);
    GetOnFinishedLoadingEvent().AddListener(
        [this](Vantle::Component* component, bool& handled) { FinishedLoadingHandler(component, handled); });
}

void ComponentMoneyText::OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // Heard here rather than through the change event, which a component only raises once it
    // is asked to notify.
    bool handled = false;
    PropertyChangedHandler(this, entry, handled);
}

void ComponentMoneyText::FinishedLoadingHandler(Vantle::Component*, bool&)
{
    InitInternalComponentText();
    SetText(m_amount.first->GetCachedValue());
}

void ComponentMoneyText::PropertyChangedHandler(Vantle::Component*, Vantle::UIPropertyMapEntryGeneric* entry, bool&)
{
    using namespace ComponentMoneyTextLocal;
    // While SetText is running, its own writes come back here; without this test a new amount
    // would start a second layout inside the first.
    if (entry == nullptr || m_settingText)
    {
        return;
    }
    // The first four tests compare entries by identity, so only this component's own properties
    // match. The font size is matched by name alone.
    bool const relevant = IsOwn(this, entry, "width") || IsOwn(this, entry, "height") ||
                          entry == m_fontScaleDown.first || entry == m_amount.first ||
                          entry->GetName().GetValue() == Vantle::AsciiString("fontSize");
    if (relevant)
    {
        SetText(m_amount.first->GetCachedValue());
    }
}

void ComponentMoneyText::InitInternalComponentText()
{
    using namespace ComponentMoneyTextLocal;
    // The template is looked up and bound once, but the list of pieces is rebuilt on each call.
    if (m_formatText == nullptr)
    {
        m_formatText = AsText(FindChildComponent(Vantle::AsciiString(kTemplateName)));
        if (m_formatText != nullptr)
        {
            // The template takes this component's box, origin and centring and follows them.
            for (char const* name : {"width", "height"})
            {
                // The current value is copied first, and the alias then ties the property to this
                // component's.
                Vantle::SetNamedProperty(m_formatText, name, Vantle::GetNamedProperty<float>(this, name));
                m_formatText->AliasProperty(Vantle::UIPropertyType::UIPT_float, Vantle::AsciiString(name), this,
                                            Vantle::AsciiString(name));
            }
            Vantle::SetNamedProperty(m_formatText, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
            Vantle::SetNamedProperty(m_formatText, "origin", Vantle::GetNamedProperty<_Vector3<float>>(this, "origin"));
            m_formatText->AliasProperty(Vantle::UIPropertyType::UIPT_vector3, Vantle::AsciiString("origin"), this,
                                        Vantle::AsciiString("origin"));
            Vantle::SetNamedProperty(m_formatText, "originFromCenter", Vantle::GetNamedProperty<bool>(this, "originFromCenter"));
            m_formatText->AliasProperty(Vantle::UIPropertyType::UIPT_bool, Vantle::AsciiString("originFromCenter"), this,
                                        Vantle::AsciiString("originFromCenter"));
        }
    }
    m_groupTexts.clear();
    for (int index = 0; index < kGroupTextCount; ++index)
    {
        // A piece supplied by the screen is preferred, so its own look is kept; only a missing one
        // is cloned.
        Vantle::ComponentText* group = AsText(FindChildComponent(Numbered(Vantle::AsciiString(kTemplateName), index)));
        if (group == nullptr && m_formatText != nullptr)
        {
            group = AsText(static_cast<Vantle::Component*>(m_formatText->Clone()));
            if (group != nullptr)
            {
                group->SetId(Numbered(m_formatText->GetId(), index));
                group->SetCanRename(false);
                // A new piece stays hidden until PlaceGroup gives it something to show.
                group->SetEnabled(false);
                AddChild(group, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            }
        }
        // Null is stored too, so that position N in the list is piece N and SetText can index up
        // to kGroupTextCount.
        m_groupTexts.push_back(group);
    }
}

float ComponentMoneyText::MeasureTextWidth(Vantle::ComponentText* text)
{
    Vantle::BakedStringBox* box = text != nullptr ? text->GetBakedStringBox() : nullptr;
    return box != nullptr ? box->CalculateLocalBounds().Width() : 0.0f;
}

// Size and text are set before the update, and the width is measured after it, so that the
// measurement belongs to the new text. The caller uses the returned width to find where the next
// piece starts.
float ComponentMoneyText::PlaceGroup(Vantle::ComponentText* text, std::string const& part, float fontSize, float x)
{
    text->SetEnabled(true);
    Vantle::SetNamedProperty(text, "fontSize", fontSize);
    Vantle::SetNamedProperty(text, "text", Vantle::AsciiString(part.c_str()));
    text->Update(0.0f);
    float const width = MeasureTextWidth(text);
    // A zero width leaves the box at the provisional half width that SetText gave it.
    if (width > 0.0f)
    {
        Vantle::SetNamedProperty(text, "width", width);
    }
    Vantle::SetNamedProperty(text, "position", _Vector3<float>(x, 0.0f, 0.0f));
    return width;
}

void ComponentMoneyText::SetText(Vantle::AsciiString const& amount)
{
    using namespace ComponentMoneyTextLocal;
    if (m_formatText == nullptr)
    {
        return;
    }
    m_settingText = true;
    // A layout started by a property change passes the stored amount back in, so nothing is
    // written; a direct call with a new amount stores it here.
    if (!(m_amount.first->GetCachedValue() == amount))
    {
        m_amount.first->SetValue(amount);
    }
    // The template is never shown itself: it supplies the font size, the alignment and the clones.
    m_formatText->SetEnabled(false);
    float const width = Vantle::GetNamedProperty<float>(this, "width");
    float const height = Vantle::GetNamedProperty<float>(this, "height");
    // Clears what the previous amount left behind. Going from "1,234,567" to "12" would otherwise
    // leave the second and third pieces on screen.
    for (Vantle::ComponentText* group : m_groupTexts)
    {
        if (group == nullptr)
        {
            continue;
        }
        Vantle::SetNamedProperty(group, "width", width * kHalf);
        Vantle::SetNamedProperty(group, "height", height);
        Vantle::SetNamedProperty(group, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        group->SetEnabled(false);
        Vantle::SetNamedProperty(group, "text", Vantle::AsciiString());
        group->Update(0.0f);
        Vantle::SetNamedProperty(group, "alignment", Vantle::AsciiString(kGroupAlignment));
    }
    std::string const text(amount._GetPtr());
    float size = Vantle::GetNamedProperty<float>(m_formatText, "fontSize");
    float const scaleDown = m_fontScaleDown.first->GetCachedValue();
    float x = 0.0f;
    int groupIndex = 0;
    size_t start = 0;
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] != ',')
        {
            continue;
        }
        Vantle::ComponentText* group = groupIndex < kGroupTextCount ? m_groupTexts[groupIndex] : nullptr;
        // Without a piece for it, the group up to this comma is not shown.
        if (group != nullptr)
        {
            // The comma stays with the group before it. For "1,234,567" with measured widths 30,
            // 50 and 40, the pieces "1,", "234," and "567" start at 0, 22 and 64, and x ends at
            // 96.
            x += PlaceGroup(group, text.substr(start, index + 1 - start), size, x) - kGroupOverlap;
            // Applied after placing, so the first group keeps the template's size: 40 with a scale
            // of 0.5 gives 40, 20, 10.
            size *= scaleDown;
            ++groupIndex;
        }
        // Moves on even when no piece was available, so a skipped group is not joined to the next
        // one.
        start = index + 1;
    }
    // The last group goes to the piece named by its number, at the size the commas left.
    Vantle::ComponentText* last = AsText(FindChildComponent(Numbered(m_formatText->GetId(), groupIndex)));
    // An amount without commas arrives here whole and goes to piece 0.
    if (last != nullptr)
    {
        x += PlaceGroup(last, text.substr(start), size, x) - kGroupOverlap;
    }
    Vantle::AsciiString const alignment = Vantle::GetNamedProperty<Vantle::AsciiString>(m_formatText, "alignment");
    float shift = 0.0f;
    if (alignment.EqualsI(Vantle::AsciiString("center")) || alignment.EqualsI(Vantle::AsciiString("bottomCenter")))
    {
        // By now x is the row's length less the final overlap. A box of 200 and a row of 96 give a
        // shift of 52 when centred and 104 when right-aligned; other alignments keep 0.
        shift = (width - x) * kHalf;
    }
    else if (alignment.EqualsI(Vantle::AsciiString("right")) || alignment.EqualsI(Vantle::AsciiString("bottomRight")))
    {
        shift = width - x;
    }
    for (Vantle::ComponentText* group : m_groupTexts)
    {
        // A row longer than its box gives a negative shift, which is ignored, so the row still
        // begins at the left edge and runs over on the right.
        if (group != nullptr && shift > 0.0f)
        {
            _Vector3<float> position = Vantle::GetNamedProperty<_Vector3<float>>(group, "position");
            position.x += shift;
            Vantle::SetNamedProperty(group, "position", position);
        }
    }
    m_settingText = false;
}
