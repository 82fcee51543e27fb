#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

#include <vector>

namespace Vantle
{
class ComponentText;
class UIPropertyMapEntryGeneric;
} // namespace Vantle

/// An amount already written with thousands separators, drawn as a row of pieces, one per comma
/// group, each group smaller than the one before by "fontScaleDown", aligned in the component's
/// box as its template child "formatText" is aligned. The pieces are the children "formatText0"
/// to "formatText3", cloned from the template when the screen lacks them.
class ComponentMoneyText : public Vantle::ComponentVisual
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// The groups a row can show; further groups are not drawn.
    static constexpr int kGroupTextCount = 4;
    /// Each piece overlaps the next by this much, so each comma sits close to the next group.
    static constexpr float kGroupOverlap = 8.0f;

    ComponentMoneyText();

    /// Lays the amount out again when the box, the scale, the amount or a font size changes.
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override;

    void FinishedLoadingHandler(Vantle::Component* component, bool& handled);
    void PropertyChangedHandler(Vantle::Component* component, Vantle::UIPropertyMapEntryGeneric* entry, bool& handled);
    /// Finds the template and the group pieces, making the missing pieces from the template.
    void InitInternalComponentText();
    /// Lays the amount out in pieces; nothing without a template.
    void SetText(Vantle::AsciiString const& amount);

    Vantle::ComponentText* GetFormatText() const { return m_formatText; }
    std::vector<Vantle::ComponentText*> const& GetGroupTexts() const { return m_groupTexts; }

protected:
    /// The width of a piece's laid-out text; 0 before it is laid out.
    virtual float MeasureTextWidth(Vantle::ComponentText* text);

private:
    /// Lays one piece out at x; its width.
    float PlaceGroup(Vantle::ComponentText* text, std::string const& part, float fontSize, float x);

    PropertyMember<Vantle::AsciiString> m_amount;
    PropertyMember<float> m_fontScaleDown;
    /// Children of this component: they live as long as it does.
    Vantle::ComponentText* m_formatText;
    std::vector<Vantle::ComponentText*> m_groupTexts;
    /// Set while SetText writes the amount, whose change would lay it out again.
    bool m_settingText;
};

class ComponentMoneyText::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentMoneyText") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentMoneyText::GetTypeInfoStatic(); }
};
