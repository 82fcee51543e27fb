#include "application/ReportTextTarget.h"

#include "core/math/Colour.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <json/value.h>
#include <json/writer.h>

namespace Vantle
{
namespace Profiling
{
namespace Internal
{

namespace
{
namespace ReportTextTargetLocal
{
char const* const kTextType = "ComponentText";
const float kFontSize = 11.0f;
/// Added to the point size to step the lines: the glyphs stand taller than their point size.
const int kLineSpacing = 6;
const float kDisplayWidth = 600.0f;
/// Light on the report screen's dark, see-through backing.
const u32 kTextColour = 0xFFE8F0FFu;
/// A record longer than this is cut, so that each stays on its one line.
const size_t kMaxValueBytes = 120;
} // namespace ReportTextTargetLocal
} // namespace

const float ReportTextTarget::kLineHeight = 17.0f;

ReportTextTarget::ReportTextTarget(AsciiString const& reporterName)
    : m_reporterName(reporterName), m_records(), m_shown(), m_display()
{
}

ReportTextTarget::~ReportTextTarget() = default;

Component* ReportTextTarget::GetDisplayComponent()
{
    using namespace ReportTextTargetLocal;
    if (ComponentText* shown = m_display.Get())
        return shown;
    if (!UserInterfaceManager::IsInstanceValid())
        return nullptr;
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    ComponentText* display = dynamic_cast<ComponentText*>(ui->CreateComponent(AsciiString(kTextType)));
    if (display == nullptr)
        return nullptr;
    m_display = display;
    SetNamedProperty(display, "localiseText", false);
    SetNamedProperty(display, "fontName", ui->GetDefaultFontName());
    SetNamedProperty(display, "fontSize", kFontSize);
    SetNamedProperty(display, "maxLines", kMaxLines);
    SetNamedProperty(display, "verticalSpacing", kLineSpacing);
    SetNamedProperty(display, "alignment", AsciiString("TopLeft"));
    SetNamedProperty(display, "colour", Colour(kTextColour));
    SetNamedProperty(display, "strokeSize", 0.0f);
    SetNamedProperty(display, "softShadowSize", 0.0f);
    SetNamedProperty(display, "width", kDisplayWidth);
    SetNamedProperty(display, "height", kLineHeight * static_cast<float>(kMaxLines));
    Refresh();
    SetNamedProperty(display, "text", AsciiString(m_shown.c_str()));
    return display;
}

void ReportTextTarget::ReleaseDisplayComponent(Component*)
{
    // The one display this target makes comes back taken out of the screen's tree, so it goes
    // here; it may be gone already with that tree.
    ComponentText* shown = m_display.Get();
    m_display.Clear();
    if (shown != nullptr && UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->DeleteComponent(shown);
}

void ReportTextTarget::ReceiveRecord(unsigned int, AsciiString const& key, Json::Value const& record)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    std::string value = Json::writeString(builder, record);
    if (value.size() > ReportTextTargetLocal::kMaxValueBytes)
        value.resize(ReportTextTargetLocal::kMaxValueBytes);
    m_records[std::string(key._GetPtr())] = value;
    Refresh();
}

void ReportTextTarget::Refresh()
{
    std::string text;
    int lines = 0;
    for (auto const& record : m_records)
    {
        if (lines == kMaxLines)
            break;
        if (!text.empty())
            text += '\n';
        text += record.first + ": " + record.second;
        ++lines;
    }
    if (text == m_shown)
        return;
    m_shown = text;
    if (ComponentText* display = m_display.Get())
        SetNamedProperty(display, "text", AsciiString(m_shown.c_str()));
}

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
