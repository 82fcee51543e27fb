// Cameo dialogues: the order of box and line animations, speaker changes, pictures and texts.
#include "game/world/CameoSequenceProperties.h"

#include "ui/UITestSupport.h"

#include "core/math/Random.h"
#include "properties/GamePropertyManager.h"
#include "ui/animation/UIAnimation.h"
#include "ui/widgets/text/ComponentText.h"

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// One frame of 0.05 s is 50 ms, half of this length, so a state that lasts one animation spans
// about two frames and Play, which samples once a frame, gets to see it.
const u32 kAnimationMillis = 100;
const float kFrame = 0.05f;

// Builds the component tree a dialogue needs: a box with its four animations, a picture for two
// speakers and a text. Tests make a dialogue with Lines, then run it through Play or step it with
// Frame and Update.
class CameoSequenceTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        GamePropertyManager::Init(false, "base");
        m_definitions = GamePropertyContainer::NewContainer(AsciiString("CameoDefinitions"));
        // Has to come before the parse, which creates the children from the CameoDefinition
        // elements.
        m_definitions->SetCreateChildrenOfType(AsciiString("CameoDefinition"));
        // Ties a speaker's name to the name of a picture component, so "general" leads to
        // generalPic. The pictures made below must carry these same names.
        Parse(m_definitions.Get(), R"(<container id="CameoDefinitions">
  <CameoDefinition id="general"><string id="cameoComponentName" value="generalPic"/></CameoDefinition>
  <CameoDefinition id="pilot"><string id="cameoComponentName" value="pilotPic"/></CameoDefinition>
</container>)");
        m_box = Make("cameo");
        for (char const* name : {"cameoIn", "cameoOut", "lineIn", "lineOut"})
        {
            AddAnimation(m_box, name);
        }
        // The pictures hang one level below the box, inside pictureBox, so they are not its direct
        // children.
        Component* pictures = Make("pictureBox", m_box);
        m_generalPic = Make("generalPic", pictures);
        m_pilotPic = Make("pilotPic", pictures);
        m_text = MakeUnder<ComponentText>(m_box, "tickerText");
        AddAnimation(m_text, "in");
    }

    void TearDown() override
    {
        // Both handles are emptied before the property manager is destroyed; as members they would
        // otherwise hold their properties until after it is gone.
        m_sequence = _GamePropertyPtr<CameoSequenceProperties>();
        m_definitions = _GamePropertyPtr<GamePropertyContainer>();
        GamePropertyManager::Destroy();
        UIFixture::TearDown();
    }

    // Fills a property from XML text, for the definitions and the dialogues alike. The text needs
    // a root element, because that element is passed on without a check.
    static void Parse(GamePropertyContainer* property, char const* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        property->Parse(document.RootElement());
        property->SetupDefaults();
    }

    /// The dialogue of the lines, each a speaker and a line key.
    void Lines(std::vector<std::pair<char const*, char const*>> const& lines)
    {
        // The line key doubles as the event's id, so {"general", "a1"} becomes an event a1 with
        // cameoName general and line a1. Names and keys go in unescaped and must hold no quotes or
        // other XML special characters. An empty list leaves a root without events.
        std::string xml = "<CameoSequenceProperties id=\"dialogue\">";
        for (auto const& line : lines)
        {
            xml += std::string("<CameoEvent id=\"") + line.second + "\"><string id=\"cameoName\" value=\"" + line.first +
                   "\"/><string id=\"line\" value=\"" + line.second + "\"/></CameoEvent>";
        }
        xml += "</CameoSequenceProperties>";
        m_sequence = _GamePropertyPtr<CameoSequenceProperties>(new CameoSequenceProperties());
        Parse(m_sequence.Get(), xml.c_str());
    }

    // Gives the component an animation of that name which takes alpha from 0 to 1 in 100 ms. The
    // alpha property is created first if missing, so that the track has something to drive.
    static void AddAnimation(Component* component, char const* name)
    {
        UIPropertyMapEntry<float>* alpha = nullptr;
        component->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
        UIAnimation* animation = component->AddAnimation(UIAnimation::Name(name), 0, AsciiString());
        UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(AsciiString("alpha"));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(0, 0.0f));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(kAnimationMillis, 1.0f));
        // The keys went straight into the track's data, so the animation itself is told of the
        // last key's time here.
        animation->GetData()->KeyframeAdded(kAnimationMillis);
    }

    // Advances a component and then, by recursion, its whole subtree, so one call on the box also
    // moves the text's animation.
    static void Frame(Component* component, float seconds)
    {
        component->UpdateCachedFields();
        component->UpdateAnimations(seconds);
        for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            Frame(child, seconds);
        }
    }

    /// What the dialogue shows frame by frame until it ends: each state it enters, with the
    /// line on show while a line is shown.
    std::vector<std::string> Play()
    {
        m_sequence->ShowCameo(m_box, m_text, m_definitions.Get());
        std::vector<std::string> seen;
        int last = -1;
        std::string lastLine;
        // Caps the run at 400 frames, 20 s of dialogue: a sequence that never finishes then fails
        // the comparison instead of hanging. The finish is tested before a frame runs, so the
        // frame that reaches it still adds "finished" to the list.
        for (int frame = 0; frame < 400 && !m_sequence->IsFinished(); ++frame)
        {
            // Animations advance before the sequence, so its update sees where they stand in this
            // same frame.
            Frame(m_box, kFrame);
            m_sequence->Update(kFrame);
            CameoEvent* event = m_sequence->GetCurrentEvent();
            std::string const line = event != nullptr ? event->m_line._GetPtr() : "";
            // The state alone is not enough: from a1 to a2 it stays STATE_LINE_SHOWN and just the
            // line changes, which still has to give a new "show a2".
            if (m_sequence->GetState() != last || line != lastLine)
            {
                last = m_sequence->GetState();
                lastLine = line;
                seen.push_back(StateName(m_sequence->GetState(), line));
                if (m_sequence->GetState() == CameoSequenceProperties::STATE_LINE_IN)
                {
                    // Sampled on entering a slide-in, so lines that follow directly add nothing:
                    // general, general, general, pilot gives two entries.
                    m_pictures.emplace_back(m_generalPic->IsEnabled(), m_pilotPic->IsEnabled());
                }
            }
        }
        return seen;
    }

    static std::string StateName(int state, std::string const& line)
    {
        switch (state)
        {
        case CameoSequenceProperties::STATE_FINISHED: return "finished";
        case CameoSequenceProperties::STATE_CAMEO_IN: return "cameoIn";
        case CameoSequenceProperties::STATE_CAMEO_OUT: return "cameoOut";
        case CameoSequenceProperties::STATE_LINE_IN: return "lineIn";
        case CameoSequenceProperties::STATE_LINE_OUT: return "lineOut";
        case CameoSequenceProperties::STATE_LINE_SHOWN: return "show " + line;
        default: return "none";
        }
    }

    _GamePropertyPtr<CameoSequenceProperties> m_sequence;
    _GamePropertyPtr<GamePropertyContainer> m_definitions;
    Component* m_box = nullptr;
    Component* m_generalPic = nullptr;
    Component* m_pilotPic = nullptr;
    ComponentText* m_text = nullptr;
    /// The general's and the pilot's pictures as each line slides in.
    std::vector<std::pair<bool, bool>> m_pictures;
};

