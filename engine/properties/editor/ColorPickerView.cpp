/*
 * Maps touches to hue, saturation and brightness, and maps a colour back to marker positions.
 * SetColor goes from colour to markers; a touch goes the other way, through DispatchTouchEvent,
 * which picks the map or the strip, pins the point to it and calls the matching update method. The
 * three stored numbers are fractions of the frames' sizes, and the shown colour is built from
 * them.
 */
#include "properties/editor/ColorPickerView.h"

#include <algorithm>

namespace
{
namespace ColorPickerViewLocal
{
// The members are x, y, width and height, so the map spans x 10 to 310 and y 50 to 470, below the
// strip, which ends at y 40.
const PickerRect kMapFrame = {10.0, 50.0, 300.0, 420.0};
const PickerRect kStripFrame = {10.0, 10.0, 230.0, 30.0};
const double kStartBrightness = 0.5;
// Its value does not reach the strip's stops, because SetupGradient takes only hue and saturation
// from the colour and sets brightness 1 itself.
const double kStripHueBrightness = 0.5;

double Clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}
} // namespace ColorPickerViewLocal
} // namespace

// This is the middle of the starting strip frame: 10 + 30 / 2.
const double ColorPickerView::kBrightnessBarY = 25.0;

void GradientView::SetupGradient()
{
    start = PickerColour::FromHSB(theColor.Hue(), theColor.Saturation(), 1.0, 1.0);
    end = PickerColour(0.0, 0.0, 0.0, 1.0);
}

ColorPickerView::ColorPickerView()
    : m_hueSatImage(ColorPickerViewLocal::kMapFrame),
      m_gradientView(ColorPickerViewLocal::kStripFrame),
      m_crossHairs(),
      m_brightnessBar(),
      m_gradient(),
      m_showColor(),
      m_currentHue(0.0),
      m_currentSaturation(0.0),
      m_currentBrightness(ColorPickerViewLocal::kStartBrightness),
      m_currentColor(),
      m_hasTouch(false),
      m_currentTouch(0),
      m_currentTouchUse(TOUCHUSE_NONE)
{
}

// The markers stay where they were until SetColor or a drag places them again; LayoutSubviews does
// this for the shown colour.
void ColorPickerView::SetFrames(PickerRect const& map, PickerRect const& strip)
{
    m_hueSatImage = map;
    m_gradientView = strip;
}

void ColorPickerView::SetColor(PickerColour const& colour)
{
    m_currentColor = colour;
    m_currentHue = colour.Hue();
    m_currentSaturation = colour.Saturation();
    m_currentBrightness = colour.Brightness();
    // In the starting frames, hue 0.25 gives x = 0.25 * 300 + 10 = 85, and saturation 0.75 gives y
    // = 0.25 * 420 + 50 = 155. Saturation is inverted because y grows downwards.
    m_crossHairs = _Vector2<float>(static_cast<float>(m_currentHue * m_hueSatImage.width + m_hueSatImage.x),
                                   static_cast<float>((1.0 - m_currentSaturation) * m_hueSatImage.height + m_hueSatImage.y));
    // Brightness 0.5 gives x = 0.5 * 230 + 10 = 125; full brightness is at the left edge.
    m_brightnessBar = _Vector2<float>(
        static_cast<float>((1.0 - m_currentBrightness) * m_gradientView.width + m_gradientView.x),
        static_cast<float>(kBrightnessBarY));
    m_gradient.theColor = colour;
    m_gradient.SetupGradient();
    m_showColor.swatchColor = colour;
    m_showColor.hasColor = true;
}

PickerColour ColorPickerView::GetColorShown() const
{
    return PickerColour::FromHSB(m_currentHue, m_currentSaturation, m_currentBrightness, 1.0);
}

void ColorPickerView::UpdateHueSatWithMovement(double x, double y)
{
    // The inverse of the marker formula in SetColor: x 160 and y 155 give hue 0.5 and saturation
    // 0.75. The point is not clamped here, so the caller must pass one inside the map to get
    // values from 0 to 1, and the frame's sizes must not be zero.
    m_currentHue = (x - m_hueSatImage.x) / m_hueSatImage.width;
    m_currentSaturation = 1.0 - (y - m_hueSatImage.y) / m_hueSatImage.height;
    m_gradient.theColor = PickerColour::FromHSB(m_currentHue, m_currentSaturation, ColorPickerViewLocal::kStripHueBrightness, 1.0);
    m_gradient.SetupGradient();
    m_currentColor = PickerColour::FromHSB(m_currentHue, m_currentSaturation, m_currentBrightness, 1.0);
    m_showColor.swatchColor = m_currentColor;
    m_showColor.hasColor = true;
}

void ColorPickerView::UpdateBrightnessWithMovement(double x, double)
{
    m_currentBrightness = 1.0 - (x - m_gradientView.x) / m_gradientView.width;
    m_showColor.swatchColor = PickerColour::FromHSB(m_currentHue, m_currentSaturation, m_currentBrightness, 1.0);
    m_showColor.hasColor = true;
}

void ColorPickerView::TouchEnded(int touch)
{
    // The end of a touch that is not the tracked one is ignored, so the current drag goes on.
    if (m_hasTouch && touch == m_currentTouch)
    {
        m_hasTouch = false;
    }
}

void ColorPickerView::DispatchTouchEvent(int touch, double x, double y)
{
    using namespace ColorPickerViewLocal;
    // A touch with another number takes over at once and has to choose its area afresh.
    if (!m_hasTouch || touch != m_currentTouch)
    {
        m_hasTouch = true;
        m_currentTouch = touch;
        m_currentTouchUse = TOUCHUSE_NONE;
    }
    // The area is chosen once per touch. A touch that began outside both frames is tested again at
    // each move and takes the first one it enters.
    if (m_currentTouchUse == TOUCHUSE_NONE)
    {
        if (m_hueSatImage.Contains(x, y))
        {
            m_currentTouchUse = TOUCHUSE_HUESATURATION;
        }
        else if (m_gradientView.Contains(x, y))
        {
            m_currentTouchUse = TOUCHUSE_BRIGHTNESS;
        }
    }
    if (m_currentTouchUse == TOUCHUSE_HUESATURATION)
    {
        // Pinning lets the drag go on outside the map: x 400 becomes 310, which is hue 1.
        double const cx = Clamp(x, m_hueSatImage.x, m_hueSatImage.x + m_hueSatImage.width);
        double const cy = Clamp(y, m_hueSatImage.y, m_hueSatImage.y + m_hueSatImage.height);
        m_crossHairs = _Vector2<float>(static_cast<float>(cx), static_cast<float>(cy));
        UpdateHueSatWithMovement(cx, cy);
    }
    else if (m_currentTouchUse == TOUCHUSE_BRIGHTNESS)
    {
        double const cx = Clamp(x, m_gradientView.x, m_gradientView.x + m_gradientView.width);
        double const cy = Clamp(y, m_gradientView.y, m_gradientView.y + m_gradientView.height);
        m_brightnessBar = _Vector2<float>(static_cast<float>(cx), static_cast<float>(kBrightnessBarY));
        UpdateBrightnessWithMovement(cx, cy);
    }
}
