#pragma once

#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/callbacks/UICallbackGeneric.h"

namespace Vantle
{

/// PlaySound(soundName): a UI sound effect.
class UICallback_PlaySound : public UICallbackGeneric
{
public:
    UICallback_PlaySound();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// StopSound(soundName, killAll=false).
class UICallback_StopSound : public UICallbackGeneric
{
public:
    UICallback_StopSound();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// PlayMusic(songName, crossFade): a cross-fade time given cross-fades from the current song.
class UICallback_PlayMusic : public UICallbackGeneric
{
public:
    UICallback_PlayMusic();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// SetMusicVolume(volume).
class UICallback_SetMusicVolume : public UICallbackGeneric
{
public:
    UICallback_SetMusicVolume();
    UIMessageResponse::UIMessageResponse Call(Component* caller, std::vector<Parameter> const& parameters) override;
};

/// PlaySoundCue(cueName): handed to the game's hook for UI sound cues, which this game leaves
/// empty; the game plays its cues through "PlayGameSound".
class UICallback_PlaySoundCue : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_PlaySoundCue();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& cueName);
};

/// SetDisplayLanguageIETF(ietfCode): sets and saves the display language.
class UICallback_SetDisplayLanguageIETF
    : public UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, AsciiString const&)>
{
public:
    UICallback_SetDisplayLanguageIETF();
    static UIMessageResponse::UIMessageResponse Run(Component* caller, AsciiString const& ietfCode);
    /// Sets the display language when the text is a well-formed language tag; false otherwise,
    /// and nothing is stored.
    static bool SetDisplayLanguage(AsciiString const& ietfCode);
};

} // namespace Vantle
