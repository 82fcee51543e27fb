/*
 * Collects the texts drawn between Start and Stop by way of an observer set on ComponentText. For
 * each text that really shows letters, Add works out its rectangles in window pixels and appends
 * an entry. Stop ends the watching but keeps the entries, so GetEntries and Format can be used
 * afterwards.
 */
#include "platform/linux/shell/ShellTextReport.h"

#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>
#include <cstdio>

namespace Vantle
{

namespace
{
namespace ShellTextReportLocal
{
/// Sizes below this are no rectangle at all (anchors and dummies).
const float kNoSize = 0.5f;

// Puts the sides in order, since a transform can mirror a rectangle: left 300 and right 100 become
// 100 and 300. HasSize relies on this, as it subtracts left from right.
ShellTextReport::Rectangle FromRectangle(const VantleRectangleT<float>& rect)
{
    ShellTextReport::Rectangle out;
    out.m_left = std::min(rect.left, rect.right);
    out.m_right = std::max(rect.left, rect.right);
    out.m_top = std::min(rect.top, rect.bottom);
    out.m_bottom = std::max(rect.top, rect.bottom);
    return out;
}

/// The component's client rectangle in window pixels.
ShellTextReport::Rectangle ScreenBounds(const Component& component)
{
    return FromRectangle(UIComponentTransform::Transform(component.GetAbsoluteTransform(), component.GetClientBounds()));
}

bool HasSize(const ShellTextReport::Rectangle& rect)
{
    return rect.m_right - rect.m_left > kNoSize && rect.m_bottom - rect.m_top > kNoSize;
}

// The backslash is doubled too, so a real tab (\t) stays distinct from a typed backslash and 't'
// (\\t).
std::string Escape(const std::string& text)
{
    std::string out;
    for (char character : text)
    {
        if (character == '\t')
        {
            out += "\\t";
        }
        else if (character == '\n')
        {
            out += "\\n";
        }
        else if (character == '\\')
        {
            out += "\\\\";
        }
        else
        {
            out += character;
        }
    }
    return out;
}

// One decimal place; snprintf cuts text that is too long instead of writing past the buffer.
std::string FormatRectangle(const ShellTextReport::Rectangle& rect)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "%.1f %.1f %.1f %.1f", rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
    return buffer;
}

// Padding to eight digits keeps a zero opacity visible, as in 0x00FFFFFF.
std::string FormatColour(u32 colour)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", colour);
    return buffer;
}

// Climbs from the component and puts each id in front: "label" in "panel" on the screen "Main"
// gives "Main.panel.label". The loop stops below the screen, whose id is added last if it has one.
// Without a screen it climbs to the topmost parent.
std::string PathOf(Component& component)
{
    std::string path;
    Component* screen = component.GetParentScreen();
    for (Component* at = &component; at != nullptr && at != screen; at = at->GetParent())
    {
        const std::string id = at->GetId()._GetPtr();
        path = path.empty() ? id : id + "." + path;
    }
    const std::string screenId = screen != nullptr ? screen->GetId()._GetPtr() : "";
    return screenId.empty() ? path : screenId + "." + path;
}
} // namespace ShellTextReportLocal
} // namespace

void ShellTextReport::Start(float windowWidth, float windowHeight)
{
    m_entries.clear();
    m_window = Rectangle();
    m_window.m_right = windowWidth;
    m_window.m_bottom = windowHeight;
    m_recording = true;
    // The observer holds this object's address, so the object has to stay alive and in place until
    // Stop.
    ComponentText::SetDrawObserver([this](ComponentText& text) { Add(text); });
}

void ShellTextReport::Stop()
{
    m_recording = false;
    ComponentText::SetDrawObserver(ComponentText::DrawObserver());
}

void ShellTextReport::Add(ComponentText& text)
{
    using namespace ShellTextReportLocal;
    Entry entry;
    entry.m_text = text.GetDisplayedString();
    VantleRectangleT<float> letters;
    // A text without characters or drawn bounds leaves no entry. The call also fills letters,
    // which is used below.
    if (entry.m_text.empty() || !text.GetDrawnTextLocalBounds(letters))
    {
        return;
    }
    entry.m_letters = FromRectangle(UIComponentTransform::Transform(text.GetAbsoluteTransform(), letters));
    entry.m_own = ScreenBounds(text);
    const Component* parent = text.GetParent();
    entry.m_parent = parent != nullptr ? ScreenBounds(*parent) : entry.m_own;
    entry.m_parent = HasSize(entry.m_parent) ? entry.m_parent : entry.m_own;
    // Only the direct parent counts. The cast gives null for a null parent, so a text without one
    // is plain text.
    entry.m_caption = dynamic_cast<const ComponentButton*>(parent) != nullptr;
    entry.m_colour = text.GetAbsoluteColour().GetARGB();
    entry.m_clip = m_window;
    const QuoinUI::Clipping::UIConvexHull& hull = text.GetScreenSpaceClippingBounds();
    if (hull.IsValid())
    {
        // Starting from the first vertex, not from zeros, keeps the window's corner out of the
        // box. Vertices (100, 50), (300, 50), (300, 90) and (100, 90) give 100 50 300 90; for a
        // slanted hull the box is larger than the hull.
        Rectangle clip{hull[0].x, hull[0].y, hull[0].x, hull[0].y};
        for (unsigned int i = 1; i < hull.GetVertexCount(); ++i)
        {
            clip.m_left = std::min(clip.m_left, hull[i].x);
            clip.m_right = std::max(clip.m_right, hull[i].x);
            clip.m_top = std::min(clip.m_top, hull[i].y);
            clip.m_bottom = std::max(clip.m_bottom, hull[i].y);
        }
        entry.m_clip = clip;
    }
    entry.m_path = PathOf(text);
    m_entries.push_back(std::move(entry));
}

// Readers depend on the order of the eight columns. Only the string is escaped; the path is
// written as it is.
std::string ShellTextReport::Format() const
{
    using namespace ShellTextReportLocal;
    std::string out;
    for (const Entry& entry : m_entries)
    {
        out += Escape(entry.m_text) + "\t" + FormatRectangle(entry.m_letters) + "\t" + FormatRectangle(entry.m_own) +
               "\t" + FormatRectangle(entry.m_parent) + "\t" + FormatRectangle(entry.m_clip) + "\t" +
               (entry.m_caption ? "caption" : "text") + "\t" + FormatColour(entry.m_colour) + "\t" + entry.m_path +
               "\n";
    }
    return out;
}

} // namespace Vantle