// Lines a1 to a3 share a speaker and swap in place, while b1 brings lineOut and lineIn. The box
// itself slides in and out once for the whole dialogue.
TEST_F(CameoSequenceTest, OneSpeakersLinesFollowDirectlyAndANewSpeakerSlidesTheLineOutAndIn)
{
    Lines({{"general", "a1"}, {"general", "a2"}, {"general", "a3"}, {"pilot", "b1"}});

    std::vector<std::string> const expected = {"cameoIn", "lineIn", "show a1", "show a2", "show a3", "lineOut", "lineIn",
                                               "show b1", "lineOut", "cameoOut", "finished"};
    EXPECT_EQ(Play(), expected);
    ASSERT_EQ(m_pictures.size(), 2u);
    EXPECT_EQ(m_pictures[0], std::make_pair(true, false));
    EXPECT_EQ(m_pictures[1], std::make_pair(false, true));
    EXPECT_FALSE(m_box->IsEnabled());
}

// Two equal names would swap lines in place, as in the test above. Two empty ones do not match
// each other, so x2 gets its own lineOut and lineIn.
TEST_F(CameoSequenceTest, TwoUnnamedSpeakersInARowCountAsAChangeOfSpeaker)
{
    Lines({{"", "x1"}, {"", "x2"}});

    std::vector<std::string> const expected = {"cameoIn", "lineIn", "show x1", "lineOut", "lineIn", "show x2", "lineOut",
                                               "cameoOut", "finished"};
    EXPECT_EQ(Play(), expected);
    // No speaker of that name: every picture stays hidden.
    for (std::pair<bool, bool> const& shown : m_pictures)
    {
        EXPECT_EQ(shown, std::make_pair(false, false));
    }
}

