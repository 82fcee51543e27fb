#pragma once

#include "core/runtime/ReportTarget.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <map>
#include <string>

namespace Vantle
{

class ComponentText;

namespace Profiling
{
namespace Internal
{

/// A viewer that shows what one reporter last said as plain text: one line per record key,
/// "key: value", the value written as compact JSON. The report screen makes one for every
/// reporter the running game has, so the reports are on show as soon as the screen opens.
class ReportTextTarget : public ReportTarget
{
public:
    /// Lines shown at most, so that every reporter's page fits the screen at once; a report with
    /// more keys shows the first ones in key order.
    static constexpr int kMaxLines = 5;
    /// The height of one line of the display, in workspace units.
    static const float kLineHeight;

    explicit ReportTextTarget(AsciiString const& reporterName);
    ~ReportTextTarget() override;

    ReportTextTarget(ReportTextTarget const&) = delete;
    ReportTextTarget& operator=(ReportTextTarget const&) = delete;

    /// A text component made on the first call (held by the tree it is placed in until it is
    /// handed back through ReleaseDisplayComponent, which destroys it).
    Component* GetDisplayComponent() override;
    void ReleaseDisplayComponent(Component* component) override;
    /// Keeps the record under its key and rewrites the display.
    void ReceiveRecord(unsigned int frame, AsciiString const& key, Json::Value const& record) override;

    AsciiString const& GetReporterName() const { return m_reporterName; }
    /// The text the display shows (empty until a record arrives).
    std::string const& GetShownText() const { return m_shown; }

private:
    void Refresh();

    AsciiString m_reporterName;
    /// The last record of each key, written out.
    std::map<std::string, std::string> m_records;
    std::string m_shown;
    /// Not owned: it lives in the report screen's tree while shown, and goes with that tree.
    GameCore::GameCoreEntityWeakPtr<ComponentText> m_display;
};

} // namespace Internal
} // namespace Profiling
} // namespace Vantle
