#include "ui/widgets/textinput/ComponentTextInput.h"

#include "core/text/Utf8.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

#include <algorithm>

namespace Vantle
{

static const u32 kTextInputCategoryBits = 1;
static const Colour kWhite(0xFFFFFFFFu);
static char const* const kTextProperty = "text";
static char const* const kColourProperty = "colour";

namespace
{

template <typename T>
UIPropertyMapEntry<T>* TypedEntry(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

/// The text cut after its `limit`-th UTF-8 character, byte for byte.
std::string CutToCharacters(std::string const& text, int limit)
{
    char const* cursor = text.c_str();
    for (int count = 0; count < limit; ++count)
    {
        if (utf8::decode_next_unicode_character(&cursor) == 0)
            return text;
    }
    return text.substr(0, static_cast<size_t>(cursor - text.c_str()));
}

} // namespace

UIComponentTypeInfo& ComponentTextInput::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTextInput"), QuoinUI::GenerateCustomTypeId(),
                                          kTextInputCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentText::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_textInputTypeRegistration = ComponentTextInput::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTextInput::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTextInput>(ComponentTextInput::GetTypeInfoStatic());
}

ComponentTextInput::ComponentTextInput()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_unfocusColour, "unfocusColour", kWhite);
    RegisterProperty(m_defaultText, "defaultText", AsciiString());
    RegisterProperty(m_useFocusColours, "useFocusColours", false);
    RegisterProperty(m_charsLimitEnabled, "charsLimitEnabled", false);
    RegisterProperty(m_charsLimit, "charsLimit", 0);
}

void ComponentTextInput::OnFinishedLoading()
{
    ComponentText::OnFinishedLoading();
    if (!m_field.GetText().empty())
    {
        SetRealText(m_field.GetText());
        return;
    }
    if (UIPropertyMapEntry<AsciiString>* text = TypedEntry<AsciiString>(this, kTextProperty))
        SetRealText(text->GetValue()._GetPtr());
}

std::string ComponentTextInput::GetString()
{
    return m_field.GetText();
}

void ComponentTextInput::SetRealText(std::string const& text)
{
    std::string working = text;
    if (m_charsLimitEnabled.second.GetCachedValue())
        working = CutToCharacters(working, std::max(m_charsLimit.second.GetCachedValue(), 0));
    if (working == m_field.GetText())
        return;
    m_field.SetText(working);
}

void ComponentTextInput::ClearText()
{
    SetRealText(std::string());
    UIPropertyMapEntry<AsciiString>* text = TypedEntry<AsciiString>(this, kTextProperty);
    if (text == nullptr)
        return;
    AsciiString const defaultText = m_defaultText.second.GetCachedValue();
    text->SetValue(defaultText);
    if (defaultText.IsEmpty() || !m_useFocusColours.second.GetCachedValue())
        return;
    if (UIPropertyMapEntry<Colour>* colour = TypedEntry<Colour>(this, kColourProperty))
        colour->SetValue(m_unfocusColour.second.GetCachedValue());
}

} // namespace Vantle
