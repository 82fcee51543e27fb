#pragma once

#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

class SoundCueInstance;

namespace Vantle
{
class Component;
class ComponentText;
class StringTable;
} // namespace Vantle

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CameoEvent, GamePropertyTemplate)
/// One line of a cameo dialogue: who speaks, the string-table key of the text and the voice-over.
class CameoEvent : public CameoEventIntermediate
{
public:
    CameoEvent();
    void SetupProperty() override;

    /// The speaker's `CameoDefinition`.
    Vantle::AsciiString m_cameoName;
    /// String-table key; empty for no text.
    Vantle::AsciiString m_line;
    /// Kept in the data only.
    Vantle::AsciiString m_voice;
    /// Sound-cue names separated by commas, one chosen at random; empty for none.
    Vantle::AsciiString m_voiceOver;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CameoVoiceDefinition, GamePropertyTemplate)
/// A voice of a speaker; kept in the data only.
class CameoVoiceDefinition : public CameoVoiceDefinitionIntermediate
{
public:
    CameoVoiceDefinition();
    void SetupProperty() override;

    Vantle::AsciiString m_cameoComponentAnimation;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CameoDefinition, GamePropertyTemplate)
/// A speaker: the child of the portrait box's "pictureBox" that shows them.
class CameoDefinition : public CameoDefinitionIntermediate
{
public:
    CameoDefinition();
    void SetupProperty() override;

    Vantle::AsciiString m_cameoComponentName;
};

VANTLE_PROPERTY_CLASS_INTERMEDIATE(CameoSequenceProperties, GamePropertyTemplate)
/// A talking-head dialogue: its `CameoEvent` children are played in order in a portrait box that
/// slides in, shows each speaker's picture and lines, and slides out. The playback state lives in
/// the object, so one sequence plays one cameo at a time.
class CameoSequenceProperties : public CameoSequencePropertiesIntermediate
{
public:
    enum State : int
    {
        STATE_NONE = 0,
        STATE_FINISHED = 1,
        STATE_CAMEO_IN = 2,
        STATE_CAMEO_OUT = 3,
        STATE_LINE_IN = 4,
        STATE_LINE_OUT = 5,
        STATE_LINE_SHOWN = 6,
    };

    CameoSequenceProperties();
    void SetupProperty() override;

    /// Starts the dialogue in `cameo` (the box), its lines in `text`; speakers are looked up in
    /// `definitions`. Without a box or without a first line it is finished at once.
    void ShowCameo(Vantle::Component* cameo, Vantle::ComponentText* text, GamePropertyContainer* definitions);
    /// The property tree's own update stays reachable beside the dialogue's.
    using CameoSequencePropertiesIntermediate::Update;
    /// Advances the dialogue as its animations and voice-over finish; the frame time is not used.
    void Update(float dt);
    bool IsFinished() const { return m_state == STATE_FINISHED; }
    /// Whether another line follows; `newSpeaker` tells whether it starts a new speaker.
    bool HasNextString(bool& newSpeaker);
    State GetState() const { return m_state; }
    CameoEvent* GetCurrentEvent() const { return m_currentEvent; }

    /// The string table the lines' keys are looked up in; null shows the keys. Not owned.
    static void SetStringTable(Vantle::StringTable* table) { s_stringTable = table; }
    static Vantle::StringTable* GetStringTable() { return s_stringTable; }

private:
    void NextEvent();
    void SetUpCameoPic();
    void SetUpCameoLine();
    void ToCameoIn();
    void ToLineIn();
    void ToLineOut();
    void ToCameoOut();
    bool IsPlaying(char const* animation) const;
    void PlayOnCameo(char const* animation);

    State m_state;
    int m_eventIndex;
    /// A child of this container.
    CameoEvent* m_currentEvent;
    /// Owned by its cue, which keeps its instances for the life of the sound properties.
    SoundCueInstance* m_voice;
    _GamePropertyPtr<GamePropertyContainer> m_definitions;
    /// The box and the text are owned by their screen, which outlives the dialogue it shows.
    Vantle::Component* m_cameo;
    Vantle::ComponentText* m_text;

    static Vantle::StringTable* s_stringTable;
};
