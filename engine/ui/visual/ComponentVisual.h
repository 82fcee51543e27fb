#pragma once

#include "ui/visual/IUIDockable.h"
#include "core/math/Colour.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "definitions/ComponentRotation.h"
#include "definitions/properties/UIPropertyType.h"
#include "renderer/2D/vertex/VertBatchVertex.h"
#include "ui/components/Component.h"
#include "ui/components/UITouchInfo.h"
#include "ui/visual/MapContainer.h"
#include "uimath/UIComponentTransform.h"
#include "uimath/UIConvexHull.h"

#include <vector>

namespace Vantle
{

/// The UI component with a place on the screen: position, pivot, size, scale, rotation and
/// colour, layout rules for its children (percentages, anchors, docking, margins), a cached
/// local-to-screen transform with a stretch correction, the clipped area it and its children are
/// drawn in, and optional tracking of several touches at once. Every drawn widget derives from
/// it. Main thread only.
class ComponentVisual : public Component, public QuoinUI::IUIDockable
{
public:
    typedef std::vector<VertBatchVertex> VertexList;
    typedef QuoinUI::Internal::MapContainer<u32, UITouchInfo> TouchMap;

    /// The type record "ComponentVisual" (category 2, parent Component).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentVisual();
    ~ComponentVisual() override;

    // Entity and component operations this class overrides.

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The component's copy, with the cached absolute transform, inverse and colour.
    GameCore::GameCoreEntity* Clone() const override;
    /// Stores the anchor distances, rounded to one decimal, in the loaded data while anchored.
    void PrepareToSave() override;
    /// "strictSortChildren" and the parent's answer.
    bool GetStrictSortChildren() const override;
    bool IsMultiTouchEnabled() const override { return m_multiTouchEnabled.first->GetCachedValue(); }
    VantleRectangleT<float> GetScreenBounds() const override;
    VantleRectangleT<float> GetClientBounds() const override;
    /// The client bounds.
    VantleRectangleT<float> GetClientSpaceLayoutBounds() const override;
    VantleRectangleT<float> GetLayoutMargins() const override;
    /// The clipped hull while "clipsChildren" is set, else the ancestors' area.
    QuoinUI::Clipping::UIConvexHull const& GetScreenSpaceClippingBounds() const override;
    QuoinUI::Clipping::UIConvexHull const& GetConvexHull() const override { return m_convexHull; }
    void ApplyAnchorValues() override;
    void ApplyPercentageValues() override;
    /// Multi-touch, change tags and layout.
    void Update(float seconds) override;
    /// Layout, colour, local-to-world, on-screen state and clipping.
    void PostUpdate() override;
    UIComponentTransform GetLocalTransform() const override;
    /// Recomputed on every call until loading has finished; afterwards as the last update left it.
    UIComponentTransform GetAbsoluteTransform() const override;
    bool IsAbsoluteTransformInvertible() const override;
    UIComponentTransform GetAbsoluteTransformInverse() const override;
    /// Computed afresh up the chain and stored; the local transform alone without parent.
    UIComponentTransform CalculateAbsoluteTransform() override;
    Colour GetAbsoluteColour() const override { return m_absoluteColour; }
    bool BlocksInputFromGame() const override { return m_blocksInputFromGame.first->GetCachedValue(); }
    bool GetClipsChildren() const override { return m_clipsChildren.first->GetCachedValue(); }
    void AppendDiagnosticFields(AsciiString& text) const override;
    void InvalidateLayout() override { m_layoutValid = false; }
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    /// The visual refresh, once, while a screen loads asynchronously.
    void InitAsync() override;
    void UpdateCachedFields() override;
    /// Records the anchor distances after the editor moved or resized the component.
    void OnPropertyEdited(UIPropertyMapEntryGeneric* entry) override;
    void OnMultiTouchDown(UITouchInfo const& touch, bool& handled) override;
    void OnMultiTouchMoved(UITouchInfo const& touch, bool& handled) override;
    void OnMultiTouchUp(UITouchInfo const& touch, bool& handled) override;

    // Operations this class adds.

    /// The client rectangle in the parent's client space (bounding box when rotated).
    VantleRectangleT<float> GetLocalBounds() const override;
    /// Resizes and moves the component so that its local bounds become the rectangle.
    void SetLocalBounds(VantleRectangleT<float> const& bounds) override;
    /// Percentages, then anchors, then docking over the children.
    virtual void PerformLayout();
    virtual void OnAbsoluteColourChanged() {}
    virtual void UpdateClipping();
    /// The client rectangle as a hull.
    virtual void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const;
    /// out = local times parent, corrected so a component that may not stretch keeps its aspect.
    virtual void CalculateAbsoluteTransform(UIComponentTransform const& parent, UIComponentTransform const& local,
                                            UIComponentTransform& out);
    /// Fires "OnFirstMultiTouchDownEvent".
    virtual void OnFirstMultiTouchDown(UITouchInfo const& touch);
    /// Fires "OnLastMultiTouchUpEvent".
    virtual void OnLastMultiTouchUp(UITouchInfo const& touch);

