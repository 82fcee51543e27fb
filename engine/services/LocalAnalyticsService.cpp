/*
 * Turns analytics calls into JSON lines and keeps the newest of them in one size-limited file.
 * Each public call builds a small object of its own fields and passes it to Record, which adds the
 * time, the kind and the event parameters and queues the finished line. Update hands the queue to
 * Flush, which reads the old file, appends the queued lines, drops the oldest and writes the whole
 * file again. Values under names that look secret are replaced before a line is built, so neither
 * the queue nor the file holds them.
 */
#include "services/LocalAnalyticsService.h"

#include "core/io/File.h"
#include "core/runtime/Timing.h"
#include "services/Provider_LocalAnalytics.h"
#include "services/ServiceManager.h"

#include <json/value.h>
#include <json/writer.h>

#include <string_view>

namespace
{
namespace LocalAnalyticsServiceLocal
{
// Fragments of names whose values are credentials or identities, compared ignoring case.
const char* const kSecretFragments[] = {"password", "passwd", "secret", "token", "credential",
                                        "auth",     "session", "apikey", "api_key", "private"};

// Only A to Z are changed, so the result does not depend on the locale. Null gives an empty
// string, in which no fragment can be found.
std::string LowerAscii(const char* text)
{
    std::string result(text != nullptr ? text : "");
    for (char& character : result)
    {
        if (character >= 'A' && character <= 'Z')
        {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return result;
}

// A null text becomes a JSON null, which keeps it distinct from an empty text in the file.
Json::Value Text(const char* text)
{
    return text != nullptr ? Json::Value(text) : Json::Value(Json::nullValue);
}

Json::Value Int64(i64 value)
{
    // The cast selects the 64-bit constructor of Json::Value, whichever built-in type i64 stands
    // for.
    return Json::Value(static_cast<Json::Int64>(value));
}

/// The value an entry may be recorded with.
Json::Value ParamValue(const Vantle::AnalyticsV2EventParamList::Param& param)
{
    // The name is tested before the kind, so a number under a secret name is redacted just like a
    // text.
    if (Vantle::LocalAnalyticsService::IsSecretName(param.m_name.c_str()))
    {
        return Json::Value(Vantle::LocalAnalyticsService::kRedacted);
    }
    switch (param.m_kind)
    {
    case Vantle::AnalyticsV2EventParamList::VALUEKIND_TEXT:
        // A text parameter without a text is recorded as null and keeps its name in the record.
        return param.m_hasText ? Json::Value(param.m_text) : Json::Value(Json::nullValue);
    case Vantle::AnalyticsV2EventParamList::VALUEKIND_INTEGER:
        return Int64(param.m_integer);
    case Vantle::AnalyticsV2EventParamList::VALUEKIND_DOUBLE:
        return Json::Value(param.m_double);
    default:
        return Json::Value(Json::nullValue);
    }
}
} // namespace LocalAnalyticsServiceLocal
} // namespace

namespace Vantle
{

const char* const LocalAnalyticsService::kFileName = "AnalyticsEvents.jsonl";
const char* const LocalAnalyticsService::kRedacted = "<redacted>";

// The manager may be null: Flush then finds no file system and writes nothing.
LocalAnalyticsService::LocalAnalyticsService(ServiceManager* manager) : m_manager(manager), m_pending() {}

// Lines still queued at this point go with the queue, because Update is what writes them.
LocalAnalyticsService::~LocalAnalyticsService() = default;

AsciiString LocalAnalyticsService::GetProviderName() const
{
    return AsciiString(Provider_LocalAnalytics::kProviderName);
}

bool LocalAnalyticsService::IsSecretName(const char* name)
{
    // A fragment counts anywhere in the name: "AuthToken" becomes "authtoken" and matches "token",
    // and "sessionCount" matches "session". Longer harmless words match too, as "author" contains
    // "auth". A null name matches nothing.
    const std::string lowered = LocalAnalyticsServiceLocal::LowerAscii(name);
    for (const char* fragment : LocalAnalyticsServiceLocal::kSecretFragments)
    {
        if (lowered.find(fragment) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

// Builds one line and queues it without touching the file. A call Emit("win") without parameters
// gives {"event":"win","kind":"Emit","time":...} and a line break. Fields named "time" or "kind"
// would replace the values set first, so callers must use other names.
void LocalAnalyticsService::Record(const char* kind, const Json::Value& fields, const Params* params)
{
    Json::Value record(Json::objectValue);
    record["time"] = static_cast<Json::UInt64>(Timing::GetSecondsSinceEpoch());
    record["kind"] = kind;
    for (const std::string& name : fields.getMemberNames())
    {
        record[name] = fields[name];
    }
    // The "params" member is left out when there are no parameters, so readers must not expect it
    // in every record.
    if (params != nullptr && params->GetCount() > 0)
    {
        Json::Value values(Json::objectValue);
        for (u32 index = 0; index < params->GetCount(); ++index)
        {
            const Params::Param& param = params->GetParam(index);
            // Parameters sit in an object of their own, so their names cannot overwrite the
            // record's fields. If a name occurs twice, the later value wins.
            values[param.m_name] = LocalAnalyticsServiceLocal::ParamValue(param);
        }
        record["params"] = values;
    }
    // One line per record: the writer escapes line breaks inside texts.
    Json::FastWriter writer;
    std::string line = writer.write(record);
    // Flush splits the file at line breaks, so a queued line must end with one or it would run
    // into the next record.
    if (line.empty() || line.back() != '\n')
    {
        line.push_back('\n');
    }
    // Making room before the push keeps the queue at 256 lines at most. With 300 calls between two
    // updates, the first 44 records are dropped.
    if (m_pending.size() >= kMaxPendingRecords)
    {
        m_pending.pop_front();
    }
    m_pending.push_back(line);
}

void LocalAnalyticsService::Update()
{
    // Returning early avoids reading and rewriting the file on updates without new records.
    if (m_pending.empty())
    {
        return;
    }
    Flush();
    // The queue is emptied whatever Flush returned, so lines that could not be written are not
    // tried again.
    m_pending.clear();
}

// Rewrites the file as a whole, since dropping old records from its front cannot be done by
// appending. False means that there was no file system or that opening, writing or closing failed.
bool LocalAnalyticsService::Flush()
{
    // Without a named file system there is no save folder to write to; never guess one.
    const u32 fileSystemId = m_manager != nullptr ? m_manager->GetFileSystemId() : 0;
    if (fileSystemId == 0)
    {
        return false;
    }
    std::deque<std::string> lines;
    {
        // The inner block ends the reading File before the same name is opened for writing. A
        // missing file is no error: the new content is then just the queued lines.
        File existing(kFileName, FileOpenMode::FILEOPENMODE_READ, fileSystemId);
        if (existing.Load(nullptr, 0) && existing.Data() != nullptr)
        {
            const std::string_view text(static_cast<const char*>(existing.Data()), existing.Size());
            size_t start = 0;
            while (start < text.size())
            {
                size_t end = text.find('\n', start);
                // Each piece keeps its line break, so joining the pieces gives back the same
                // bytes. For "a\nbc\n" the first break is at 1, so end is 2 and the piece is
                // "a\n"; the next piece runs from 2 to 5.
                end = end == std::string_view::npos ? text.size() : end + 1;
                // The text is copied because the view points into the buffer of the File, which
                // ends with this block.
                lines.emplace_back(text.substr(start, end - start));
                start = end;
            }
        }
    }
    // Queued lines go behind the old ones, so the front of the list is the oldest record.
    lines.insert(lines.end(), m_pending.begin(), m_pending.end());
    size_t total = 0;
    for (const std::string& line : lines)
    {
        total += line.size();
    }
    // Whole lines are removed, so no record is cut in half. With 65500 old and 100 new bytes the
    // total is 65600, and old lines go until it is 65536 or less. A single line above the limit is
    // dropped as well, which leaves an empty file.
    while (!lines.empty() && total > kMaxFileBytes)
    {
        total -= lines.front().size();
        lines.pop_front();
    }
    std::string content;
    content.reserve(total);
    for (const std::string& line : lines)
    {
        content += line;
    }
    File output(kFileName, FileOpenMode::FILEOPENMODE_CREATE, fileSystemId);
    if (!output.Open())
    {
        return false;
    }
    const bool written = output.Write(content.data(), static_cast<unsigned int>(content.size()));
    // Close stands first so that it runs even after a failed write.
    return output.Close() && written;
}

void LocalAnalyticsService::SetUserId(const char* id)
{
    // The id identifies the player: only the fact that one was set is recorded.
    Json::Value fields(Json::objectValue);
    // An empty id counts as not set, the same as null.
    fields["set"] = id != nullptr && *id != '\0';
    Record("SetUserId", fields, nullptr);
}

void LocalAnalyticsService::SetUserProperty(const char* name, const char* value)
{
    Json::Value fields(Json::objectValue);
    fields["name"] = LocalAnalyticsServiceLocal::Text(name);
    // Only the value is hidden: the name is still recorded, so the file shows that the property
    // was set. The numeric overloads follow the same rule.
    fields["value"] = IsSecretName(name) ? Json::Value(kRedacted) : LocalAnalyticsServiceLocal::Text(value);
    Record("SetUserProperty", fields, nullptr);
}

void LocalAnalyticsService::SetUserProperty(const char* name, i64 value)
{
    Json::Value fields(Json::objectValue);
    fields["name"] = LocalAnalyticsServiceLocal::Text(name);
    fields["value"] = IsSecretName(name) ? Json::Value(kRedacted) : LocalAnalyticsServiceLocal::Int64(value);
    Record("SetUserProperty", fields, nullptr);
}

void LocalAnalyticsService::SetUserProperty(const char* name, double value)
{
    Json::Value fields(Json::objectValue);
    fields["name"] = LocalAnalyticsServiceLocal::Text(name);
    fields["value"] = IsSecretName(name) ? Json::Value(kRedacted) : Json::Value(value);
    Record("SetUserProperty", fields, nullptr);
}

void LocalAnalyticsService::Emit(const char* eventName, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["event"] = LocalAnalyticsServiceLocal::Text(eventName);
    Record("Emit", fields, &params);
}

void LocalAnalyticsService::EmitAdShown(const char* first, const char* second, const Params& params)
{
    Json::Value fields(Json::objectValue);
    // The first append turns the missing member into an array. A null text is appended as null, so
    // each argument keeps its position: first at index 0, second at index 1.
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    Record("EmitAdShown", fields, &params);
}

void LocalAnalyticsService::EmitAdClicked(const char* first, const char* second, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    Record("EmitAdClicked", fields, &params);
}

void LocalAnalyticsService::EmitVirtualCurrencyEarned(const char* first, const char* second, const char* third,
                                                      double amount, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(third));
    // The amount has a member of its own, so "args" holds nothing but the three texts in call
    // order.
    fields["amount"] = amount;
    Record("EmitVirtualCurrencyEarned", fields, &params);
}

void LocalAnalyticsService::EmitVirtualCurrencySpent(const char* first, const char* second, const char* third,
                                                     double amount, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(third));
    fields["amount"] = amount;
    Record("EmitVirtualCurrencySpent", fields, &params);
}

void LocalAnalyticsService::EmitIAPBegin(const char* first, const char* second, const char* third, double price,
                                         const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(third));
    fields["price"] = price;
    Record("EmitIAPBegin", fields, &params);
}

void LocalAnalyticsService::EmitIAPPurchased(bool flag, const char* first, const char* second, double value,
                                             const char* third, double price, const Params& params)
{
    // The third text is the store's receipt or transaction: never recorded.
    Json::Value fields(Json::objectValue);
    fields["flag"] = flag;
    fields["args"].append(LocalAnalyticsServiceLocal::Text(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(second));
    fields["value"] = value;
    // The placeholder shows that a third text was given, and null that there was none. It stays
    // out of "args", which has two entries here.
    fields["receipt"] = third != nullptr ? Json::Value(kRedacted) : Json::Value(Json::nullValue);
    fields["price"] = price;
    Record("EmitIAPPurchased", fields, &params);
}

void LocalAnalyticsService::EmitLevelUp(i64 level, const Params& params)
{
    Json::Value fields(Json::objectValue);
    // The level is a number here but a text in the level start and end records, so readers must
    // look at the kind first.
    fields["level"] = LocalAnalyticsServiceLocal::Int64(level);
    Record("EmitLevelUp", fields, &params);
}

void LocalAnalyticsService::EmitScore(i64 first, i64 second, const char* text, const Params& params)
{
    Json::Value fields(Json::objectValue);
    // The array mixes types: EmitScore(10, 2, "x") gives [10,2,"x"].
    fields["args"].append(LocalAnalyticsServiceLocal::Int64(first));
    fields["args"].append(LocalAnalyticsServiceLocal::Int64(second));
    fields["args"].append(LocalAnalyticsServiceLocal::Text(text));
    Record("EmitScore", fields, &params);
}

void LocalAnalyticsService::EmitTutorialBegin(i64 value, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["value"] = LocalAnalyticsServiceLocal::Int64(value);
    Record("EmitTutorialBegin", fields, &params);
}

void LocalAnalyticsService::EmitTutorialComplete(i64 value, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["value"] = LocalAnalyticsServiceLocal::Int64(value);
    Record("EmitTutorialComplete", fields, &params);
}

void LocalAnalyticsService::EmitAchivementUnlocked(const char* id, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["achievement"] = LocalAnalyticsServiceLocal::Text(id);
    // The kind repeats the method's exact spelling, so a search of the file must use it too.
    Record("EmitAchivementUnlocked", fields, &params);
}

void LocalAnalyticsService::EmitLevelStarted(const char* level, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["level"] = LocalAnalyticsServiceLocal::Text(level);
    Record("EmitLevelStarted", fields, &params);
}

void LocalAnalyticsService::EmitLevelEnded(const char* level, bool flag, const Params& params)
{
    Json::Value fields(Json::objectValue);
    fields["level"] = LocalAnalyticsServiceLocal::Text(level);
    fields["flag"] = flag;
    Record("EmitLevelEnded", fields, &params);
}

} // namespace Vantle
