#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/modifiers/UIModifier.h"

namespace Vantle
{
namespace QuoinUI
{

/// A modifier that copies one property of the component it modifies (or one of x, y, z, w of a
/// vector property) into a property of another component every frame. Values travel as text, so
/// a number can land in a property of another type.
class UIModifierPropertyCopy : public UIModifier
{
public:
    /// The type record "UIModifierPropertyCopy" (parent UIModifier).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierPropertyCopy();
    ~UIModifierPropertyCopy() override;

    /// A new "sourceProperty" is looked up again at the next copy.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void Update(float seconds) override;
    /// Copies the target's source property into the destination's "targetProperty".
    void Apply(Component* target) override;

    /// The value text the copy mode makes of the entry: the whole value, one vector component,
    /// or empty for a letter the vector does not have.
    static AsciiString BuildValueText(UIPropertyMapEntryGeneric const& entry, AsciiString const& part);

private:
    /// The component "targetComponent" names, resolved from the modifier; null when missing.
    Component* ResolveDestination();

    PropertyMember<AsciiString> m_targetComponent;
    PropertyMember<AsciiString> m_targetProperty;
    PropertyMember<AsciiString> m_sourceProperty;
    PropertyMember<AsciiString> m_sourcePropertyComponent;

    /// Weak: a destroyed destination is looked up again.
    GameCore::GameCoreEntityWeakPtr<Component> m_destination;
    /// The path text the destination was found with.
    AsciiString m_destinationPath;
    /// Not owned: the modified component, and its source entry (null when it has none).
    Component* m_sourceComponent;
    UIPropertyMapEntryGeneric* m_sourceEntry;
};

/// Makes property-copy modifiers.
class UIModifierPropertyCopy::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifierPropertyCopy") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifierPropertyCopy::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
