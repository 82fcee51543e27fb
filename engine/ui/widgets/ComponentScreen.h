#pragma once

#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "ui/components/Component.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"

#include <vector>

namespace Vantle
{

/// The root component of one screen. Registered under "ComponentScreen" so that definition trees
/// and component paths recognise screens. It maps its workspace onto the viewport (its transform,
/// client area and clipping hull), lays its children out, names the string table and the font
/// display group its texts use and resolves the font sizes they may take. Transitions and the
/// rest of its widget behaviour come with the screen widgets.
class ComponentScreen : public Component
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    ComponentScreen();

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Takes the workspace its definition was authored for.
    void PostCreate() override;
    VantleRectangleT<float> GetClientBounds() const override;
    VantleRectangleT<float> GetClientSpaceLayoutBounds() const override { return GetClientBounds(); }
    /// The whole viewport.
    QuoinUI::Clipping::UIConvexHull const& GetScreenSpaceClippingBounds() const override { return m_clippingHull; }
    /// Change tags, the base transform when the viewport or workspace changed, then the layout.
    void Update(float seconds) override;
    UIComponentTransform GetLocalTransform() const override { return m_transform; }
    UIComponentTransform GetAbsoluteTransform() const override { return m_transform; }
    bool IsAbsoluteTransformInvertible() const override;
    UIComponentTransform GetAbsoluteTransformInverse() const override;
    UIComponentTransform CalculateAbsoluteTransform() override;
    void InvalidateLayout() override { m_layoutValid = false; }

    /// The workspace the screen was authored for; a size below 1 follows the viewport.
    void SetWorkspaceSize(_Vector2<float> const& size);
    _Vector2<float> const& GetWorkspaceSize() const { return m_workspaceSize; }
    /// Workspace units to pixels, by "scaleToViewportMode".
    _Vector2<float> GetScreenToViewportScale() const;
    /// Places the screen on the viewport: transform, clipping hull and a fresh layout.
    void UpdateBaseTransform();
    /// Percentages, anchors, then docking over the children.
    virtual void PerformLayout();

    /// The resolved list of font sizes the screen's texts may take; empty means any size.
    std::vector<float> const& GetAllowedFontSizes() const { return m_resolvedAllowedFontSizes; }
    /// Resolves the allowed sizes again from "allowedFontSizes" and the display group's sizes.
    void ParseAllowedFontSizes();
    /// Reads a comma-separated list of sizes: each greater than 0 and new is appended in order.
    static void ParseAllowedFontSizes(AsciiString const& text, std::vector<float>& sizes);

private:
    /// Runs `DisplayLanguageChanged` on the screen and every descendant, depth first.
    void NotifyDisplayLanguageChanged();
    /// Runs `AllowedFontSizesChanged` on the screen and every descendant, depth first.
    void NotifyAllowedFontSizesChanged();

    /// The viewport rectangle in pixels: the UI's safe zone, else the display's viewport.
    VantleRectangleT<float> GetViewportBounds() const;
    _Vector2<float> GetEffectiveWorkspaceSize() const;

    PropertyMember<AsciiString> m_scaleToViewportMode;
    PropertyMember<AsciiString> m_stringTable;
    PropertyMember<AsciiString> m_fontDisplayGroup;
    PropertyMember<AsciiString> m_allowedFontSizes;
    std::vector<float> m_resolvedAllowedFontSizes;
    _Vector2<float> m_workspaceSize;
    UIComponentTransform m_transform;
    mutable UIComponentTransform m_inverse;
    mutable bool m_inverseStale;
    mutable bool m_invertible;
    QuoinUI::Clipping::UIConvexHull m_clippingHull;
    VantleRectangleT<float> m_lastViewport;
    bool m_transformDirty;
    bool m_layoutValid;
};

class ComponentScreen::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScreen") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScreen::GetTypeInfoStatic(); }
};

} // namespace Vantle
