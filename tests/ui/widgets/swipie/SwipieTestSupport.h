#pragma once

#include "definitions/InputEventParameters.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UITestSupport.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <string>

namespace SwipieTestSupport
{

using VisualTestSupport::GetProperty;
using VisualTestSupport::SetProperty;

/// A swipe view on the visual test screen (320 x 240), with the UI manager standing by for the
/// focus and the primary finger. Frames run as the UI manager runs them.
class SwipieFixture : public UITestSupport::UIFixture, public VisualTestSupport::VisualScene
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        CreateScene();
        Manager().RequestComponentFocus(nullptr);
        Finger(false);
    }

    void TearDown() override
    {
        Finger(false);
        Manager().RequestComponentFocus(nullptr);
        DestroyScene();
        UIFixture::TearDown();
    }

    /// A view of the size at the top-left of the screen, `pages` pages of the page size cloned
    /// from its template, loaded and run for one frame.
    template <typename T = Vantle::ComponentSwipie>
    T* MakeView(int pages, float pageLength, float viewLength, char const* orientation = "horizontal",
                void (*configure)(Vantle::ComponentSwipie*) = nullptr)
    {
        bool const vertical = std::string(orientation) == "vertical";
        T* view = VisualTestSupport::MakePlaced<T>(m_screen, "swipie", 0.0f, 0.0f, vertical ? 100.0f : viewLength,
                                                   vertical ? viewLength : 100.0f);
        view->PostCreate();
        view->SetIsInputEnabled(true);
        SetProperty(view, "orientation", Vantle::AsciiString(orientation));
        Vantle::Component* pageTemplate = static_cast<Vantle::Component*>(view->GetChild("SwipiePageTemplate"));
        SetProperty(pageTemplate, "width", vertical ? 100.0f : pageLength);
        SetProperty(pageTemplate, "height", vertical ? pageLength : 100.0f);
        SetProperty(view, "numPages", pages);
        if (configure != nullptr)
            configure(view);
        // The screen finished loading with an earlier view; each view finishes its own.
        view->FinishLoading(true);
        RunFrame();
        return view;
    }

    /// Presses or lifts the UI manager's primary finger, somewhere no component lies.
    static void Finger(bool down)
    {
        Vantle::QuoinUI::Input::InputEventParameters parameters;
        parameters.m_pointer = true;
        parameters.m_activeTouch = true;
        parameters.m_pointerId = kFingerId;
        parameters.m_position = _Vector2<float>(-5000.0f, -5000.0f);
        parameters.m_pressed = down;
        parameters.m_pointerPressed = down;
        parameters.m_released = !down;
        parameters.m_pointerReleased = !down;
        Manager().HandleInputInternal(parameters);
    }

    /// Runs frames until the view rests, at most the count; answers the frames run.
    int RunUntilIdle(Vantle::ComponentSwipie* view, int frames = 600)
    {
        int run = 0;
        while (run < frames && view->GetState() != Vantle::SwipieState::SWIPIESTATE_IDLE)
        {
            RunFrame();
            ++run;
        }
        return run;
    }

    static constexpr u32 kFingerId = 41;
};

} // namespace SwipieTestSupport
