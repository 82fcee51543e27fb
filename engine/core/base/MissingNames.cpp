#include "core/base/MissingNames.h"

#include "core/base/ConsoleLog.h"
#include "core/base/CriticalSection.h"

#include <string_view>

namespace Vantle
{
namespace
{
namespace MissingNamesLocal
{
/// A source path is shown from the first of these folders on: the build machine's checkout
/// folder says nothing about where in the code the name was asked for.
char const* const kSourceRoots[] = {"/game/", "/engine/", "/platform/", "/tests/"};

struct Registry
{
    /// Guards the records: sounds may be asked for from the audio thread.
    CriticalSection m_recordsLock;
    std::vector<MissingNames::Record> m_records;
};

// A function-local static: lookups may run while other static objects are still being made.
Registry& GetRegistry()
{
    static Registry s_registry;
    return s_registry;
}

std::string ShortPath(char const* path)
{
    std::string_view const whole(path != nullptr ? path : "");
    std::string_view::size_type first = std::string_view::npos;
    for (char const* root : kSourceRoots)
    {
        std::string_view::size_type const found = whole.find(root);
        if (found < first)
        {
            first = found;
        }
    }
    return std::string(first != std::string_view::npos ? whole.substr(first + 1) : whole);
}
} // namespace MissingNamesLocal
} // namespace

namespace MissingNames
{
char const* const kSoundCue = "sound cue";
char const* const kEmitter = "particle effect";
char const* const kTemplate = "entity template";
char const* const kTrigger = "screen trigger";
char const* const kWidget = "screen widget";
char const* const kString = "string-table key";
char const* const kAnimation = "sprite animation";
char const* const kDrawLayer = "UI draw layer";
char const* const kCallback = "UI callback";

std::string Record::Describe() const
{
    return "missing " + m_kind + " \"" + m_name + "\" asked at " + m_where;
}

std::string Where(Vantle::SourceLocation const& location)
{
    return MissingNamesLocal::ShortPath(location.file_name()) + ":" + std::to_string(location.line());
}

void Report(char const* kind, std::string const& name, std::string const& where)
{
    Record record{kind != nullptr ? kind : "", name, where};
    MissingNamesLocal::Registry& registry = MissingNamesLocal::GetRegistry();
    {
        ScopedCriticalSection guard(registry.m_recordsLock);
        for (Record const& known : registry.m_records)
        {
            if (known.m_kind == record.m_kind && known.m_name == record.m_name && known.m_where == record.m_where)
            {
                return;
            }
        }
        registry.m_records.push_back(record);
    }
    ConsoleLog::WriteDebugLine(record.Describe());
}

std::vector<Record> Reported()
{
    MissingNamesLocal::Registry& registry = MissingNamesLocal::GetRegistry();
    ScopedCriticalSection guard(registry.m_recordsLock);
    return registry.m_records;
}

void Clear()
{
    MissingNamesLocal::Registry& registry = MissingNamesLocal::GetRegistry();
    ScopedCriticalSection guard(registry.m_recordsLock);
    registry.m_records.clear();
}
} // namespace MissingNames
} // namespace Vantle
