#pragma once

#include "game/robot/RobotTestSupport.h"

#include "game/base/GameStateMachine.h"
#include "game/base/TouchTable.h"
#include "game/entities/Enemy.h"
#include "game/entities/Explosion.h"
#include "game/entities/Gun.h"
#include "game/entities/Projectile.h"
#include "game/states/GameSession.h"
#include "game/states/ISessionHost.h"
#include "game/store/Inventory.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"

#include <memory>
#include <vector>

namespace SessionTestSupport
{

/// One scripted finger: from `m_from` to `m_to` (frames, inclusive) at a fixed world point.
struct ScriptedTouch
{
    int m_touch;
    int m_from;
    int m_to;
    _Vector2<float> m_position;
};

/// The robot's builders with enemies, projectiles and explosions, a game host without a world
/// (no scenarios, no camera) and a touch table that a script of fingers fills.
class SessionEnvironment : public RobotTestSupport::RobotEnvironment, public IGameHost, public ISessionHost
{
public:
    void Start()
    {
        StartRobot();
        m_projectiles = new Projectile::Builder();
        m_enemies = new Enemy::Builder();
        m_explosions = new Explosion::Builder();
        for (IEntityBuilder* builder : {static_cast<IEntityBuilder*>(m_projectiles), static_cast<IEntityBuilder*>(m_enemies),
                                        static_cast<IEntityBuilder*>(m_explosions)})
        {
            m_manager->AddBuilder(builder);
            builder->LoadContent();
        }
        ASSERT_TRUE(RobotTestSupport::ParseInto(m_projectiles->GetPropertyContainer(), "Projectile.xml"));
        ASSERT_TRUE(RobotTestSupport::ParseInto(m_enemies->GetPropertyContainer(), "Enemy.xml"));
        ASSERT_TRUE(RobotTestSupport::ParseInto(m_explosions->GetPropertyContainer(), "Explosion.xml"));
        Gun::SetBuilders(m_projectiles, nullptr);
        IGameHost::Set(this);
        m_session.reset(new GameSession(*this, *this, m_parts, m_touches));
    }

    void Stop()
    {
        m_session.reset();
        IGameHost::Set(nullptr);
        Gun::SetBuilders(nullptr, nullptr);
        StopRobot();
    }

    // IGameHost.
    StateMachine* GetStateMachine() override { return &m_states; }
    EntityManager* GetEntityManager() const override { return m_manager; }
    Inventory* GetInventory() override { return &m_inventory; }
    bool SaveGame() override
    {
        ++m_saves;
        return true;
    }

    // ISessionHost.
    float GetTotalTime() const override { return static_cast<float>(m_frame) * m_frameTime; }

    /// What the playing state does for a posted flash and an ended fight: recorded.
    void DoScreenFlash(ScreenFlashType type) { m_flashes.push_back(type); }
    void EndFight(Scoring::ResultType result) { m_results.push_back(result); }

    /// Puts the scripted fingers of this frame on the touch table, as the game's input does: a
    /// new press clears the touch's held object, a finger is pressed on its first frame, held
    /// to its last and released the frame after.
    void ApplyScript()
    {
        for (int number = 1; number <= TouchTable::kTouchCount; ++number)
        {
            Touch& touch = *m_touches.Get(number);
            touch.m_state = Touch::STATE_UP;
            touch.m_currentPos = _Vector2<float>();
            for (ScriptedTouch const& each : m_script)
            {
                if (each.m_touch != number || m_frame < each.m_from || m_frame > each.m_to + 1)
                {
                    continue;
                }
                touch.m_currentPos = each.m_position;
                if (m_frame == each.m_from)
                {
                    touch.m_state = Touch::STATE_PRESSED;
                    touch.m_heldObject = nullptr;
                }
                else
                {
                    touch.m_state = m_frame <= each.m_to ? Touch::STATE_HELD : Touch::STATE_RELEASED;
                }
                break;
            }
        }
    }

    /// One frame of the session with the script's fingers.
    void Frame()
    {
        ApplyScript();
        m_session->Update(m_frameTime);
        Collect();
        m_session->Draw();
        ++m_frame;
    }

    /// Takes what the session posted, as the playing state does after each update: flashes are
    /// played, an ended fight is ended.
    void Collect()
    {
        for (SessionNotice const& notice : m_session->TakeNotices())
        {
            m_notices.push_back(notice.m_kind);
            if (notice.m_kind == SessionNotice::NOTICE_SCREEN_FLASH)
            {
                DoScreenFlash(notice.m_flash);
            }
            else if (notice.m_kind == SessionNotice::NOTICE_FIGHT_OVER)
            {
                EndFight(notice.m_result);
            }
        }
    }

    Enemy* MakeEnemy(char const* name, _Vector2<float> const& position)
    {
        EntitySpawnInfo info;
        info.m_position = position;
        return static_cast<Enemy*>(m_manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(name)));
    }

    Projectile::Builder* m_projectiles = nullptr;
    Enemy::Builder* m_enemies = nullptr;
    Explosion::Builder* m_explosions = nullptr;
    StateMachine m_states;
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    Inventory m_inventory;
    std::unique_ptr<GameSession> m_session;
    std::vector<ScriptedTouch> m_script;
    /// Placed by no camera: a finger's position is its world position.
    TouchTable m_touches;
    std::vector<ScreenFlashType> m_flashes;
    std::vector<Scoring::ResultType> m_results;
    /// Every notice the session posted, oldest first.
    std::vector<SessionNotice::Kind> m_notices;
    int m_saves = 0;
    int m_frame = 0;
    float m_frameTime = 1.0f / 30.0f;
};

} // namespace SessionTestSupport