    // Update cycle.

    /// Change tags, then the layout when it is out of date; only while visible.
    void UpdateVisual();
    void UpdateLayout();
    void InvalidateParentLayout();
    void UpdateAbsoluteColour();
    void UpdateLocalToWorld();
    void UpdateIsOnScreenState();
    void CalculateClippedConvexHull();

    // Layout.

    void CalculateAnchorValues();
    void SetAnchoring(u32 anchoring);
    u32 GetAnchoring() const { return m_anchoring; }
    void SetDock(int dock);
    int GetDock() const override { return m_dock; }
    /// Writes the four margin properties (top, left, right, bottom).
    void SetLayoutMargins(VantleRectangleT<float> const& margins);
    bool IsLayoutValid() const { return m_layoutValid; }

    // Placement.

    /// The pivot's distance from the client rectangle's top-left corner.
    _Vector3<float> GetOriginFromPosition() const;
    _Vector3<float> CalculateAbsolutePosition();
    /// The client rectangle's top-left corner on screen.
    _Vector3<float> GetAbsolutePosition();
    /// Moves the component so its client rectangle's top-left corner lands on the local point.
    void SetLocalTopLeft(_Vector3<float> const& point);
    /// Moves the component so its client rectangle's top-left corner lands on the screen point.
    void SetAbsolutePosition(_Vector3<float> const& point);
    /// Moves the component so its pivot lands on the screen point.
    void SetUnmodifiedAbsoluteOrigin(_Vector3<float> const& point);
    _Vector3<float> const& GetAbsoluteTranslation() const { return m_absoluteTranslation; }
    float GetAbsoluteRotation() const { return m_absoluteRotation; }
    _Vector3<float> const& GetAbsoluteScale() const { return m_absoluteScale; }
    bool IsOnScreen() const { return m_isOnScreen; }
    /// Writes "colour", as a pressed or released look does.
    void SetColourValue(Colour const& colour) { m_colour.first->SetValue(colour); }
    /// Copies the owner's value of the named property to the child and aliases the child's to
    /// it, so a widget's part follows the widget; a property either lacks, or of another type,
    /// is left alone.
    template <typename T>
    static void CopyAndAliasProperty(Component* child, Component* owner, char const* name)
    {
        AsciiString const key(name);
        u32 const type = UIPropertyType::GetPropertyTypeId<T>();
        UIPropertyMapEntryGeneric* from = owner->GetPropertyPtr(key);
        UIPropertyMapEntryGeneric* to = child->GetPropertyPtr(key);
        if (from == nullptr || to == nullptr || from->GetType() != type || to->GetType() != type)
            return;
        static_cast<UIPropertyMapEntry<T>*>(to)->SetValue(static_cast<UIPropertyMapEntry<T>*>(from)->GetCachedValue());
        child->AliasProperty(type, key, owner, key);
    }
    /// Derived widgets that draw clipped geometry need the hull even without "clipsChildren".
    void SetAlwaysCalculateConvexHull(bool always) { m_alwaysCalculateConvexHull = always; }

    // Multi-touch.

    /// Once per update while multi-touch is processed: refreshes the tracked touches and lets go
    /// of those released or no longer over the component.
    void UpdateMultiTouch();
    /// Releases every tracked touch, even while input is off.
    void DropAllMultiTouches();
    /// True when the touch was tracked.
    bool EraseCachedTouchInfo(u32 touchId);
    TouchMap const& GetMultiTouches() const { return m_multiTouches; }

    // Diagnostics.

    /// The outline, as line-list vertices in the colour.
    void DrawBounds(Colour const& colour, VertexList& lines) const;
    /// A small cross through the pivot, as line-list vertices in the colour.
    void DrawOrigin(Colour const& colour, VertexList& lines) const;
    /// The directional focus highlight's progress onto this component.
    float GetDpadFocusLerp() const;
    /// Only components that allow it can take directional focus.
    bool GetAllowDpadFocus() const { return m_allowDpadFocus.first->GetCachedValue(); }
    /// Decides which component takes directional focus first; a negative one is never moved to.
    float GetDpadFocusPriority() const { return m_dpadFocusPriority.first->GetCachedValue(); }
    /// Reached only by a move that points straight at the component.
    bool GetDirectNavigationOnly() const { return m_directNavigationOnly.first->GetCachedValue(); }

protected:
    /// Runs the visual refresh: layout, colour, local-to-world, on-screen state and clipping.
    void RefreshVisual();
    void MarkTransformDirty(bool localTransformToo);

private:
    void RegisterProperties();

