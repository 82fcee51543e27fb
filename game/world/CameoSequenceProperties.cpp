/*
 * Plays a cameo dialogue as a state machine driven by repeated Update calls. ShowCameo resets the
 * playback state and starts the box sliding in; after that each state waits for its box animation
 * or the voice-over to end before moving on. A line goes through line-in, shown and line-out, but
 * consecutive lines of one speaker stay in the shown state and just swap text and voice. When no
 * line is left the box slides out and is hidden. Until ShowCameo has been called, Update does
 * nothing.
 */
#include "CameoSequenceProperties.h"

#include "WorldPropertyDeclare.h"

#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "core/base/MissingNames.h"
#include "core/math/Random.h"
#include "game/base/GamePropertyDeclare.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>
#include <vector>

VANTLE_PROPERTY_CLASS_REGISTER(CameoEvent, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(CameoVoiceDefinition, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(CameoDefinition, GamePropertyTemplate)
VANTLE_PROPERTY_CLASS_REGISTER(CameoSequenceProperties, GamePropertyTemplate)

namespace
{
namespace CameoLocal
{
const char* const kDefaultCameoName = "previous";
const char* const kDefaultLine = "String";
const char* const kDefaultVoice = "default";
const char* const kDefaultComponentName = "general";
const char* const kDefaultComponentAnimation = "default";
const char* const kPictureBox = "pictureBox";
// These four are played on the box, and Update waits for them to end. The text's own "in" below is
// played on the text component and nothing waits for it.
const char* const kCameoIn = "cameoIn";
const char* const kCameoOut = "cameoOut";
const char* const kLineIn = "lineIn";
const char* const kLineOut = "lineOut";
const char* const kTextIn = "in";

/// The comma-separated names of a voice-over list; an empty piece names no cue but still counts.
std::vector<std::string> SplitNames(Vantle::AsciiString const& list)
{
    std::vector<std::string> names;
    std::string const text(list._GetPtr());
    size_t start = 0;
    // "a,,b" gives "a", "" and "b": the commas at 1 and 2 move start to 2 and then 3, and the rest
    // is taken when no comma is found. At least one name always comes back, so the caller may
    // index the first without a check. Blanks around a comma are kept.
    for (;;)
    {
        size_t const comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
            return names;
        }
        start = comma + 1;
    }
}
} // namespace CameoLocal
} // namespace

// Shared by every sequence, so one call to SetStringTable serves them all.
Vantle::StringTable* CameoSequenceProperties::s_stringTable = nullptr;

CameoEvent::CameoEvent()
    : m_cameoName(CameoLocal::kDefaultCameoName),
      m_line(CameoLocal::kDefaultLine),
      m_voice(CameoLocal::kDefaultVoice)
{
}

void CameoEvent::SetupProperty()
{
    using namespace CameoLocal;
    DeclareLinkedProperty(this, m_cameoName, "cameoName", Vantle::AsciiString(kDefaultCameoName));
    DeclareLinkedProperty(this, m_line, "line", Vantle::AsciiString(kDefaultLine));
    DeclareLinkedProperty(this, m_voice, "voice", Vantle::AsciiString(kDefaultVoice));
    DeclareLinkedProperty(this, m_voiceOver, "voiceOver", Vantle::AsciiString());
}

CameoVoiceDefinition::CameoVoiceDefinition() : m_cameoComponentAnimation(CameoLocal::kDefaultComponentAnimation) {}

void CameoVoiceDefinition::SetupProperty()
{
    DeclareLinkedProperty(this, m_cameoComponentAnimation, "cameoComponentAnimation",
                          Vantle::AsciiString(CameoLocal::kDefaultComponentAnimation));
}

CameoDefinition::CameoDefinition() : m_cameoComponentName(CameoLocal::kDefaultComponentName) {}

void CameoDefinition::SetupProperty()
{
    SetCreateChildrenOfType(Vantle::AsciiString("CameoVoiceDefinition"));
    DeclareLinkedProperty(this, m_cameoComponentName, "cameoComponentName",
                          Vantle::AsciiString(CameoLocal::kDefaultComponentName));
}

CameoSequenceProperties::CameoSequenceProperties()
    : m_state(STATE_NONE), m_eventIndex(-1), m_currentEvent(nullptr), m_voice(nullptr), m_cameo(nullptr), m_text(nullptr)
{
}

void CameoSequenceProperties::SetupProperty()
{
    SetCreateChildrenOfType(Vantle::AsciiString("CameoEvent"));
}

void CameoSequenceProperties::ShowCameo(Vantle::Component* cameo, Vantle::ComponentText* text,
                                        GamePropertyContainer* definitions)
{
    m_state = STATE_NONE;
    m_voice = nullptr;
    m_cameo = cameo;
    m_definitions = _GamePropertyPtr<GamePropertyContainer>(definitions);
    m_text = text;
    // One before the first line, so that the first NextEvent lands on child 0.
    m_eventIndex = -1;
    m_currentEvent = nullptr;
    if (m_text != nullptr)
    {
        m_text->SetIsEnabled(false);
    }
    // The one check of the box: the states that use m_cameo are entered only past this point,
    // which is why Update and its helpers use the pointer without testing it.
    if (m_cameo == nullptr || ChildAtOfClass<CameoEvent>(this, 0) == nullptr)
    {
        m_state = STATE_FINISHED;
        return;
    }
    m_cameo->SetIsEnabled(true);
    // There is no current event yet, so this just switches all pictures off. The box slides in
    // without a portrait, and the first speaker appears once cameoIn has ended.
    SetUpCameoPic();
    ToCameoIn();
}

void CameoSequenceProperties::Update(float)
{
    using namespace CameoLocal;
    // One case runs per call, so a state lasts at least until the next update even when nothing is
    // playing. A single line therefore needs five calls at the least: to line-in, shown, line-out,
    // cameo-out and finished.
    switch (m_state)
    {
    case STATE_CAMEO_IN:
        if (!IsPlaying(kCameoIn))
        {
            // The event must advance before the picture is set up, because SetUpCameoPic reads the
            // current event.
            NextEvent();
            SetUpCameoPic();
            ToLineIn();
        }
        break;
    case STATE_LINE_IN:
        if (!IsPlaying(kLineIn))
        {
            SetUpCameoLine();
            m_state = STATE_LINE_SHOWN;
        }
        break;
    case STATE_LINE_SHOWN:
    {
        // The voice-over sets how long a line stays up; a line without one is left at the next
        // update.
        if (m_voice != nullptr && !m_voice->IsCompleted())
        {
            break;
        }
        m_voice = nullptr;
        bool newSpeaker = false;
        // The end of the dialogue and a change of speaker both leave through line-out.
        // HasNextString only looks ahead, so asking again after that animation still finds the
        // same next line.
        if (!HasNextString(newSpeaker) || newSpeaker)
        {
            ToLineOut();
            break;
        }
        // The same speaker goes on: the text is replaced without line animations.
        NextEvent();
        SetUpCameoLine();
        m_state = STATE_LINE_SHOWN;
        break;
    }
    case STATE_LINE_OUT:
        if (!IsPlaying(kLineOut))
        {
            bool newSpeaker = false;
            if (HasNextString(newSpeaker))
            {
                NextEvent();
                SetUpCameoPic();
                ToLineIn();
            }
            else
            {
                ToCameoOut();
            }
        }
        break;
    case STATE_CAMEO_OUT:
        if (!IsPlaying(kCameoOut))
        {
            m_state = STATE_FINISHED;
            m_cameo->SetIsEnabled(false);
        }
        break;
    case STATE_NONE:
    case STATE_FINISHED:
        break;
    }
}

bool CameoSequenceProperties::HasNextString(bool& newSpeaker)
{
    // With speakers A, A, B: at index 0 the next is the same speaker, at index 1 a new one, and at
    // index 2 the answer is false with the flag cleared. Before the first event, whatever follows
    // counts as new.
    newSpeaker = false;
    CameoEvent* next = ChildAtOfClass<CameoEvent>(this, m_eventIndex + 1);
    if (next == nullptr)
    {
        return false;
    }
    if (m_currentEvent == nullptr || !(m_currentEvent->m_cameoName == next->m_cameoName))
    {
        newSpeaker = true;
    }
    else
    {
        // Two unnamed speakers in a row are not known to be the same one.
        newSpeaker = next->m_cameoName.IsEmpty();
    }
    return true;
}

void CameoSequenceProperties::NextEvent()
{
    // Index and pointer move together; HasNextString relies on the index to look one further.
    ++m_eventIndex;
    m_currentEvent = ChildAtOfClass<CameoEvent>(this, m_eventIndex);
}

void CameoSequenceProperties::SetUpCameoPic()
{
    Vantle::Component* pictures = m_cameo->GetComponent(Vantle::AsciiString(CameoLocal::kPictureBox));
    if (pictures == nullptr)
    {
        return;
    }
    // Everything goes off first, so the previous speaker's picture cannot stay beside the new one.
    // If the speaker or the picture is not found, the box shows no portrait and the dialogue goes
    // on.
    for (Vantle::Component* child = pictures->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        child->SetIsEnabled(false);
    }
    if (m_currentEvent == nullptr)
    {
        return;
    }
    CameoDefinition* speaker = FindChildOfClass<CameoDefinition>(m_definitions.Get(), m_currentEvent->m_cameoName);
    if (speaker == nullptr)
    {
        return;
    }
    Vantle::Component* picture = pictures->FindChildComponent(speaker->m_cameoComponentName);
    if (picture != nullptr)
    {
        picture->SetIsEnabled(true);
    }
}

void CameoSequenceProperties::SetUpCameoLine()
{
    m_voice = nullptr;
    if (m_currentEvent == nullptr)
    {
        return;
    }
    // Voice and text are independent: the cue is started before the text is considered, so a line
    // without text is still spoken. A single name draws nothing from the generator.
    if (!m_currentEvent->m_voiceOver.IsEmpty())
    {
        std::vector<std::string> const names = CameoLocal::SplitNames(m_currentEvent->m_voiceOver);
        // The game's seeded generator: a seeded run picks the same voices again.
        size_t const pick = names.size() >= 2 ? Math::g_random.NextBelow(static_cast<u32>(names.size())) : 0;
        SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
        // An empty name is a silent outcome: "a,,b" has three picks, and the middle one plays
        // nothing.
        if (sounds != nullptr && !names[pick].empty())
        {
            m_voice = sounds->PlayCue(Vantle::AsciiString(names[pick].c_str()));
        }
    }
    if (m_currentEvent->m_line.IsEmpty() || m_text == nullptr)
    {
        return;
    }
    Vantle::AsciiString shown = m_currentEvent->m_line;
    Vantle::StringTableData::StringEntry const* value = nullptr;
    // Without a table the value stays null, so the key is shown and reported just as for a key
    // that is not found.
    if (s_stringTable != nullptr)
    {
        Vantle::TranslatedString translated(s_stringTable, m_currentEvent->m_line._GetPtr());
        value = translated.GetValue();
    }
    if (value != nullptr && value->m_text != nullptr)
    {
        shown = Vantle::AsciiString(value->m_text);
    }
    else
    {
        // The key itself is shown: a player reads it, so the miss is reported.
        Vantle::MissingNames::Report(Vantle::MissingNames::kString, m_currentEvent->m_line._GetPtr(), Vantle::MissingNames::Where());
    }
    // ShowCameo switched the text off; it comes on here, with the first line that has text.
    m_text->SetIsEnabled(true);
    m_text->SetDataNameValue(shown);
    m_text->PlayAnimation(Vantle::AsciiString(CameoLocal::kTextIn), true);
}

void CameoSequenceProperties::ToCameoIn()
{
    m_state = STATE_CAMEO_IN;
    m_cameo->SetIsEnabled(true);
    PlayOnCameo(CameoLocal::kCameoIn);
}

void CameoSequenceProperties::ToLineIn()
{
    m_state = STATE_LINE_IN;
    PlayOnCameo(CameoLocal::kLineIn);
}

void CameoSequenceProperties::ToLineOut()
{
    PlayOnCameo(CameoLocal::kLineOut);
    m_state = STATE_LINE_OUT;
}

void CameoSequenceProperties::ToCameoOut()
{
    m_state = STATE_CAMEO_OUT;
    PlayOnCameo(CameoLocal::kCameoOut);
}

bool CameoSequenceProperties::IsPlaying(char const* animation) const
{
    // Must be asked for the same name the matching To method started, or the state would wait on
    // the wrong animation.
    return m_cameo->IsAnimationPlaying(Vantle::AsciiString(animation), true);
}

void CameoSequenceProperties::PlayOnCameo(char const* animation)
{
    // Whatever the box still plays is stopped first, so that the previous step's animation does
    // not run on into the new one.
    m_cameo->StopAllAnimations(true);
    m_cameo->PlayAnimation(Vantle::AsciiString(animation), true);
}
