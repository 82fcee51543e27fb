#pragma once

#include "core/base/SmartPtr.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/visual/ComponentVisual.h"

#include <vector>

namespace Vantle
{

class SpineSprite;
class VertBatchLayer;

/// A skeletal animation inside a widget: it loads a skeleton through the skeletal sprite, sizes
/// itself to the setup pose's bounds with its origin on the skeleton's, and each frame advances
/// the animation by the scaled frame time or poses it at a fraction set from outside. It draws
/// the skeleton scaled into its rectangle and reports an animation's start and end.
class ComponentSpine : public ComponentVisual
{
public:
    /// Listeners take the widget and the animation name.
    typedef UIEvent<AsciiString const&> AnimationEvent;

    /// The type record "ComponentSpine" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentSpine();
    ~ComponentSpine() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The toggle quick button starts the animation.
    UIPropertyMapEntryGeneric* GetPropertyForQuickButton(GameCore::Editor::QuickButton::Type button) override;
    void Update(float seconds) override;
    /// The skeleton scaled into the rectangle (nothing without a sprite or with empty bounds).
    void Draw(VertBatchLayer* layer) override;
    AsciiString ToString() const override;
    /// The client rectangle with UVs (0, 0) to (1, 1).
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    /// For the source "componentSpineAnimations" with a loaded sprite: the animation names;
    /// otherwise the base's answer.
    bool GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                  std::vector<AsciiString>& entries) override;

    virtual float GetAnimationFraction() const;
    virtual void SetAnimationFraction(float fraction);
    virtual AsciiString GetAnimation() const;
    virtual void SetAnimation(AsciiString const& name);
    virtual bool GetKeepAspect() const;
    virtual void SetKeepAspect(bool keep);
    virtual bool GetFlipHorizontal() const;
    virtual void SetFlipHorizontal(bool flip);
    virtual bool GetFlipVertical() const;
    virtual void SetFlipVertical(bool flip);
    virtual bool GetManualPlayback() const;
    virtual void SetManualPlayback(bool manual);
    virtual AsciiString GetSpineFile() const;
    virtual void SetSpineFile(AsciiString const& file);
    /// Starts "animation" and reports it, also when the skeleton has no such animation.
    virtual void Play();

    SpineSprite* GetSprite() const { return m_sprite.Get(); }
    AnimationEvent& GetOnAnimationStartedEvent() { return m_onStartedEvent; }
    AnimationEvent& GetOnAnimationFinishedEvent() { return m_onFinishedEvent; }

private:
    /// Loads the sprite again when the file changed; a loaded sprite sizes the widget.
    void RefreshFile();
    /// Puts the origin on the skeleton's origin without moving the widget on screen.
    void UpdatePivot();

    PropertyMember<AsciiString> m_spineFile;
    PropertyMember<AsciiString> m_animation;
    PropertyMember<bool> m_keepAspect;
    PropertyMember<float> m_animationFraction;
    PropertyMember<float> m_timeScale;
    PropertyMember<bool> m_manualPlayback;
    PropertyMember<bool> m_flipHorizontal;
    PropertyMember<bool> m_flipVertical;
    PropertyMember<bool> m_play;

    AnimationEvent m_onStartedEvent;
    AnimationEvent m_onFinishedEvent;
    SmartPtr<SpineSprite> m_sprite;
    bool m_fileDirty;
};

/// Makes skeletal-sprite widgets.
class ComponentSpine::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSpine") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSpine::GetTypeInfoStatic(); }
};

} // namespace Vantle
