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
const float kDisplayWidth = 600.0f;
/// Light on the report screen's dark, see-through backing.
const u32 kTextColour = 0xFFE8F0FFu;
/// A record longer than this is cut, so one busy key cannot push the others off its line.
const size_t kMaxValueBytes = 160;
} // namespace ReportTextTargetLocal
} // namespace

const float ReportTextTarget::kLineHeight = 17.0f;

ReportTextTarget::ReportTextTarget(AsciiString const& reporterName)
    : m_reporterName(reporterName), m_records(), m_shown(), m_display(nullptr)
{
}

ReportTextTarget::~ReportTextTarget() = default;

Component* ReportTextTarget::GetDisplayComponent()
{
    using namespace ReportTextTargetLocal;
    if (m_display != nullptr || !UserInterfaceManager::IsInstanceValid())
        return m_display;
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    m_display = dynamic_cast<ComponentText*>(ui->CreateComponent(AsciiString(kTextType)));
    if (m_display == nullptr)
        return nullptr;
    SetNamedProperty(m_display, "localiseText", false);
    SetNamedProperty(m_display, "fontName", ui->GetDefaultFontName());
    SetNamedProperty(m_display, "fontSize", kFontSize);
    SetNamedProperty(m_display, "maxLines", kMaxLines);
    SetNamedProperty(m_display, "alignment", AsciiString("TopLeft"));
    SetNamedProperty(m_display, "colour", Colour(kTextColour));
    SetNamedProperty(m_display, "strokeSize", 0.0f);
    SetNamedProperty(m_display, "softShadowSize", 0.0f);
    SetNamedProperty(m_display, "width", kDisplayWidth);
    SetNamedProperty(m_display, "height", kLineHeight * static_cast<float>(kMaxLines));
    Refresh();
    return m_display;
}

void ReportTextTarget::ReleaseDisplayComponent(Component* component)
{
    if (component == m_display)
        m_display = nullptr;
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
    if (m_display != nullptr)
        SetNamedProperty(m_display, "text", AsciiString(m_shown.c_str()));
}

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
