#pragma once

#include "core/math/Colour.h"
#include "core/text/AsciiString.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "ui/UIScreen.h"

#include <vector>

namespace Vantle
{

class Component;
class ComponentVisual;

namespace QuoinUI
{

/// Shows the property editor on the UI: an internal screen with a title bar (Back on its left,
/// the table's Edit or Done on its right) and one row per row of the top editor screen, built
/// from colour quads, texts and text fields whenever the editor changes. A tap on a row is the
/// editor's selection (a bool row flips its switch); a value row's field writes the value, and in
/// editing mode renames the property. Each frame it runs the editor's deferred work.
class PropertyEditorScreen : public UIScreen, public IGamePropertyEditorView
{
public:
    static char const* const kScreenName;
    static char const* const kRootId;
    /// Heights of the title bar and of each row, in UI units.
    static const float kTitleHeight;
    static const float kRowHeight;

    /// One row as shown: its text and background, and for a value its text field.
    struct Row
    {
        AsciiString m_text;
        Colour m_background;
        bool m_lightText;
        bool m_valueField;
        AsciiString m_value;
        /// The table's editing mode: the field renames the row's property.
        bool m_renameField;
    };
    /// Width of a value row's text field, at the row's right end.
    static const float kValueFieldWidth;

    PropertyEditorScreen();
    ~PropertyEditorScreen() override;

    void PresentEditor() override;
    void DismissEditor() override;
    void EditorChanged() override { m_dirty = true; }

    void Update(float seconds) override;
    void OnScreenPtrBound() override;
    void OnScreenPtrUnbound() override;

    /// The rows of the top screen (also without a bound UI screen).
    std::vector<Row> BuildRows() const;
    /// Rebuilds the components from the top screen.
    void Rebuild();
    /// A tap on the row (0 is the first row under the title bar).
    void TapRow(int row);
    /// Text entered into the value field of the row (its rename field in editing mode).
    void SubmitValue(int row, AsciiString const& text);
    /// The title bar's Back and Done.
    void TapBack();
    void TapDone();
    /// A touch on the colour picker's area at a point of the area (origin at its top left, in
    /// UI units): a touch that begins, one that moves, and the touch's end.
    void TouchPickerBegan(float x, float y);
    void TouchPickerMoved(float x, float y);
    void TouchPickerEnded();

    /// Height of the colour picker's area under the swatch row: the map and the strip at the
    /// picker's frames, with a margin below.
    static const float kPickerHeight;
    /// The map is drawn as a grid of colour quads: one column per sixth of the hue circle (the
    /// hues' channels are straight lines within each) and rows of saturation.
    static const int kMapSegments;
    static const int kMapRows;

    ComponentVisual* GetRoot() const { return m_root; }

private:
    void OnRowTouched(Component* sender, _Vector2<float> const& point, bool& handled);
    void OnTitleTouched(Component* sender, _Vector2<float> const& point, bool& handled);
    void OnValueSubmitted(Component* sender);
    void OnPickerTouchDown(Component* sender, _Vector2<float> const& point, bool& handled);
    void OnPickerTouchMoved(Component* sender, _Vector2<float> const& point, bool& handled);
    void OnPickerTouchUp(Component* sender, _Vector2<float> const& point, bool& handled);
    void ClearRows();
    /// Builds the picker's map and strip under the swatch row.
    void BuildPicker();
    /// Shows the picked colour on the swatch row and the strip, without rebuilding mid-drag.
    void ShowPickedColour();

    /// Not owned: the root belongs to the bound screen's tree.
    ComponentVisual* m_root;
    bool m_dirty;
};

} // namespace QuoinUI
} // namespace Vantle
