/*
 * Runs the colour picking screen around a ColorPickerView. Loading sets the title and shows the
 * default colour, so that colour has to be set beforehand. Done only reports the shown colour to
 * the delegate and does not close the screen.
 */
#include "properties/editor/ColorPickerViewController.h"

#include "properties/editor/GamePropertyEditorRootController.h"

namespace
{
namespace ColorPickerViewControllerLocal
{
char const* const kTitle = "Picking Colour";
} // namespace ColorPickerViewControllerLocal
} // namespace

ColorPickerViewController::ColorPickerViewController() : m_delegate(nullptr), m_defaultsColor(), m_view() {}

void ColorPickerViewController::ViewDidLoad()
{
    m_title = Vantle::AsciiString(ColorPickerViewControllerLocal::kTitle);
    MoveToDefault();
}

void ColorPickerViewController::ChooseSelectedColor()
{
    if (m_delegate != nullptr)
    {
        m_delegate->ColorPickerViewControllerDidSelectColor(this, GetSelectedColor());
    }
}

void ColorPickerViewController::CancelColorSelection()
{
    // Cancelling leaves the screen without calling the delegate.
    if (m_navigationController != nullptr)
    {
        m_navigationController->PopScreen();
    }
}
