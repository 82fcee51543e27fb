/*
 * Copies a property value from the modified component to another component by turning it into text
 * and parsing it on the other side. Apply does the work: it finds the source entry, the
 * destination and the receiving entry, and gives up quietly when one of them is missing. The
 * source entry is cached per target and dropped by OnPropertyChanged, while the destination is
 * cached per path text by ResolveDestination. BuildValueText decides whether the whole value or a
 * single number is passed on.
 */
#include "ui/widgets/propertycopy/UIModifierPropertyCopy.h"

#include "definitions/ComponentRotation.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"

#include <strings.h>

namespace Vantle
{
namespace QuoinUI
{

static const u32 kPropertyCopyCategoryBits = 1;
static char const kWholeValue[] = "All";

UIComponentTypeInfo& UIModifierPropertyCopy::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifierPropertyCopy"), GenerateCustomTypeId(),
                                          kPropertyCopyCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_propertyCopyTypeRegistration = UIModifierPropertyCopy::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierPropertyCopy::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierPropertyCopy>(UIModifierPropertyCopy::GetTypeInfoStatic());
}

UIModifierPropertyCopy::UIModifierPropertyCopy()
    : m_sourceComponent(nullptr)
    , m_sourceEntry(nullptr)
{
    RegisterProperty(m_targetComponent, "targetComponent", AsciiString());
    RegisterProperty(m_targetProperty, "targetProperty", AsciiString());
    RegisterProperty(m_sourceProperty, "sourceProperty", AsciiString());
    RegisterProperty(m_sourcePropertyComponent, "sourcePropertyComponent", AsciiString("x"));
    SetTypeInfo(&GetTypeInfoStatic());
}

UIModifierPropertyCopy::~UIModifierPropertyCopy() = default;

void UIModifierPropertyCopy::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    UIModifier::OnPropertyChanged(entry);
    // During loading nothing needs to be dropped, because both cached pointers start as null.
    // Later, clearing the component makes the comparison in Apply fail, which forces a new lookup
    // under the new name.
    if (entry == nullptr || !GetFinishedLoading() || entry != m_sourceProperty.first)
        return;
    m_sourceComponent = nullptr;
    m_sourceEntry = nullptr;
}

void UIModifierPropertyCopy::Update(float seconds)
{
    UIModifier::Update(GetTimeDeltaOverride(seconds));
}

Component* UIModifierPropertyCopy::ResolveDestination()
{
    AsciiString const& path = m_targetComponent.first->GetCachedValue();
    // A destination that was not found leaves the weak pointer null, so it is searched for again
    // on each call until it appears. Comparing the path text catches a changed "targetComponent"
    // without any work in OnPropertyChanged.
    if (m_destination.Get() == nullptr || !m_destinationPath.Equals(path))
    {
        m_destinationPath = path;
        m_destination = path.IsEmpty() ? nullptr : GetComponent(path);
    }
    return m_destination.Get();
}

namespace
{

/// The index of the vector component the letter names (case ignored), or -1.
int ComponentIndex(AsciiString const& part, int count)
{
    static char const* const kLetters[] = {"x", "y", "z", "w"};
    // Only the first count letters are tried, so "z" is refused for a two-part vector, while "Y"
    // gives 1.
    for (int i = 0; i < count; ++i)
    {
        if (strcasecmp(part._GetPtr(), kLetters[i]) == 0)
            return i;
    }
    return -1;
}

// The cast is unchecked: T must be the type that entry.GetType() reports, which is why the calls
// sit inside the matching cases of the switch.
template <typename T>
T const& Value(UIPropertyMapEntryGeneric const& entry)
{
    return static_cast<UIPropertyMapEntry<T> const&>(entry).GetCachedValue();
}

} // namespace

AsciiString UIModifierPropertyCopy::BuildValueText(UIPropertyMapEntryGeneric const& entry, AsciiString const& part)
{
    // Tested before the type, so that vectors can be copied whole as well.
    if (part.Equals(AsciiString(kWholeValue)))
        return entry.GetValueAsString();
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = 0;
    switch (entry.GetType())
    {
    case UIPropertyType::UIPT_vector2:
    {
        _Vector2<float> const& v = Value<_Vector2<float>>(entry);
        parts[0] = v.x;
        parts[1] = v.y;
        count = 2;
        break;
    }
    case UIPropertyType::UIPT_vector3:
    {
        _Vector3<float> const& v = Value<_Vector3<float>>(entry);
        parts[0] = v.x;
        parts[1] = v.y;
        parts[2] = v.z;
        count = 3;
        break;
    }
    case UIPropertyType::UIPT_rotation:
    {
        ComponentRotation const& v = Value<ComponentRotation>(entry);
        parts[0] = v.x;
        parts[1] = v.y;
        parts[2] = v.z;
        count = 3;
        break;
    }
    case UIPropertyType::UIPT_Vector4:
    {
        _Vector4<float> const& v = Value<_Vector4<float>>(entry);
        parts[0] = v.x;
        parts[1] = v.y;
        parts[2] = v.z;
        parts[3] = v.w;
        count = 4;
        break;
    }
    default:
        // Scalars, texts and colours copy whole whatever the letter.
        return entry.GetValueAsString();
    }
    // For a vector2 of (3, 5), "y" gives index 1 and the text of 5, while "z" gives -1 and an
    // empty text.
    int const index = ComponentIndex(part, count);
    return index < 0 ? AsciiString() : Serialize<float>(parts[index]);
}

void UIModifierPropertyCopy::Apply(Component* target)
{
    // The property lookup by name is done once per target rather than at every copy. A target
    // without the property is remembered too, with a null entry.
    if (target != m_sourceComponent)
    {
        m_sourceComponent = target;
        m_sourceEntry = target->GetPropertyPtr(m_sourceProperty.first->GetCachedValue());
    }
    if (m_sourceEntry == nullptr)
        return;
    Component* destination = ResolveDestination();
    if (destination == nullptr)
        return;
    // The receiver is looked up at each copy, so a changed "targetProperty" takes effect without a
    // reset.
    UIPropertyMapEntryGeneric* receiver = destination->GetPropertyPtr(m_targetProperty.first->GetCachedValue());
    if (receiver == nullptr)
        return;
    AsciiString const text = BuildValueText(*m_sourceEntry, m_sourcePropertyComponent.first->GetCachedValue());
    receiver->SetValueFromString(text._GetPtr());
}

} // namespace QuoinUI
} // namespace Vantle