TEST_F(CameoSequenceTest, AnEmptySequenceIsFinishedAtOnceAndNeverShowsTheBox)
{
    Lines({});
    // The box starts hidden so that the last check can tell whether ShowCameo enabled it. No frame
    // runs in between: the sequence must be finished when the call returns.
    m_box->SetIsEnabled(false);
    m_sequence->ShowCameo(m_box, m_text, m_definitions.Get());

    EXPECT_TRUE(m_sequence->IsFinished());
    EXPECT_FALSE(m_box->IsEnabled());
}

TEST_F(CameoSequenceTest, AMissingTranslationShowsTheKeyAndTheTextPlaysIn)
{
    Lines({{"general", "cameo_key"}});
    m_sequence->ShowCameo(m_box, m_text, m_definitions.Get());
    // Stops as soon as the line is on show, or at the finish if that state never comes. No frame
    // follows, so the text's "in" animation has just begun when it is checked.
    while (m_sequence->GetState() != CameoSequenceProperties::STATE_LINE_SHOWN && !m_sequence->IsFinished())
    {
        Frame(m_box, kFrame);
        m_sequence->Update(kFrame);
    }

    EXPECT_TRUE(m_text->IsEnabled());
    EXPECT_TRUE(m_text->IsAnimationPlaying(AsciiString("in"), true));
    EXPECT_EQ(m_text->GetString(), "cameo_key");
}

// A voice-over of several cues picks one with the game's seeded generator, one draw a line, so a
// seeded run speaks the same lines again; a single cue takes no draw.
TEST_F(CameoSequenceTest, AVoiceOverOfSeveralCuesDrawsOnceFromTheGamesSeededGenerator)
{
    struct Case
    {
        char const* m_voiceOver;
        int m_draws;
    };
    // The draws follow the commas: a lone cue or none costs 0, three cues cost 1, and a trailing
    // comma already makes a list of "cameoVoiceA," and so costs 1.
    Case const cases[] = {{"", 0}, {"cameoVoiceA", 0}, {"cameoVoiceA,cameoVoiceB,cameoVoiceC", 1}, {"cameoVoiceA,", 1}};
    for (Case const& test : cases)
    {
        m_sequence = _GamePropertyPtr<CameoSequenceProperties>(new CameoSequenceProperties());
        std::string const xml = std::string("<CameoSequenceProperties id=\"dialogue\"><CameoEvent id=\"v1\">"
                                            "<string id=\"cameoName\" value=\"general\"/><string id=\"line\" value=\"v1\"/>"
                                            "<string id=\"voiceOver\" value=\"") +
                                test.m_voiceOver + "\"/></CameoEvent></CameoSequenceProperties>";
        Parse(m_sequence.Get(), xml.c_str());
        // A second generator with the same seed is moved on by the expected number of draws.
        // Comparing the states at the end catches a draw too many as well as one too few.
        Math::Random expected(12345u);
        for (int draw = 0; draw < test.m_draws; ++draw)
        {
            expected.NextU32();
        }
        // Seeded right before the dialogue starts, so draws made during the setup don't count.
        Math::g_random.m_state = 12345u;
        m_sequence->ShowCameo(m_box, m_text, m_definitions.Get());
        while (m_sequence->GetState() != CameoSequenceProperties::STATE_LINE_SHOWN && !m_sequence->IsFinished())
        {
            Frame(m_box, kFrame);
            m_sequence->Update(kFrame);
        }
        EXPECT_EQ(expected.m_state, Math::g_random.m_state) << test.m_voiceOver;
    }
}

} // namespace
