/*
 * Lets the user interface silence a cue by name, passing the first parameter to the installed
 * sound properties.
 */
#include "audio/cues/UICallback_StopGameSound.h"

#include "audio/cues/SoundProperties.h"

namespace Vantle
{

AsciiString const* UICallback_StopGameSound::ParamTypes(int& count) const
{
    static AsciiString const s_types[] = {AsciiString("String")};
    count = 1;
    return s_types;
}

UIMessageResponse::UIMessageResponse UICallback_StopGameSound::Call(Component*, std::vector<Parameter> const& parameters)
{
    SoundProperties* properties = SoundProperties::GetGameSoundProperties();
    if (properties != nullptr && !parameters.empty())
    {
        AsciiString const name(parameters[0].GetValue());
        // A fade of zero seconds cuts the sound off instead of letting it die away.
        properties->StopCue(name, 0.0f);
    }
    return UIMessageResponse::Continue;
}

} // namespace Vantle
