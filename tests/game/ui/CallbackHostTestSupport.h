#pragma once

#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldTestSupport.h"
#include "game/base/StateMachine.h"
#include "properties/GamePropertyManager.h"
#include "ui/callbacks/UICallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CallbackHostTestSupport
{
/// The game as the callbacks see it: a state machine, a campaign of four capitals and a save.
class CallbackHost : public IGameHost
{
public:
    StateMachine* GetStateMachine() override { return &m_machine; }
    WorldManager* GetWorldManager() const override { return m_world; }
    bool SaveGame() override
    {
        ++m_saves;
        return true;
    }
    void ResetToMainMenu() override { ++m_resets; }

    StateMachine m_machine;
    WorldManager* m_world = nullptr;
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    int m_saves = 0;
    int m_resets = 0;
};

/// A campaign of two capitals under a host the callbacks are bound to.
class CallbackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_world = std::make_unique<WorldManager>();
        ASSERT_TRUE(m_world->InitWithWorld(WorldTestSupport::ParseWorld(WorldTestSupport::SmallWorld())));
        m_host.m_world = m_world.get();
    }

    void TearDown() override
    {
        m_world.reset();
        GamePropertyManager::Destroy();
    }

    static std::vector<Vantle::UICallback::Parameter> Params(std::vector<char const*> const& texts)
    {
        std::vector<Vantle::UICallback::Parameter> parameters;
        for (char const* text : texts)
        {
            parameters.push_back(Vantle::UICallback::Parameter(Vantle::AsciiString(text)));
        }
        return parameters;
    }

    CallbackHost m_host;
    std::unique_ptr<WorldManager> m_world;
};
} // namespace CallbackHostTestSupport
