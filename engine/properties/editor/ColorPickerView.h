#pragma once

#include "core/math/Vector2.h"
#include "properties/editor/PickerColour.h"

/// A rectangle of the picker's layout: origin at the top left, y growing downwards.
struct PickerRect
{
    double x;
    double y;
    double width;
    double height;

    bool Contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

/// The brightness strip: a gradient from the full-brightness colour of `theColor`'s hue and
/// saturation to black.
struct GradientView
{
    PickerColour theColor;
    PickerColour start;
    PickerColour end;

    /// Rebuilds the two stops from `theColor`.
    void SetupGradient();
};

/// The swatch of the chosen colour (opaque white when none is set).
struct ColorSwatchView
{
    ColorSwatchView() : swatchColor(), hasColor(false) {}
    PickerColour swatchColor;
    bool hasColor;
};

/// The colour picker's view: a hue and saturation map (hue left to right, saturation bottom to
/// top), a brightness strip (full brightness at the left) and a swatch. A drag that starts on
/// the map or the strip keeps driving it, pinned to its edges, until the touch ends.
class ColorPickerView
{
public:
    enum TouchUse
    {
        TOUCHUSE_NONE = 0,
        TOUCHUSE_BRIGHTNESS = 1,
        TOUCHUSE_HUESATURATION = 2
    };
    /// The strip marker's fixed y.
    static const double kBrightnessBarY;

    ColorPickerView();

    void SetColor(PickerColour const& colour);
    /// The colour of the current hue, saturation and brightness, opaque.
    PickerColour GetColorShown() const;
    void UpdateHueSatWithMovement(double x, double y);
    void UpdateBrightnessWithMovement(double x, double y);
    /// Laying out takes the shown colour again.
    void LayoutSubviews() { SetColor(GetColorShown()); }

    void TouchBegan(int touch, double x, double y) { DispatchTouchEvent(touch, x, y); }
    void TouchMoved(int touch, double x, double y) { DispatchTouchEvent(touch, x, y); }
    void TouchEnded(int touch);
    void TouchCancelled() { m_hasTouch = false; }

    PickerRect const& GetMapFrame() const { return m_hueSatImage; }
    PickerRect const& GetStripFrame() const { return m_gradientView; }
    void SetFrames(PickerRect const& map, PickerRect const& strip);
    _Vector2<float> const& GetCrossHairs() const { return m_crossHairs; }
    _Vector2<float> const& GetBrightnessBar() const { return m_brightnessBar; }
    GradientView const& GetGradient() const { return m_gradient; }
    ColorSwatchView const& GetSwatch() const { return m_showColor; }
    PickerColour const& GetCurrentColor() const { return m_currentColor; }
    double GetCurrentHue() const { return m_currentHue; }
    double GetCurrentSaturation() const { return m_currentSaturation; }
    double GetCurrentBrightness() const { return m_currentBrightness; }
    TouchUse GetCurrentTouchUse() const { return m_currentTouchUse; }

private:
    void DispatchTouchEvent(int touch, double x, double y);

    PickerRect m_hueSatImage;
    PickerRect m_gradientView;
    _Vector2<float> m_crossHairs;
    _Vector2<float> m_brightnessBar;
    GradientView m_gradient;
    ColorSwatchView m_showColor;
    double m_currentHue;
    double m_currentSaturation;
    double m_currentBrightness;
    PickerColour m_currentColor;
    bool m_hasTouch;
    int m_currentTouch;
    TouchUse m_currentTouchUse;
};
