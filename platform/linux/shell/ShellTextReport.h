#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

class ComponentText;

/// What a player reads in one frame: every text drawn, with where its letters lie, the rectangle
/// of its own component, of its parent (the button or panel it sits on) and of what clips it, all
/// in window pixels. A scripted run writes it beside the frame's picture, so a test can check every
/// screen for raw string keys and for text that spills out of its frame.
class ShellTextReport
{
public:
    struct Rectangle
    {
        float m_left = 0.0f;
        float m_top = 0.0f;
        float m_right = 0.0f;
        float m_bottom = 0.0f;
    };

    struct Entry
    {
        /// The string as laid out.
        std::string m_text;
        /// The letters' bounds.
        Rectangle m_letters;
        /// The text component's rectangle.
        Rectangle m_own;
        /// The parent's rectangle; the own one when the parent has no size.
        Rectangle m_parent;
        /// The bounds of what clips the text; the window when nothing does.
        Rectangle m_clip;
        /// The colour the letters are drawn in, with its opacity (0xAARRGGBB).
        u32 m_colour = 0;
        /// Whether the parent is a button: the text is its caption.
        bool m_caption = false;
        /// The component's ids from its screen down, joined by '.'.
        std::string m_path;
    };

    /// Starts watching the texts drawn, from now until Stop; an earlier record is dropped.
    void Start(float windowWidth, float windowHeight);
    /// Stops watching.
    void Stop();
    bool IsRecording() const { return m_recording; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    /// The record as text: one line a text, its fields apart by tabs (the string with tabs and
    /// line breaks written as \t and \n), the letters', own, parent's and clip rectangles (each as
    /// "left top right bottom"), "caption" or "text", the colour as 0xAARRGGBB, and the path.
    std::string Format() const;

private:
    void Add(ComponentText& text);

    std::vector<Entry> m_entries;
    Rectangle m_window;
    bool m_recording = false;
};

} // namespace Vantle
