/*
 * Lets the user interface start a sound by cue name, passing the first parameter to the installed
 * sound properties.
 */
#include "audio/cues/UICallback_PlayGameSound.h"

#include "audio/cues/SoundProperties.h"

namespace Vantle
{

AsciiString const* UICallback_PlayGameSound::ParamTypes(int& count) const
{
    static AsciiString const s_types[] = {AsciiString("String")};
    count = 1;
    return s_types;
}

UIMessageResponse::UIMessageResponse UICallback_PlayGameSound::Call(Component*, std::vector<Parameter> const& parameters)
{
    SoundProperties* properties = SoundProperties::GetGameSoundProperties();
    // Without installed properties or a parameter nothing plays, and the response is Continue all
    // the same.
    if (properties != nullptr && !parameters.empty())
    {
        AsciiString const name(parameters[0].GetValue());
        properties->PlayCue(name);
    }
    return UIMessageResponse::Continue;
}

} // namespace Vantle
