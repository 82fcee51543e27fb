#pragma once

#include "ui/UITestSupport.h"

#include "game/base/GameCamera.h"
#include "game/base/GameScreen.h"
#include "game/base/StateMachine.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "ui/animation/UIAnimation.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/ComponentText.h"

#include <memory>
#include <string>

namespace HudTestSupport
{

/// The UI tests' fixture with a game host that keeps a score, a save and a play camera looking
/// straight down on the origin, so world points project onto the UI.
class HudFixture : public UITestSupport::UIFixture, public IGameHost
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        GameScreen::SetSize(1280.0f, 720.0f);
        m_camera = std::make_unique<GameCamera>(Vantle::AsciiString("Camera"));
        m_camera->SetPosition(_Vector3<float>(0.0f, 0.0f, 1000.0f));
        m_camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        m_camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        m_camera->SetupCameraGame();
        m_scoring.Init();
        IGameHost::Set(this);
        m_screen = MakeScreen("game");
    }

    void TearDown() override
    {
        IGameHost::Set(nullptr);
        m_camera.reset();
        UIFixture::TearDown();
    }

    // IGameHost.
    GameCamera* GetGameCamera() const override { return m_camera.get(); }
    StateMachine* GetStateMachine() override { return &m_states; }

    /// A visual component of the type with the id under the parent, of the given size.
    template <typename T = Vantle::ComponentVisual>
    T* Visual(Vantle::Component* parent, char const* id, float width = 100.0f, float height = 50.0f)
    {
        T* component = MakeUnder<T>(parent, id);
        Vantle::SetNamedProperty(component, "width", width);
        Vantle::SetNamedProperty(component, "height", height);
        return component;
    }

    /// Gives the component an animation of the name: its "alpha" over the seconds.
    static void AddAnimation(Vantle::Component* component, char const* name, float seconds = 1.0f)
    {
        Vantle::UIPropertyMapEntry<float>* alpha = nullptr;
        component->GetPropertyMap().SetOrCreateProperty(Vantle::UIPropertyMap::Name("alpha"), 1.0f, alpha);
        Vantle::UIAnimation* animation =
            component->AddAnimation(Vantle::UIAnimationData::Name(Vantle::AsciiString(name)), 0, Vantle::AsciiString());
        Vantle::UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(Vantle::AsciiString("alpha"));
        u32 const end = static_cast<u32>(seconds * 1000.0f);
        track->GetData()->AddKeyframe(Vantle::UIValueKeyFrame<float>(0, 1.0f));
        track->GetData()->AddKeyframe(Vantle::UIValueKeyFrame<float>(end, 0.0f));
        animation->GetData()->KeyframeAdded(end);
    }

    std::unique_ptr<GameCamera> m_camera;
    Scoring m_scoring;
    GameSave m_save;
    /// Refers to the scoring and the save above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    StateMachine m_states;
    Vantle::Component* m_screen = nullptr;
};

} // namespace HudTestSupport
