// The armoury's frame read back from the screen of a started game on a headless GL context: the
// armoury draws the UI's layers itself, so an effect a screen starts on one of them lies over that
// layer and under the layers above it (the top bar's), while the weapon demo's own effects go into
// the demo's picture.
#include "game/app/DrawnGameSupport.h"

#include "game/base/GameStateMachine.h"
#include "game/states/GameStateWeapons.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/texturedata/TextureSource.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ArmouryDrawTestLocal
{
using DrawnGameSupport::Pixel;

/// The armoury's screen layer and the top bar's, over it.
const unsigned int kArmouryLayer = 9;
const unsigned int kTopBarLayer = 12;
/// The opaque red edge under the top bar, four units tall from y 80: a strip of it is read.
const int kEdgeLeft = 300;
const int kEdgeTop = 81;
const int kEdgeRight = 340;
const int kEdgeBottom = 83;
/// Just under the edge, the armoury's own screen.
const int kBelowTop = 86;
const int kBelowBottom = 90;
/// A burst of sparks with a growing ring, the armoury's own effect, started on the strip.
char const* const kEffect = "premiumCombo";
const float kEffectX = 320.0f;
const float kEffectY = 82.0f;
/// Frames after its start: the ring has spread well over the strip.
const int kEffectFrames = 6;
/// Rounding of the blend on the way to the screen.
const int kBlendTolerance = 3;
/// An effect drawn over the strip lights it by at least this much in some channel.
const int kLitByEffect = 40;

/// The largest change of one channel between two readings of the same pixels.
int LargestChange(std::vector<Pixel> const& before, std::vector<Pixel> const& after)
{
    int largest = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            largest = std::max(largest, std::abs(static_cast<int>(after[i][channel]) - static_cast<int>(before[i][channel])));
        }
    }
    return largest;
}

/// How many pixels of the game's picture hold anything (the picture is cleared to all zeros).
int DrawnPixels(Vantle::Texture2DRenderTarget* picture)
{
    Vantle::TextureSource::Data* image = picture->GenerateData();
    if (image == nullptr)
    {
        return -1;
    }
    unsigned int size = 0;
    u8 const* pixels = image->GetLayer(0, 0, size);
    int drawn = 0;
    for (unsigned int at = 0; at + 3 < size; at += 4)
    {
        drawn += (pixels[at] | pixels[at + 1] | pixels[at + 2] | pixels[at + 3]) != 0 ? 1 : 0;
    }
    picture->DestroyData(image);
    return drawn;
}

class ArmouryDrawTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    GameStateWeapons* EnterArmoury()
    {
        m_game.ChangeState(GAME_STATE_WEAPONS);
        Frames(30);
        return dynamic_cast<GameStateWeapons*>(m_game.GetStateMachine()->GetCurrentState());
    }

    std::vector<Pixel> Edge() { return PixelsOnScreen(kEdgeLeft, kEdgeTop, kEdgeRight, kEdgeBottom); }
    std::vector<Pixel> BelowEdge() { return PixelsOnScreen(kEdgeLeft, kBelowTop, kEdgeRight, kBelowBottom); }

    /// The effect on the UI layer, started on the strip; it plays for kEffectFrames.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> PlayEffect(unsigned int layer)
    {
        Vantle::SmartPtr<Vantle::IVantleParticleEmitter> effect =
            m_game.GetParticles()->CreateEmitter(Vantle::AsciiString(kEffect), layer);
        if (effect)
        {
            effect->SetPosition(_Vector3<float>(kEffectX, kEffectY, 0.0f));
            Frames(kEffectFrames);
        }
        return effect;
    }
};

// Sparks the armoury's screen starts on its own layer stay under the top bar; the same sparks on
// the top bar's layer show over it.
TEST_F(ArmouryDrawTest, AScreenEffectLiesOverItsOwnLayerAndUnderTheTopBar)
{
    ASSERT_NE(nullptr, EnterArmoury());
    ASSERT_NE(nullptr, m_game.GetParticles());
    std::vector<Pixel> const bare = Edge();
    std::vector<Pixel> const bareBelow = BelowEdge();

    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> under = PlayEffect(kArmouryLayer);
    ASSERT_TRUE(under);
    EXPECT_LE(LargestChange(bare, Edge()), kBlendTolerance);
    EXPECT_GE(LargestChange(bareBelow, BelowEdge()), kLitByEffect);
    under->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    Frames(1);
    EXPECT_LE(LargestChange(bare, Edge()), kBlendTolerance);

    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> over = PlayEffect(kTopBarLayer);
    ASSERT_TRUE(over);
    EXPECT_GE(LargestChange(bare, Edge()), kLitByEffect);
    over->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
}

// The demo draws into the game's picture, which the weapon pages show; once the player swipes to
// the armour page the demo stops and the picture is cleared, so the pages beside it show no
// frozen last frame of the demo.
// The display's built-in programs are made once a process, on the first context: each drawn test
// runs in a suite, and so a process, of its own.
class ArmouryDemoPictureTest : public ArmouryDrawTest
{
};

TEST_F(ArmouryDemoPictureTest, TheDemoPictureIsClearedOnceTheDemoStops)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Vantle::Texture2DRenderTarget* picture = m_game.GetWorldRenderTarget();
    ASSERT_NE(nullptr, picture);
    // A new player's armoury opens on the armour page; the first weapon's page runs its demo.
    armoury->GetSwipie()->SetCurrentPage(1, true);
    Frames(10);
    ASSERT_NE(nullptr, armoury->GetDemoSegment());
    EXPECT_GT(DrawnPixels(picture), 0);

    armoury->GetSwipie()->SetCurrentPage(0, true);
    Frames(2);
    ASSERT_EQ(nullptr, armoury->GetDemoSegment());
    EXPECT_EQ(0, DrawnPixels(picture));
}
} // namespace ArmouryDrawTestLocal
