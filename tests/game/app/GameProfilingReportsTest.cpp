// The profiling reports over the started game, as a developer shows and closes them (F3): the
// texts each report drew itself into go when the reports screen goes, so showing and closing them
// again and again costs the game nothing.
#include "GameStartSupport.h"

#include "application/ProfilingReportingScreen.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace GameProfilingReportsTestLocal
{
/// The reports have been built and drawn into by then.
const int kShownFrames = 10;
/// The closed screen's removal, deferred to a frame's end, is done by then.
const int kClosedFrames = 4;

using WeakComponent = Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component>;

/// Every text under the component, at any depth.
void CollectTexts(Vantle::GameCore::GameCoreEntity* entity, std::vector<WeakComponent>& texts)
{
    for (Vantle::GameCore::GameCoreEntity* child = entity->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
    {
        Vantle::Component* component = dynamic_cast<Vantle::Component*>(child);
        if (dynamic_cast<Vantle::ComponentText*>(component) != nullptr)
        {
            texts.emplace_back(component);
        }
        CollectTexts(child, texts);
    }
}

class GameProfilingReportsTest : public GameStartSupport::StartedGameTest
{
};

TEST_F(GameProfilingReportsTest, ClosingTheReportsDestroysEveryTextTheyShowed)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::AsciiString const name(Vantle::UserInterfaceManager::kProfilingReportsScreenName);
    // Shown as the shell's F3 shows them.
    Vantle::Profiling::Internal::ProfilingReportingScreen::ListenForItsScreen();
    ui->DisplayInternalScreen(name);
    GameStartSupport::RunEngineFrames(m_game, kShownFrames);
    Vantle::ComponentScreen* screen = ui->GetLoadedScreen(name);
    ASSERT_NE(nullptr, screen);
    std::vector<WeakComponent> texts;
    CollectTexts(screen, texts);
    // A title and a report's own text for each page at least.
    ASSERT_GE(texts.size(), 2u);

    ui->RemoveProfilingReportsScreen();
    GameStartSupport::RunEngineFrames(m_game, kClosedFrames);
    EXPECT_EQ(nullptr, ui->GetLoadedScreen(name));
    size_t alive = 0;
    for (WeakComponent const& text : texts)
    {
        alive += text.Get() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(0u, alive) << "of " << texts.size() << " texts";
}
} // namespace GameProfilingReportsTestLocal
} // namespace
