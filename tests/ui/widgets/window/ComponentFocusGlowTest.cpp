// The focus glow: its alpha follows its parent's d-pad focus, and a text parent glows with it.
#include "ui/widgets/window/ComponentFocusGlow.h"

#include "core/runtime/Timing.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/text/ComponentText.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantle;
using namespace VisualTestSupport;

// Each test places a glow under some parent, sets m_host.m_focusLerp as the focus amount and calls
// PostUpdate by hand. It then compares the colour seen this frame with the stored one.
class ComponentFocusGlowTest : public VisualFixture
{
protected:
    void SetUp() override
    {
        VisualFixture::SetUp();
        // An override reads back only once a frame has been counted: frame 0 has no frame before it.
        u64 const before = Timing::GetCurrentFrameCount();
        // Stops as soon as the frame count has moved, and after two updates in any case, so a
        // counter that stands still cannot hang the set-up.
        for (int i = 0; i < 2 && Timing::GetCurrentFrameCount() == before; ++i)
            Timing::Update();
    }

    ComponentFocusGlow* MakeGlow(Component* parent, u32 colour)
    {
        ComponentFocusGlow* glow = MakePlaced<ComponentFocusGlow>(parent, "glow", 0.0f, 0.0f, 40.0f, 20.0f);
        SetProperty(glow, "colour", Colour(colour));
        return glow;
    }
    /// The colour as stored, under any override for this frame.
    static u32 StoredColour(Component* component)
    {
        // GetValue reads beneath the override, whereas GetProperty in the tests returns the colour
        // as shown.
        return static_cast<UIPropertyMapEntry<Colour>*>(component->GetPropertyPtr(AsciiString("colour")))->GetValue().GetARGB();
    }
};

// Colours are ARGB, so the top byte is the alpha and the lower three must come through unchanged.
struct AlphaCase
{
    float focus;
    u32 colour;
    u32 shown;
};

TEST_F(ComponentFocusGlowTest, AlphaIsTheStoredAlphaScaledByTheParentsFocusAndTruncated)
{
    // Alpha 0xC8 is 200, and half of it is 100, or 0x64. Half of 255 is 127.5, cut to 127 (0x7F),
    // and a quarter of 10 is 2.5, cut to 2. The last two rows would differ if the result were
    // rounded.
    AlphaCase const cases[] = {
        {0.0f, 0xC8102030u, 0x00102030u},
        {0.5f, 0xC8102030u, 0x64102030u},
        {1.0f, 0xC8102030u, 0xC8102030u},
        {0.5f, 0xFF102030u, 0x7F102030u},
        {0.25f, 0x0AFFFFFFu, 0x02FFFFFFu},
    };
    ComponentVisual* parent = Make("parent", nullptr, 0.0f, 0.0f, 100.0f, 50.0f);
    ComponentFocusGlow* glow = MakeGlow(parent, 0xFFFFFFFFu);
    for (AlphaCase const& c : cases)
    {
        SetProperty(glow, "colour", Colour(c.colour));
        m_host.m_focusLerp = c.focus;
        // Twice: the second frame starts again from the stored colour rather than compounding.
        glow->PostUpdate();
        glow->PostUpdate();
        EXPECT_EQ(c.shown, GetProperty<Colour>(glow, "colour").GetARGB()) << c.focus << " " << std::hex << c.colour;
        EXPECT_EQ(c.colour, StoredColour(glow));
    }
}

TEST_F(ComponentFocusGlowTest, AGlowOutsideAVisualParentKeepsItsOwnColour)
{
    ComponentFocusGlow* glow = MakeGlow(m_screen, 0x80FF0000u);
    // A focus of 0 would bring the alpha to 0 if it were applied, so the unchanged 0x80 proves
    // that the scaling is skipped under a bare screen.
    m_host.m_focusLerp = 0.0f;
    glow->PostUpdate();
    EXPECT_EQ(0x80FF0000u, GetProperty<Colour>(glow, "colour").GetARGB());
}

struct TextGlowCase
{
    float focus;
    u32 shadowColour;
    float secondStroke;
};

TEST_F(ComponentFocusGlowTest, ATextParentGetsAYellowShadowAndADarkSecondStrokeThatFollowTheFocus)
{
    // The shadow follows the focus through its alpha, 0.5 giving 127 or 0x7F, while the second
    // stroke follows through its size and keeps an opaque colour.
    TextGlowCase const cases[] = {
        {1.0f, 0xFFFFF902u, 1.0f},
        {0.0f, 0x00FFF902u, 0.0f},
        {0.5f, 0x7FFFF902u, 0.5f},
    };
    ComponentText* text = MakePlaced<ComponentText>(m_screen, "label", 0.0f, 0.0f, 100.0f, 40.0f);
    // Starts from an offset other than zero, so the zeros checked below must have been written by
    // the glow.
    SetProperty(text, "softShadowOffset", _Vector3<float>(3.0f, 4.0f, 0.0f));
    ComponentFocusGlow* glow = MakeGlow(text, 0xFFFFFFFFu);
    for (TextGlowCase const& c : cases)
    {
        m_host.m_focusLerp = c.focus;
        glow->PostUpdate();
        EXPECT_EQ(c.shadowColour, GetProperty<Colour>(text, "softShadowColour").GetARGB()) << c.focus;
        EXPECT_EQ(20.0f, GetProperty<float>(text, "softShadowSize"));
        EXPECT_EQ(c.secondStroke, GetProperty<float>(text, "secondStrokeSize"));
        EXPECT_EQ(0xFF000000u, GetProperty<Colour>(text, "secondStrokeColour").GetARGB());
        _Vector3<float> const offset = GetProperty<_Vector3<float>>(text, "softShadowOffset");
        EXPECT_EQ(0.0f, offset.x);
        EXPECT_EQ(0.0f, offset.y);
    }
}

} // namespace
