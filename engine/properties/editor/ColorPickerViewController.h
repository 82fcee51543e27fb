#pragma once

#include "properties/editor/ColorPickerView.h"
#include "properties/editor/GamePropertyEditorScreen.h"
#include "properties/editor/PickerColour.h"

class ColorPickerViewController;

/// Receives the colour chosen with the picker's Done button.
class IColorPickerDelegate
{
public:
    virtual ~IColorPickerDelegate() {}
    virtual void ColorPickerViewControllerDidSelectColor(ColorPickerViewController* picker, PickerColour const& colour) = 0;
};

/// The editor screen on which a developer picks a colour: it starts on the default colour and
/// hands the picked one to its delegate when Done is pressed.
class ColorPickerViewController : public GamePropertyEditorScreen
{
public:
    ColorPickerViewController();

    ScreenKind GetKind() const override { return SCREENKIND_COLOURPICKER; }
    /// The title and the start colour.
    void ViewDidLoad();
    void MoveToDefault() { m_view.SetColor(m_defaultsColor); }
    PickerColour GetSelectedColor() const { return m_view.GetColorShown(); }
    /// The Done button.
    void ChooseSelectedColor();
    void CancelColorSelection();

    /// Not owned: the delegate is the screen below the picker, which outlives it on the stack.
    void SetDelegate(IColorPickerDelegate* delegate) { m_delegate = delegate; }
    void SetDefaultsColor(PickerColour const& colour) { m_defaultsColor = colour; }
    PickerColour const& GetDefaultsColor() const { return m_defaultsColor; }
    ColorPickerView& GetView() { return m_view; }

private:
    IColorPickerDelegate* m_delegate;
    PickerColour m_defaultsColor;
    ColorPickerView m_view;
};