    PropertyMember<_Vector3<float>> m_position;
    PropertyMember<_Vector3<float>> m_origin;
    PropertyMember<bool> m_originFromCenter;
    PropertyMember<_Vector3<float>> m_scale;
    PropertyMember<Colour> m_colour;
    PropertyMember<float> m_width;
    PropertyMember<float> m_height;
    PropertyMember<bool> m_holdsInput;
    PropertyMember<bool> m_blocksInputFromGame;
    PropertyMember<bool> m_allowStretchX;
    PropertyMember<bool> m_allowStretchY;
    PropertyMember<ComponentRotation> m_rotation;
    PropertyMember<bool> m_clipsChildren;
    PropertyMember<bool> m_strictSorting;
    PropertyMember<bool> m_strictSortChildren;
    PropertyMember<bool> m_alphaBlendEnabled;
    PropertyMember<AsciiString> m_dockName;
    PropertyMember<bool> m_displaceAtDock;
    PropertyMember<float> m_layoutMarginsTop;
    PropertyMember<float> m_layoutMarginsLeft;
    PropertyMember<float> m_layoutMarginsRight;
    PropertyMember<float> m_layoutMarginsBottom;
    PropertyMember<bool> m_multiTouchEnabled;
    PropertyMember<bool> m_retainsMultiTouchOwnership;
    PropertyMember<bool> m_inheritColour;
    PropertyMember<AsciiString> m_anchorName;
    PropertyMember<_Vector4<float>> m_anchorValues;
    PropertyMember<bool> m_touchHotLoadingSupported;
    PropertyMember<bool> m_percentagePositionEnabledX;
    PropertyMember<bool> m_percentagePositionEnabledY;
    PropertyMember<_Vector2<float>> m_percentagePosition;
    PropertyMember<bool> m_percentageSizeEnabledX;
    PropertyMember<bool> m_percentageSizeEnabledY;
    PropertyMember<_Vector2<float>> m_percentageSize;
    PropertyMember<bool> m_percentageUseMargins;
    PropertyMember<bool> m_allowDpadFocus;
    PropertyMember<float> m_dpadFocusPriority;
    PropertyMember<bool> m_directNavigationOnly;
    PropertyMember<bool> m_respectSafeAreaLeft;
    PropertyMember<bool> m_respectSafeAreaRight;
    PropertyMember<bool> m_respectSafeAreaTop;
    PropertyMember<bool> m_respectSafeAreaBottom;

    bool m_parentStrictSortChildren;
    // The absolute transform and its inverse are refreshed lazily by const readers.
    mutable UIComponentTransform m_absoluteTransform;
    mutable bool m_absoluteTransformInverseDirty;
    mutable bool m_absoluteTransformInvertible;
    mutable UIComponentTransform m_absoluteTransformInverse;
    _Vector3<float> m_absoluteTranslation;
    float m_absoluteRotation;
    _Vector3<float> m_absoluteScale;
    _Vector3<float> m_absolutePosition;
    Colour m_absoluteColour;
    QuoinUI::Clipping::UIConvexHull m_clippingHull;
    QuoinUI::Clipping::UIConvexHull m_convexHull;
    QuoinUI::Clipping::UIConvexHull m_intersectionScratch;
    bool m_alwaysCalculateConvexHull;
    bool m_layoutValid;
    bool m_isOnScreen;
    int m_dock;
    mutable bool m_localTransformValid;
    mutable UIComponentTransform m_localTransform;
    /// Outline drawn by DrawBounds; nothing in the engine fills it yet.
    VertexList m_editorOutline;
    TouchMap m_multiTouches;
    u32 m_anchoring;
    UIEvent<UITouchInfo const&> m_onFirstMultiTouchDownEvent;
    UIEvent<UITouchInfo const&> m_onLastMultiTouchUpEvent;
    /// Not owned: entries of this component's map that the change reactions compare by identity.
    UIPropertyMapEntryGeneric* m_visibleEntry;
    UIPropertyMapEntryGeneric* m_updatingEntry;
    UIPropertyMapEntryGeneric* m_inputEnabledEntry;
};

/// Makes visual components.
class ComponentVisual::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentVisual") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentVisual::GetTypeInfoStatic(); }
};

} // namespace Vantle
