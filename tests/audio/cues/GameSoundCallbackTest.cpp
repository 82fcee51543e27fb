/*
 * Checks the two UI callbacks that start and stop a sound cue, from the parameters they declare to
 * what they do to a loaded cue. A call passes only the cue's name, so the game's sound properties
 * must be loaded first. The result is read from the cue's instances after a mix.
 */
#include "audio/cues/SoundCueTestSupport.h"

#include "audio/cues/UICallback_PlayGameSound.h"
#include "audio/cues/UICallback_StopGameSound.h"

namespace
{

bool AnyPlaying(SoundCue* cue)
{
    for (auto const& instance : cue->GetInstances())
    {
        if (instance->IsPlaying())
            return true;
    }
    return false;
}

} // namespace

TEST_F(SoundCueTest, GameSoundCallbacksPlayAndStopACueByName)
{
    // Two instances let the second play run beside the first, so the stop has more than one to
    // end.
    Load(PropertiesXml(CategoryXml("Default", 1),
                       CueXml("cue", "<int id=\"throttleInstances\" value=\"2\"/>", VariationXml("beep"))));
    Vantle::UICallback_PlayGameSound play;
    Vantle::UICallback_StopGameSound stop;
    int count = 0;
    for (Vantle::UICallback* callback : {static_cast<Vantle::UICallback*>(&play), static_cast<Vantle::UICallback*>(&stop)})
    {
        EXPECT_EQ(0x10001u, callback->NumParams());
        // The length comes back through count, so it is compared only after this call.
        ASSERT_NE(nullptr, callback->ParamTypes(count));
        EXPECT_EQ(1, count);
        EXPECT_STREQ("String", callback->ParamTypes(count)[0]._GetPtr());
    }
    EXPECT_STREQ("PlayGameSound", play.GetName()._GetPtr());
    EXPECT_STREQ("StopGameSound", stop.GetName()._GetPtr());

    std::vector<Vantle::UICallback::Parameter> const name{Vantle::UICallback::Parameter("cue")};
    Advance(1.0f);
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, play.Call(nullptr, name));
    Advance(1.0f);
    play.Call(nullptr, name);
    Mix();
    EXPECT_TRUE(AnyPlaying(Cue("cue")));

    // Every instance stops at once.
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, stop.Call(nullptr, name));
    Mix();
    EXPECT_FALSE(AnyPlaying(Cue("cue")));

    // A name that matches no cue does nothing.
    std::vector<Vantle::UICallback::Parameter> const unknown{Vantle::UICallback::Parameter("nothing")};
    // Continue comes back for an unknown name too, so it does not tell whether a sound started.
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, play.Call(nullptr, unknown));
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, stop.Call(nullptr, unknown));
    Mix();
    EXPECT_FALSE(AnyPlaying(Cue("cue")));
}
