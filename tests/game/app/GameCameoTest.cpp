// The dialogue boxes of a fight: the scientist and the general speak in turn, each with the
// picture of the speaker, in the player's language.
#include "GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace GameCameoTestLocal
{
/// The robot has walked into the city and its first scenario has begun by then.
const int kMostFramesToTheFirstLine = 1200;
/// The first speaker's line has been read and the box has turned to the next speaker by then.
const int kMostFramesToTheNextSpeaker = 400;

class GameCameoTest : public GameStartSupport::StartedGameTest
{
protected:
    Vantle::Component* Find(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_game.GetCurrentGameState()->GetScreen(),
                                                                           Vantle::AsciiString(path));
    }

    /// The ticker's line, once it is shown; empty while it is not.
    std::string Line()
    {
        Vantle::ComponentText* text = dynamic_cast<Vantle::ComponentText*>(Find("@tickerText"));
        return text != nullptr && text->IsEnabled() ? text->GetDisplayedString() : std::string();
    }

    /// Runs frames until the ticker shows a line other than `other`, at most `most`.
    std::string RunToLineOtherThan(std::string const& other, int most)
    {
        for (int frame = 0; frame < most; ++frame)
        {
            std::string const line = Line();
            if (!line.empty() && line != other)
            {
                return line;
            }
            // Engine frames: the UI's animations, which pace the dialogue, advance only in those.
            GameStartSupport::RunEngineFrames(m_game, 1);
        }
        return std::string();
    }

    /// The dialogue box that is up: the HUD's own, or the one in the mission's alert bar.
    Vantle::Component* Box()
    {
        for (char const* path : {"gameHUD.cameo", "gameHUD.missionBar.cameo"})
        {
            Vantle::Component* box = Find(path);
            if (box != nullptr && box->IsEnabled())
            {
                return box;
            }
        }
        return nullptr;
    }

    bool PictureShown(char const* speaker)
    {
        Vantle::Component* box = Box();
        Vantle::Component* picture =
            box != nullptr ? box->GetComponent(Vantle::AsciiString((std::string("pictureBox.") + speaker).c_str())) : nullptr;
        return picture != nullptr && picture->IsEnabled();
    }
};

TEST_F(GameCameoTest, TheFirstScenarioOpensWithTheScientistThenTheGeneralAnswers)
{
    Vantle::MissingNames::Clear();
    Attack();
    std::string const first = RunToLineOtherThan(std::string(), kMostFramesToTheFirstLine);
    EXPECT_EQ("Touchdown! The robot is in the city. Smash everything in reach.", first);
    EXPECT_NE(nullptr, Box());
    EXPECT_TRUE(PictureShown("scientist"));
    EXPECT_FALSE(PictureShown("general"));

    std::string const answer = RunToLineOtherThan(first, kMostFramesToTheNextSpeaker);
    EXPECT_EQ("A metal snake at our gates? Open fire!", answer);
    EXPECT_TRUE(PictureShown("general"));
    EXPECT_FALSE(PictureShown("scientist"));
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}
// A story visit (the campaign's first city here) is briefed in space, before the flight down.
TEST_F(GameCameoTest, AStoryVisitInSpaceIsBriefedByTheContinentsDialogue)
{
    Vantle::MissingNames::Clear();
    Press("@toGame");
    GameStartSupport::RunEngineFrames(m_game, 3);
    ASSERT_TRUE(IsIn("Intro"));
    std::string const first = RunToLineOtherThan(std::string(), kMostFramesToTheNextSpeaker);
    EXPECT_EQ("The robot is built. First stop: the Iron Steppes.", first);
    EXPECT_NE(nullptr, Box());
    EXPECT_TRUE(PictureShown("scientist"));
    std::string const answer = RunToLineOtherThan(first, kMostFramesToTheNextSpeaker);
    EXPECT_EQ("Frostgate has walls of ice. Come and break them, if you can.", answer);
    EXPECT_TRUE(PictureShown("general"));
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing[0].Describe());
}
} // namespace GameCameoTestLocal
} // namespace
