/*
 * Reads the schema of one typed property from XML and supplies its default, items and labels.
 * `LoadFromXml` works in a fixed order: the stated default first, then the drop-down source, which
 * may replace items and default, then the child elements, which append to those items, and last
 * the choice of a default for lists limited to their items. Each step relies on what the earlier
 * ones left behind, so they cannot be freely reordered.
 */
#include "definitions/properties/PropertyDefinition.h"

#include "definitions/properties/DropDownSources.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/textforms/Serialization.h"

#include <tinyxml.h>

namespace
{
namespace PropertyDefinitionLocal
{
const char kDefault[] = "default";
const char kCategory[] = "category";
const char kDescription[] = "description";
const char kDropDownSource[] = "dropDownSource";
const char kEditorParam[] = "editorParam";
const char kFriendlyName[] = "friendlyName";
const char kSortPriority[] = "sortPriority";
const char kMin[] = "min";
const char kMax[] = "max";
const char kIncrement[] = "increment";
const char kBackgroundColour[] = "backgroundColour";
const char kIsEditable[] = "isEditable";
const char kDropDownItemsOnly[] = "dropDownItemsOnly";
const char kAffectsLayout[] = "affectsLayout";
const char kAffectsParentLayout[] = "affectsParentLayout";
const char kAffectsTransform[] = "affectsTransform";
const char kItemElement[] = "item";
const char kLabeledItemElement[] = "labeledItem";
const char kAliasElement[] = "alias";
const char kValueAttribute[] = "value";
const char kNameAttribute[] = "name";
const char kTargetAttribute[] = "target";
const char kFontNamesSource[] = "fontnames";
const char kLerpSource[] = "UIAnimationLerp";
// The distance between the two cases of an ASCII letter: 'F' is 70 and 'f' is 102.
const int kCaseDistance = 32;

/// Present and not empty, else null.
char const* Supplied(TiXmlElement const& element, char const* name)
{
    char const* value = element.Attribute(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

/// Whole texts equal, two characters matching when equal or exactly one letter case apart.
bool SameIgnoringCase(char const* left, char const* right)
{
    // A null text matches nothing, not even another null. The item loop relies on this, since its
    // default text is null when the XML states none.
    if (left == nullptr || right == nullptr)
    {
        return false;
    }
    for (; *left != '\0' && *right != '\0'; ++left, ++right)
    {
        const int difference = static_cast<unsigned char>(*left) - static_cast<unsigned char>(*right);
        if (difference != 0 && difference != kCaseDistance && difference != -kCaseDistance)
        {
            return false;
        }
    }
    // Both texts must end together, so a mere prefix such as "font" does not match "fontnames".
    return *left == '\0' && *right == '\0';
}

/// Sets the text field from the attribute; an absent attribute gives the empty text.
void AssignText(Vantle::PropertyDefinitionGeneric::Text& field, TiXmlElement const& element, char const* name)
{
    char const* value = element.Attribute(name);
    field = Vantle::AsciiString(value != nullptr ? value : "");
}
} // namespace PropertyDefinitionLocal
} // namespace

namespace Vantle
{

template <typename T>
PropertyDefinition<T>::PropertyDefinition(AsciiString const& name)
    : PropertyDefinitionGeneric(name, UIPropertyType::GetPropertyTypeId<T>()),
      m_defaultValue(UIPropertyType_DefaultValue<T>())
{
}

template <typename T>
QuoinUI::LoadedPropertyGeneric* PropertyDefinition<T>::CreateLoadedProperty() const
{
    // The new property starts without SKU values; the default stays in this definition and is not
    // copied into it.
    return new QuoinUI::LoadedProperty<T>(GetNameString());
}

template <typename T>
AsciiString PropertyDefinition<T>::GetDefaultValueAsString() const
{
    return Serialize<T>(m_defaultValue);
}

template <typename T>
void PropertyDefinition<T>::SetDefaultValueFromString(char const* text)
{
    SetDefaultValue(Deserialize<T>(text));
}

template <typename T>
void PropertyDefinition<T>::SetDefaultValue(T const& value)
{
    m_defaultValue = value;
    SetHasDefault(true);
}

template <typename T>
void PropertyDefinition<T>::LoadFromXml(TiXmlElement const& element)
{
    using namespace PropertyDefinitionLocal;
    // The text is kept as well as parsed, because items are later matched against it. It must be
    // applied before the drop-down source runs, as the lerp source sets a default only when there
    // is none.
    char const* const defaultText = Supplied(element, kDefault);
    if (defaultText != nullptr)
    {
        SetDefaultValueFromString(defaultText);
    }
    // These four fields are reset to empty text when their attribute is absent, whereas the
    // optional attributes below leave their field as it was.
    AssignText(m_category, element, kCategory);
    AssignText(m_description, element, kDescription);
    AssignText(m_dropDownSource, element, kDropDownSource);
    AssignText(m_editorParam, element, kEditorParam);
    if (char const* text = Supplied(element, kMin))
    {
        // The limits and the increment are read as floats whatever T is.
        m_min = Deserialize<float>(text);
    }
    if (char const* text = Supplied(element, kMax))
    {
        m_max = Deserialize<float>(text);
    }
    if (char const* text = Supplied(element, kIncrement))
    {
        m_increment = Deserialize<float>(text);
    }
    if (char const* text = Supplied(element, kBackgroundColour))
    {
        m_backgroundColour = Deserialize<Colour>(text);
    }
    if (char const* text = Supplied(element, kFriendlyName))
    {
        m_friendlyName = AsciiString(text);
    }
    if (char const* text = Supplied(element, kSortPriority))
    {
        m_sortPriority = AsciiString(text);
    }
    if (char const* text = Supplied(element, kIsEditable))
    {
        m_isEditable = Deserialize<Boolean>(text);
    }

    char const* const source = m_dropDownSource.GetValue()._GetPtr();
    // An empty source name matches neither known source, so the items then come from the child
    // elements alone.
    const bool fontNames = SameIgnoringCase(source, kFontNamesSource);
    const bool lerps = !fontNames && SameIgnoringCase(source, kLerpSource);
    if (fontNames)
    {
        QuoinUI::DropDownSources::DSFontNames::SetDropDownSource<T>(*this);
    }
    else if (lerps)
    {
        QuoinUI::DropDownSources::DSUIAnimationLerp::SetDropDownSource<T>(*this);
    }
    // With a known source, any default present counts as matched without being looked up in the
    // items, so the first-item rule below will not replace it.
    bool defaultMatched = (fontNames || lerps) && HasDefault();

    if (char const* text = Supplied(element, kDropDownItemsOnly))
    {
        m_dropDownItemsOnly = Deserialize<Boolean>(text);
    }

    // Items are appended in document order, after any the source supplied. Elements with other
    // names are ignored.
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        char const* const childName = child->Value();
        if (childName == nullptr || *childName == '\0')
        {
            continue;
        }
        if (SameIgnoringCase(childName, kItemElement))
        {
            char const* const value = child->GetText();
            if (value != nullptr && *value != '\0')
            {
                m_items.push_back(Deserialize<T>(value));
                // The texts are compared, not the parsed values: for a float, a default of "1"
                // does not match an item written "1.0".
                defaultMatched = defaultMatched || (HasDefault() && SameIgnoringCase(defaultText, value));
            }
        }
        else if (SameIgnoringCase(childName, kLabeledItemElement))
        {
            char const* const value = Supplied(*child, kValueAttribute);
            if (value == nullptr)
            {
                continue;
            }
            m_items.push_back(Deserialize<T>(value));
            defaultMatched = defaultMatched || (HasDefault() && SameIgnoringCase(defaultText, value));
            if (char const* const label = Supplied(*child, kNameAttribute))
            {
                // Labels are matched to items by index, so unlabelled items before this one get
                // empty labels. If only the third item has a label, two empty ones are added first
                // and the label lands at index 2. Nothing is added for unlabelled items after the
                // last label, so the label list can be shorter than the item list.
                while (m_itemLabels.size() + 1 < m_items.size())
                {
                    m_itemLabels.push_back(Text());
                }
                m_itemLabels.push_back(Text(label));
            }
        }
        else if (SameIgnoringCase(childName, kAliasElement))
        {
            if (char const* const target = Supplied(*child, kTargetAttribute))
            {
                m_aliases.push_back(PropertyAliasDefinition(AsciiString(target)));
            }
        }
    }

