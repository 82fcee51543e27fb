/*
 * Checks the colour conversion and the touch handling of a colour picker. The first cases compare
 * HSV results with fixed numbers and send byte colours through the view controller and back. The
 * others drive the view by touch: TouchBegan settles which control a touch works, and TouchMoved
 * keeps feeding that control until TouchEnded. The conversion gives hue in degrees, while the view
 * holds it as a fraction from 0 to 1.
 */
#include "properties/editor/ColorPickerViewController.h"
#include "properties/editor/PickerColour.h"

#include <gtest/gtest.h>

namespace ColorPickerTestLocal
{

TEST(PickerColourTest, ConvertsRgbToHsv)
{
    struct Case
    {
        double r, g, b;
        double hue, saturation, value;
    };
    // For 0.25, 0.25, 1.0 the maximum is 1 and the minimum 0.25, so value is 1, saturation 0.75 /
    // 1 and hue 240 because blue leads. For 1.0, 0.0, 0.5 the hue comes to -30 and wraps to 330.
    // Greys have no hue and expect 0; black also expects saturation 0 although its maximum is
    // zero.
    Case const cases[] = {
        {1.0, 0.5, 0.0, 30.0, 1.0, 1.0},   {0.5, 0.25, 0.25, 0.0, 0.5, 0.5}, {0.25, 0.5, 0.25, 120.0, 0.5, 0.5},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},    {0.4, 0.4, 0.4, 0.0, 0.0, 0.4},   {0.25, 0.25, 1.0, 240.0, 0.75, 1.0},
        {1.0, 0.0, 0.5, 330.0, 1.0, 1.0},
    };
    for (Case const& c : cases)
    {
        // -1 lies outside the expected results, so an output left unwritten cannot pass for one of
        // the zeros.
        double hue = -1.0, saturation = -1.0, value = -1.0;
        PickerColour::HSVfromRGB(c.r, c.g, c.b, hue, saturation, value);
        EXPECT_DOUBLE_EQ(c.hue, hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_DOUBLE_EQ(c.saturation, saturation) << c.r << "," << c.g << "," << c.b;
        EXPECT_DOUBLE_EQ(c.value, value) << c.r << "," << c.g << "," << c.b;
    }
}

// Every channel value survives the picker untouched: opened on a colour, Done at once gives
// back the same bytes.
TEST(PickerColourTest, EveryChannelRoundTripsExactly)
{
    // The two other channels take just these ten values, which gives 256 * 10 * 10 * 3 = 76800
    // colours instead of all 16 million.
    int const steps[] = {0, 1, 2, 51, 127, 128, 153, 200, 254, 255};
    for (int channel = 0; channel < 256; ++channel)
    {
        for (int other : steps)
        {
            for (int third : steps)
            {
                int const rgb[3][3] = {{channel, other, third}, {other, channel, third}, {third, other, channel}};
                for (auto const& c : rgb)
                {
                    ColorPickerViewController picker;
                    picker.SetDefaultsColor(PickerColour(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0));
                    picker.ViewDidLoad();
                    PickerColour const back = picker.GetSelectedColor();
                    // The cast truncates, so a channel that comes back slightly low loses a whole
                    // step: 127.99 would give 127.
                    int const out[3] = {static_cast<int>(static_cast<float>(back.red) * 255.0f),
                                        static_cast<int>(static_cast<float>(back.green) * 255.0f),
                                        static_cast<int>(static_cast<float>(back.blue) * 255.0f)};
                    ASSERT_EQ(c[0], out[0]) << c[0] << "," << c[1] << "," << c[2];
                    ASSERT_EQ(c[1], out[1]) << c[0] << "," << c[1] << "," << c[2];
                    ASSERT_EQ(c[2], out[2]) << c[0] << "," << c[1] << "," << c[2];
                }
            }
        }
    }
}

TEST(ColorPickerViewTest, DragsOnTheMapPickHueAndSaturationPinnedToItsEdges)
{
    ColorPickerView view;
    view.SetColor(PickerColour(0.5, 0.25, 0.25, 1.0));
    PickerRect const map = view.GetMapFrame();
    // Halfway across gives hue 0.5. A quarter down gives saturation 0.75, as saturation is 1 at
    // the top edge and falls downwards.
    view.TouchBegan(7, map.x + map.width / 2, map.y + map.height / 4);
    EXPECT_EQ(ColorPickerView::TOUCHUSE_HUESATURATION, view.GetCurrentTouchUse());
    EXPECT_DOUBLE_EQ(0.5, view.GetCurrentHue());
    EXPECT_DOUBLE_EQ(0.75, view.GetCurrentSaturation());
    // Leaving the map keeps driving it, pinned to the edge.
    view.TouchMoved(7, map.x + map.width + 50, map.y - 30);
    EXPECT_DOUBLE_EQ(1.0, view.GetCurrentHue());
    EXPECT_DOUBLE_EQ(1.0, view.GetCurrentSaturation());
    EXPECT_FLOAT_EQ(static_cast<float>(map.x + map.width), view.GetCrossHairs().x);
    EXPECT_FLOAT_EQ(static_cast<float>(map.y), view.GetCrossHairs().y);
    view.TouchEnded(7);
}

TEST(ColorPickerViewTest, BrightnessChangesTheSwatchButNotTheStripAndOutsideTouchesChangeNothing)
{
    ColorPickerView view;
    view.SetColor(PickerColour(1.0, 0.5, 0.0, 1.0));
    PickerColour const strip = view.GetGradient().theColor;
    PickerColour const current = view.GetCurrentColor();
    PickerRect const bar = view.GetStripFrame();
    // A quarter along the strip gives 0.75, so brightness falls from left to right.
    view.TouchBegan(1, bar.x + bar.width / 4, bar.y + 1);
    EXPECT_EQ(ColorPickerView::TOUCHUSE_BRIGHTNESS, view.GetCurrentTouchUse());
    EXPECT_DOUBLE_EQ(0.75, view.GetCurrentBrightness());
    EXPECT_FLOAT_EQ(static_cast<float>(ColorPickerView::kBrightnessBarY), view.GetBrightnessBar().y);
    // Brightness reaches the swatch alone: its red is 1.0 * 0.75, while the strip and the current
    // colour stay at full brightness.
    EXPECT_TRUE(strip == view.GetGradient().theColor);
    EXPECT_TRUE(current == view.GetCurrentColor());
    EXPECT_DOUBLE_EQ(0.75, view.GetSwatch().swatchColor.red);
    view.TouchEnded(1);

    double const hue = view.GetCurrentHue();
    // This touch starts outside both controls, so it is bound to none and moving it changes
    // nothing either.
    view.TouchBegan(2, 500.0, 2.0);
    view.TouchMoved(2, 480.0, 2.0);
    EXPECT_EQ(ColorPickerView::TOUCHUSE_NONE, view.GetCurrentTouchUse());
    EXPECT_DOUBLE_EQ(0.75, view.GetCurrentBrightness());
    EXPECT_DOUBLE_EQ(hue, view.GetCurrentHue());
}

} // namespace ColorPickerTestLocal
