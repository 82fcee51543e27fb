/*
 * Implements UI script functions for sounds, music and the display language. The constructors give
 * their base class the function name, the help text and either a list of parameter types or a Run
 * function, and the handlers answer Continue even when they could do nothing. Sound effects go to
 * the user interface host, music goes to the installed UI sound player, and the language goes to
 * the device properties. The generic callbacks receive a list of parameters and check its length
 * and convert the text themselves, while the delegate ones receive ready arguments in Run.
 */
#include "ui/callbacks/engine/SoundCallbacks.h"

#include "core/device/DeviceProperties.h"
#include "core/text/DebugPrint.h"
#include "definitions/textforms/Serialization.h"
#include "text/LanguageTag.h"
#include "ui/callbacks/IUISoundPlayer.h"
#include "ui/callbacks/IUserInterfaceHost.h"

namespace Vantle
{

// The signature in a help text is documentation only. The types that count are those in the
// constructor's parameter list or in Run, so a changed parameter has to be changed in both places.
static char const* const kPlaySoundHelp =
    "@Function: PlaySound(string soundName)@Description:  Play the specified sound.\n\n@Param 1: soundName: The name of "
    "the sound.";
static char const* const kStopSoundHelp =
    "@Function: StopSound(string soundName, bool killAll=false)@Description:  Stop the specified Sound.\n\n@Param 1: "
    "soundName : The name of the sound.@Param 2: killAll : If TRUE, stop all instances of this sound.";
static char const* const kPlayMusicHelp =
    "@Function: PlayMusic(string songName, float crossFade)@Description:  Play the specified music track.\n\n@Param 1: "
    "songName : The song name.@Param 2: crossFade : When set, cross-fade from the current song.";
static char const* const kSetMusicVolumeHelp =
    "@Function: SetMusicVolume(float volume)@Description:  Set the volume of the current music track.\n\n@Param 1: volume "
    ": The new volume.";
static char const* const kPlaySoundCueHelp =
    "@Function: PlaySoundCue(string stringParam)@Description:  Play a Sound Cue\n\n@Param 1: cueName: The name of the sound "
    "cue.";
static char const* const kSetDisplayLanguageIETFHelp =
    "@Function: SetDisplayLanguageIETF(string ietfCode)@Description:  Sets the display language for the game\n\n@Param 1: "
    "ietfCode: The IETF language code to use, e.g. en-AU";

namespace SoundCallbacksLocal
{

/// The player, or null after saying once that the music has nowhere to play.
QuoinUI::IUISoundPlayer* Player()
{
    QuoinUI::IUISoundPlayer* player = QuoinUI::GetUISoundPlayer();
    // Shared by PlayMusic and SetMusicVolume, so the message appears once in the whole run and not
    // once per call. The player itself is asked for afresh each time, so one installed later is
    // picked up.
    static bool s_reported = false;
    if (player == nullptr && !s_reported)
    {
        s_reported = true;
        DebugPrint("UI sound callbacks: no sound player is installed; the music does not play\n");
    }
    return player;
}

} // namespace SoundCallbacksLocal

UICallback_PlaySound::UICallback_PlaySound()
    : UICallbackGeneric(AsciiString("PlaySound"), UICallbackParamTypes(0, AsciiString(UICallback::PARAM_TYPE_STRING)),
                        AsciiString(kPlaySoundHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_PlaySound::Call(Component*, std::vector<Parameter> const& parameters)
{
    // UI sounds play on the UI manager's voices.
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    // Indexing an empty vector is undefined behaviour, so the list is checked before parameters[0]
    // is touched.
    if (host != nullptr && !parameters.empty())
        host->PlayUISound(parameters[0].GetValue());
    return UIMessageResponse::Continue;
}

UICallback_StopSound::UICallback_StopSound()
    : UICallbackGeneric(AsciiString("StopSound"),
                        UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_STRING), AsciiString(UICallback::PARAM_TYPE_BOOL)),
                        AsciiString(kStopSoundHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_StopSound::Call(Component*, std::vector<Parameter> const& parameters)
{
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr || parameters.empty())
        return UIMessageResponse::Continue;
    // killAll may be left out. With the name alone the size is 1, the && stops there,
    // parameters[1] is not read and killAll is false.
    bool const killAll = parameters.size() >= 2 && Deserialize<bool>(parameters[1].GetValue()._GetPtr());
    host->StopUISound(parameters[0].GetValue(), killAll);
    return UIMessageResponse::Continue;
}

UICallback_PlayMusic::UICallback_PlayMusic()
    : UICallbackGeneric(AsciiString("PlayMusic"),
                        UICallbackParamTypes(1, AsciiString(UICallback::PARAM_TYPE_STRING), AsciiString(UICallback::PARAM_TYPE_NUMBER)),
                        AsciiString(kPlayMusicHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_PlayMusic::Call(Component*, std::vector<Parameter> const& parameters)
{
    QuoinUI::IUISoundPlayer* player = SoundCallbacksLocal::Player();
    if (player == nullptr || parameters.empty())
        return UIMessageResponse::Continue;
    // The number of parameters picks the operation: the name alone starts the song directly, and a
    // second parameter selects the cross-fade. A cross-fade of 0 that is written out still takes
    // the second branch.
    if (parameters.size() == 1)
        player->SongPlay(parameters[0].GetValue());
    else
        player->SongSwitchCrossFade(parameters[0].GetValue(), Deserialize<float>(parameters[1].GetValue()._GetPtr()));
    return UIMessageResponse::Continue;
}

UICallback_SetMusicVolume::UICallback_SetMusicVolume()
    : UICallbackGeneric(AsciiString("SetMusicVolume"), UICallbackParamTypes(0, AsciiString(UICallback::PARAM_TYPE_NUMBER)),
                        AsciiString(kSetMusicVolumeHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetMusicVolume::Call(Component*, std::vector<Parameter> const& parameters)
{
    QuoinUI::IUISoundPlayer* player = SoundCallbacksLocal::Player();
    if (player != nullptr && !parameters.empty())
        player->SetMusicVolume(Deserialize<float>(parameters[0].GetValue()._GetPtr()));
    return UIMessageResponse::Continue;
}

// No list of parameter types is passed as in the generic callbacks; the signature of Run states
// the arguments.
UICallback_PlaySoundCue::UICallback_PlaySoundCue()
    : UICallbackDelegate(AsciiString("PlaySoundCue"), Target(&UICallback_PlaySoundCue::Run), AsciiString(kPlaySoundCueHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_PlaySoundCue::Run(Component*, AsciiString const&)
{
    // Answers as the other sound callbacks do, so a screen that calls it carries on as usual.
    return UIMessageResponse::Continue;
}

UICallback_SetDisplayLanguageIETF::UICallback_SetDisplayLanguageIETF()
    : UICallbackDelegate(AsciiString("SetDisplayLanguageIETF"), Target(&UICallback_SetDisplayLanguageIETF::Run),
                         AsciiString(kSetDisplayLanguageIETFHelp))
{
}

UIMessageResponse::UIMessageResponse UICallback_SetDisplayLanguageIETF::Run(Component*, AsciiString const& ietfCode)
{
    // The result is dropped, so a script gets Continue whether or not the language was stored.
    // Code that has to know calls SetDisplayLanguage itself and reads the bool.
    SetDisplayLanguage(ietfCode);
    return UIMessageResponse::Continue;
}

bool UICallback_SetDisplayLanguageIETF::SetDisplayLanguage(AsciiString const& ietfCode)
{
    DeviceProperties* properties = DeviceProperties::m_instance;
    if (properties == nullptr)
        return false;
    // The code comes from screen data and is saved with the user settings and handed to the
    // string tables and fonts: only a well-formed language tag is stored.
    Locale::IETF::LanguageTag tag;
    // The tag object serves only to test the text. What gets stored is the text as given, so
    // "en-AU" is kept as "en-AU" and not in a form rebuilt from the parsed tag.
    if (ietfCode.IsEmpty() || !tag.Parse(ietfCode._GetPtr()))
    {
        DebugPrint("SetDisplayLanguageIETF: \"%s\" is not a language tag; the display language stays\n", ietfCode._GetPtr());
        return false;
    }
    properties->SetProperty(DeviceProperties::LANGUAGE, ietfCode._GetPtr());
    return true;
}

} // namespace Vantle