    // A drop-down limited to its items starts on the first item unless the default names one.
    if (!defaultMatched && m_dropDownItemsOnly && !m_items.empty())
    {
        // With items "a" and "b" and a stated default of "c", the default becomes "a"; without
        // `dropDownItemsOnly` it would stay "c".
        SetDefaultValue(m_items.front());
    }

    if (char const* text = Supplied(element, kAffectsLayout))
    {
        m_affectsLayout = Deserialize<Boolean>(text);
    }
    if (char const* text = Supplied(element, kAffectsParentLayout))
    {
        m_affectsParentLayout = Deserialize<Boolean>(text);
    }
    if (char const* text = Supplied(element, kAffectsTransform))
    {
        m_affectsTransform = Deserialize<Boolean>(text);
    }
}

// The template bodies are compiled only here, so a new value type must be added to this list. It
// also needs a matching `LoadedProperty` instantiation, because `CreateLoadedProperty` constructs
// one.
template class PropertyDefinition<bool>;
template class PropertyDefinition<AsciiString>;
template class PropertyDefinition<_Vector3<float>>;
template class PropertyDefinition<_Vector2<float>>;
template class PropertyDefinition<float>;
template class PropertyDefinition<ComponentRotation>;
template class PropertyDefinition<int>;
template class PropertyDefinition<Colour>;
template class PropertyDefinition<_Vector4<float>>;
template class PropertyDefinition<unsigned int>;

} // namespace Vantle
