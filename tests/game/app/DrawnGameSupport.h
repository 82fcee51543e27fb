#pragma once

#include "game/app/GameStartSupport.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/math/Random.h"
#include "core/threads/AbstractGenericThread.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace DrawnGameSupport
{
/// The workspace's size: the screens show it one to one.
const int kWidth = 1280;
const int kHeight = 720;
/// The file system the display reads its built-in programs from while it starts.
const unsigned int kDisplayFilesId = 0x5045;

typedef std::array<u8, 4> Pixel;

/// A game started on a headless GL context of the workspace's size, every frame updated and drawn
/// as the shell does, so a test reads back what a player sees. A returning player: the account
/// dashboard of a first start stays shut. One game a process: the display's built-in programs are
/// made once, on the first context.
class DrawnGameTest : public GameStartSupport::GameStartTest
{
protected:
    void SetUp() override
    {
        GameStartTest::SetUp();
        m_gl = std::make_unique<Vantle::HeadlessEGLContext>(kWidth, kHeight);
        if (!m_gl->IsValid())
        {
            GTEST_SKIP() << "no headless GL: " << m_gl->GetError();
        }
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->SetRenderResolution(kWidth, kHeight);
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(bundle, kDisplayFilesId, 0);
        m_display->Init(nullptr, nullptr, false);
        FileManager::GetInstance()->RemoveSystem(bundle);
        m_display->SetWindowSize(0, kHeight, 0, kWidth);

        std::filesystem::create_directories(m_folder / "documents");
        std::ofstream(std::filesystem::path(m_folder / "documents") / "VantleUserDeviceSettings.json")
            << R"({"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}})";
        Vantle::VantleGame::FixRandomSeed(GameStartSupport::kStartedGameSeed);
        ASSERT_TRUE(Start(m_game) > 0 && m_game.IsLoaded());
        m_game.UpdateScreenRes();
        Frames(2);
    }

    void TearDown() override
    {
        if (m_game.IsLoaded())
        {
            m_game.End();
        }
        GameStartTest::TearDown();
        m_display.reset();
        m_gl.reset();
    }

    /// Engine frames, each updated and drawn as the shell does.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GameStartSupport::RunEngineFrames(m_game, 1);
            Draw();
        }
    }

    void Draw()
    {
        m_display->BeginFrame();
        m_game.Draw(GameStartSupport::kFrameTime);
        m_display->EndFrame();
        m_display->SwapBuffers();
    }

    bool IsIn(char const* state) { return m_game.GetCurrentGameState()->GetName() == Vantle::AsciiString(state); }

    /// Presses the button of that id on the running state's screen.
    void Press(char const* id)
    {
        Vantle::Component* button = Vantle::UserInterfaceManager::GetInstance()->FindComponent(
            m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString(id));
        ASSERT_NE(nullptr, button) << id;
        bool handled = false;
        static_cast<Vantle::ComponentButton*>(button)->GetOnButtonPressedEvent().Invoke(handled);
    }

    /// ATTACK, then CONTINUE in space once the tutorial's cores are on the chain (a new player's
    /// first visit): the game flies into the city.
    void Attack()
    {
        Press("@toGame");
        Frames(3);
        ASSERT_TRUE(IsIn("Intro"));
        GameStartSupport::AttachFloatingSegments(m_game);
        Press("@continueButton");
        for (int frame = 0; frame < GameStartSupport::kMostSpaceFrames && IsIn("Intro"); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(IsIn("game"));
    }

    /// The screen's pixels in the workspace box, row by row from the top.
    std::vector<Pixel> PixelsOnScreen(int left, int top, int right, int bottom)
    {
        int const width = right - left;
        int const height = bottom - top;
        std::vector<u8> bytes(static_cast<size_t>(width) * height * 4);
        // GL counts rows from the bottom.
        glReadPixels(left, kHeight - bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Pixel> pixels;
        pixels.reserve(static_cast<size_t>(width) * height);
        for (int row = height - 1; row >= 0; --row)
        {
            for (int column = 0; column < width; ++column)
            {
                size_t const at = (static_cast<size_t>(row) * width + column) * 4;
                pixels.push_back(Pixel{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]});
            }
        }
        return pixels;
    }

    std::unique_ptr<Vantle::HeadlessEGLContext> m_gl;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    Prototype m_game;
};
} // namespace DrawnGameSupport
