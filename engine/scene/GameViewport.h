#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "gamecore/EntityIconsVisibilityMode.h"
#include "scene/EditorViewportType.h"

#include <memory>

namespace Vantle
{

class VertBatchLayer;

namespace QuoinUI::Input
{
struct InputEventParameters;
}

namespace GameCore
{
class Camera;
class GameCoreEntity;
} // namespace GameCore

/// A named view an editor would open into the running game. No editor, camera or debug drawing
/// exists in this system, so every operation is inert: nothing is drawn and no input is taken;
/// the viewport only keeps what it was created with.
class GameViewport : public virtual ReferenceCounter
{
public:
    /// A null name gives an empty one; the three values are stored unchanged.
    GameViewport(char const* name, EditorViewportType::Type type, u32 first, u32 second, u32 third);
    ~GameViewport() override;

    /// False: the event is not consumed.
    virtual bool HandleInputEditor(QuoinUI::Input::InputEventParameters const& event);
    virtual VertBatchLayer* GetVertBatchLayerWorldspace() { return nullptr; }
    virtual VertBatchLayer* GetVertBatchLayerScreenspace() { return nullptr; }
    virtual void AddDebugIcon(GameCore::GameCoreEntity*) {}
    /// True; the mode is not stored.
    virtual bool SetEntityIconsVisibilityMode(GameCore::EntityIconsVisibilityMode::Type mode);
    /// All, whatever was set.
    virtual GameCore::EntityIconsVisibilityMode::Type GetEntityIconsVisibilityMode();
    virtual void UpdateDebugHud(float) {}
    virtual void DrawDebugHud() {}
    virtual void* GetDebugDrawSystemCamera() { return nullptr; }
    virtual void* GetDebugDrawSystem() { return nullptr; }
    virtual GameCore::Camera* GetCamera() { return nullptr; }
    virtual void SetCamera(GameCore::Camera*) {}

    AsciiString const& GetName() const { return m_name; }
    EditorViewportType::Type GetViewportType() const { return m_viewportType; }
    u32 GetFirstValue() const { return m_firstValue; }
    u32 GetSecondValue() const { return m_secondValue; }
    u32 GetThirdValue() const { return m_thirdValue; }

private:
    AsciiString m_name;
    u32 m_thirdValue;
    EditorViewportType::Type m_viewportType;
    u32 m_firstValue;
    u32 m_secondValue;
    [[maybe_unused]] bool m_active = true;
    std::unique_ptr<u8[]> m_buffer;
    [[maybe_unused]] bool m_firstFlag = false;
    [[maybe_unused]] bool m_secondFlag = true;
    [[maybe_unused]] u64 m_firstCounter = 0;
    [[maybe_unused]] u64 m_secondCounter = 0;
};

} // namespace Vantle
