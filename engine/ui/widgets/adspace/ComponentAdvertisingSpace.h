#pragma once

#include "core/math/Vector2.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/widgets/texture/ComponentTexture.h"

namespace Vantle
{

class ComponentVisual;

/// A texture widget that reserves a rectangle of a screen for an advertisement of fixed
/// proportions ("adspaceDimensions", such as 320x50): it keeps its width and height in that
/// proportion and holds on to its "closeButton" child. No advertisement source exists: it calls
/// no service, shows its own texture and stays waiting.
class ComponentAdvertisingSpace : public ComponentTexture
{
public:
    /// What the space shows; nothing here moves it out of waiting.
    enum DisplayState : u32
    {
        DISPLAYSTATE_WAITING = 0,
        DISPLAYSTATE_HIDDEN = 2,
        DISPLAYSTATE_SHOWING = 3,
    };

    /// The type record "ComponentAdvertisingSpace" (parent ComponentTexture).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentAdvertisingSpace();
    ~ComponentAdvertisingSpace() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void OnCreatedInEditor() override;
    /// The texture update, then the proportion kept and the state stepped.
    void Update(float seconds) override;
    void OnPropertyEdited(UIPropertyMapEntryGeneric* entry) override;
    void EnabledFirstUpdate() override;
    void OnChildAdded(Component* child) override;
    void OnChildRemoved(Component* child) override;

    /// "adspaceDimensions" read as width x height, each at least 1; (0, 0) when empty or without
    /// a lower-case x.
    void ParseAdspaceDimensionsStr();
    /// Hides and disables the close button until its delay passes, or forgets it.
    void InitAutoShowCloseButtonTimer();

    _Vector2<float> const& GetDimensions() const { return m_dimensions; }
    DisplayState GetDisplayState() const { return m_displayState; }
    bool IsRequestPending() const { return m_requestPending; }
    ComponentVisual* GetCloseButton() const { return m_closeButton.Get(); }

private:
    /// The editor's reaction to new dimensions: the size follows them.
    void ApplyDimensionsToSize();
    float ReadSize(char const* name);
    void WriteSize(char const* name, float value);

    PropertyMember<AsciiString> m_adspaceDimensions;
    PropertyMember<AsciiString> m_adspaceName;
    PropertyMember<bool> m_autoShowCloseButton;
    PropertyMember<float> m_autoShowCloseButtonInTime;

    DisplayState m_displayState;
    bool m_requestPending;
    _Vector2<float> m_dimensions;
    bool m_widthChanged;
    bool m_heightChanged;
    /// Milliseconds.
    float m_closeButtonTimer;
    bool m_timerRunning;
    GameCore::GameCoreEntityWeakPtr<ComponentVisual> m_closeButton;
};

/// Makes advertising spaces.
class ComponentAdvertisingSpace::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentAdvertisingSpace") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentAdvertisingSpace::GetTypeInfoStatic(); }
};

} // namespace Vantle
