/*
 * Pins down how a GameViewport behaves from outside: it hands back its name, type and three
 * numbers as constructed, accepts a mode without storing it, consumes no input and has neither
 * camera nor batch layers.
 */
#include "core/base/SmartPtr.h"
#include "definitions/InputEventParameters.h"
#include "scene/GameViewport.h"

#include <gtest/gtest.h>

using namespace Vantle;

TEST(GameViewportTest, KeepsWhatItWasCreatedWithAndAnswersInertly)
{
    SmartPtr<GameViewport> viewport(new GameViewport("main", EditorViewportType::Game, 1280, 720, 7));
    EXPECT_STREQ("main", viewport->GetName()._GetPtr());
    EXPECT_EQ(EditorViewportType::Game, viewport->GetViewportType());
    EXPECT_EQ(1280u, viewport->GetFirstValue());
    EXPECT_EQ(720u, viewport->GetSecondValue());
    EXPECT_EQ(7u, viewport->GetThirdValue());

    // The mode is accepted but not kept.
    EXPECT_TRUE(viewport->SetEntityIconsVisibilityMode(GameCore::EntityIconsVisibilityMode::Hidden));
    EXPECT_EQ(GameCore::EntityIconsVisibilityMode::All, viewport->GetEntityIconsVisibilityMode());

    // No event is consumed, whatever it carries.
    QuoinUI::Input::InputEventParameters event;
    EXPECT_FALSE(viewport->HandleInputEditor(event));
    event.m_mousePressed = event.m_keyPressed = event.m_pointerPressed = true;
    EXPECT_FALSE(viewport->HandleInputEditor(event));

    EXPECT_EQ(nullptr, viewport->GetVertBatchLayerWorldspace());
    EXPECT_EQ(nullptr, viewport->GetVertBatchLayerScreenspace());
    EXPECT_EQ(nullptr, viewport->GetCamera());
    // These three calls give nothing to check; the test passes as long as they run through with a
    // null camera and null batch layers.
    viewport->SetCamera(nullptr);
    viewport->UpdateDebugHud(1.0f / 60.0f);
    viewport->DrawDebugHud();
}

TEST(GameViewportTest, ANullNameIsEmpty)
{
    // A null name must give an empty string, not a crash, and zero is accepted for all three
    // numbers.
    SmartPtr<GameViewport> viewport(new GameViewport(nullptr, EditorViewportType::Game, 0, 0, 0));
    EXPECT_TRUE(viewport->GetName().IsEmpty());
}
