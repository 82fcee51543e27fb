/*
 * Turns a JSON feed into inbox messages and can fill an inbox from a bundled sample. LoadSample
 * reads the file, reduces the device locale to a known language code and calls Parse, which
 * filters the entries by platform and passes each remaining one to MakeMessage. There the texts
 * are localised, the body becomes a list of text, image and hyperlink items, and paths and links
 * that fail IsSafeImagePath or IsSafeLink are left out. The inbox is changed only after the whole
 * feed has been parsed.
 */
#include "services/online/InboxFeedLoader.h"

#include "core/device/DeviceProperties.h"
#include "core/io/File.h"
#include "core/json/JsonParser.h"

#include <strings.h>

#include <cctype>

namespace
{
namespace InboxFeedLoaderLocal
{
const char kMessages[] = "messages";
const char kId[] = "msg_id";
const char kType[] = "msg_type";
const char kSubject[] = "msg_subject";
const char kBody[] = "msg_body";
const char kButtonLabel[] = "btn_lbl";
const char kButtonUrl[] = "btn_url";
const char kImageUrl[] = "img_url";
const char kIcon[] = "msg_icon";
const char kRead[] = "msg_read";
const char kMustPopUp[] = "msg_mustPopUp";
const char kAudience[] = "msg_audience";
const char kPlatform[] = "msg_platform";
const char kDefaultPlatform[] = "default";
const char kLocalization[] = "msg_localization";
const char kLanguage[] = "msg_lang";
const char kItems[] = "msg_items";
const char kItemType[] = "type";
// Serves both as an item's type and as the name of the member that holds its text.
const char kText[] = "text";
const char kImage[] = "image";
const char kTexture[] = "texture";
const char kHyperlink[] = "hyperlink";
const char kCaption[] = "caption";
const char kHref[] = "href";
const char* const kSchemes[] = {"http://", "https://"};
/// The sample feed is small; anything larger is not it.
const unsigned int kMaxFeedBytes = 1024 * 1024;

// A missing member, or one that is not a string, reads as empty. The object test comes first
// because JsonCpp does not allow lookup by name on other kinds of value, such as numbers or
// arrays.
std::string Text(const Json::Value& object, const char* name)
{
    return object.isObject() && object[name].isString() ? object[name].asString() : std::string();
}

// Only a real JSON true counts: the number 1 or the text "true" reads as false.
bool Flag(const Json::Value& object, const char* name)
{
    return object.isObject() && object[name].isBool() && object[name].asBool();
}

bool HasControlOrSpace(const std::string& text)
{
    // Reading the bytes as unsigned keeps UTF-8 bytes such as 0xC3 from comparing as negative
    // numbers, which would count them as control characters.
    for (unsigned char c : text)
    {
        if (c <= 0x20 || c == 0x7F)
        {
            return true;
        }
    }
    return false;
}

/// Whether the message is meant for this platform: its own entry, else "default", else yes.
bool IsForThisPlatform(const Json::Value& message)
{
    // The null singleton stands in for a missing level, so the lookup needs no pointers and ends
    // at the object test below.
    const Json::Value& audience = message.isObject() ? message[kAudience] : Json::Value::nullSingleton();
    const Json::Value& platforms = audience.isObject() ? audience[kPlatform] : Json::Value::nullSingleton();
    if (!platforms.isObject())
    {
        return true;
    }
    const char* keys[] = {Vantle::InboxFeedLoader::kPlatformName, kDefaultPlatform};
    for (const char* key : keys)
    {
        // An entry that is not a boolean is passed over. With "pc" false and "default" true the
        // answer is false, as the platform's own entry is tried first.
        if (platforms[key].isBool())
        {
            return platforms[key].asBool();
        }
    }
    return true;
}

/// The localisation entry of the language, or null.
const Json::Value* FindLocalisation(const Json::Value& message, const std::string& language)
{
    const Json::Value& entries = message[kLocalization];
    if (language.empty() || !entries.isArray())
    {
        return nullptr;
    }
    for (const Json::Value& entry : entries)
    {
        // The comparison is exact and the first match wins. The feed must spell languages as
        // LanguageOf returns them: an entry "pt-BR" or "pt" does not serve the language "pt-br".
        if (Text(entry, kLanguage) == language)
        {
            return &entry;
        }
    }
    return nullptr;
}

Json::Value Item(const char* type, const char* member, const std::string& value)
{
    Json::Value item(Json::objectValue);
    item[kItemType] = type;
    item[member] = value;
    return item;
}

/// The body's items: a JSON array of items as it stands, any other text as one paragraph.
/// Images and links that fail the checks are left out.
Json::Value BodyItems(const std::string& body)
{
    using Vantle::InboxFeedLoader;
    Json::Value parsed;
    Json::Value items(Json::arrayValue);
    // Valid JSON that is not an array, such as an object, is also shown as plain text. An empty
    // body gives no items at all.
    if (!Vantle::JsonParser::Parse(body, parsed) || !parsed.isArray())
    {
        if (!body.empty())
        {
            items.append(Item(kText, kText, body));
        }
        return items;
    }
    for (const Json::Value& item : parsed)
    {
        const std::string type = Text(item, kItemType);
        if (type == kText)
        {
            // Items are rebuilt from their known members, so extra members in the feed do not
            // reach the message. Items of an unknown type are dropped.
            items.append(Item(kText, kText, Text(item, kText)));
        }
        else if (type == kImage && InboxFeedLoader::IsSafeImagePath(Text(item, kTexture)))
        {
            items.append(Item(kImage, kTexture, Text(item, kTexture)));
        }
        else if (type == kHyperlink && InboxFeedLoader::IsSafeLink(Text(item, kHref)))
        {
            Json::Value link = Item(kHyperlink, kHref, Text(item, kHref));
            link[kCaption] = Text(item, kCaption);
            items.append(link);
        }
    }
    return items;
}

Json::Value* FindItem(Json::Value& items, const char* type)
{
    for (Json::Value& item : items)
    {
        if (Text(item, kItemType) == type)
        {
            return &item;
        }
    }
    return nullptr;
}

std::unique_ptr<QMPInbox::InboxMessage> MakeMessage(const Json::Value& source, const std::string& language)
{
    using Vantle::InboxFeedLoader;
    std::unique_ptr<QMPInbox::InboxMessage> message = std::make_unique<QMPInbox::InboxMessage>();
    const Json::Value* localised = FindLocalisation(source, language);
    const Json::Value& texts = localised != nullptr ? *localised : source;
    message->m_id = Text(source, kId);
    message->m_type = Text(source, kType);
    // Subject and body fall back separately: an entry with only a subject gives the localised
    // subject with the source's body. A localised string that is empty still counts as present.
    message->m_subject = Text(localised != nullptr && texts[kSubject].isString() ? texts : source, kSubject);
    message->m_title = message->m_subject;
    message->m_read = Flag(source, kRead);
    message->m_mustPopUp = Flag(source, kMustPopUp);
    const std::string icon = Text(source, kIcon);
    message->m_avatar = InboxFeedLoader::IsSafeImagePath(icon) ? icon : std::string();
    Json::Value items = BodyItems(Text(localised != nullptr && texts[kBody].isString() ? texts : source, kBody));
    const std::string image = Text(source, kImageUrl);
    // The message's own image is only added when the body brought none that passed the checks; the
    // button link below follows the same rule.
    if (FindItem(items, kImage) == nullptr && InboxFeedLoader::IsSafeImagePath(image))
    {
        items.append(Item(kImage, kTexture, image));
    }
    const std::string url = Text(source, kButtonUrl);
    Json::Value* link = FindItem(items, kHyperlink);
    if (link == nullptr && InboxFeedLoader::IsSafeLink(url))
    {
        Json::Value added = Item(kHyperlink, kHref, url);
        added[kCaption] = Text(source, kButtonLabel);
        // JsonCpp's append returns the stored element, so the caption change below reaches the
        // array and not the local copy.
        link = &items.append(added);
    }
    // The localised label replaces the caption of the first hyperlink, even when that link came
    // from the body and not from the button.
    if (link != nullptr && localised != nullptr && texts[kButtonLabel].isString())
    {
        (*link)[kCaption] = texts[kButtonLabel].asString();
    }
    message->m_content = Json::Value(Json::objectValue);
    // This copies the items, so it has to come after the last change made through link.
    message->m_content[kItems] = items;
    return message;
}
} // namespace InboxFeedLoaderLocal
} // namespace

namespace Vantle
{

const char* const InboxFeedLoader::kSampleFeedFile = "inbox/rich_inbox_sample.json";
const char* const InboxFeedLoader::kPlatformName = "pc";
// Entries are lower case with hyphens because LanguageOf compares them with a code in that form.
// The closing null ends its loop and must stay last.
const char* const InboxFeedLoader::kLanguageCodes[] = {"es-es", "pt-br", "zh-chs", "zh-cht", "es", "pt", "en",
                                                       "fr",    "it",    "de",     "el",     "ar", "ja", "ko",
                                                       "pl",    "ru",    "tr",     "th",     "vi", "id", nullptr};

bool InboxFeedLoader::IsSafeLink(const std::string& url)
{
    if (HasControlOrSpaceOrEmpty(url))
    {
        return false;
    }
    for (const char* scheme : InboxFeedLoaderLocal::kSchemes)
    {
        const size_t length = std::char_traits<char>::length(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0)
        {
            return true;
        }
    }
    return false;
}

bool InboxFeedLoader::IsSafeImagePath(const std::string& path)
{
    // Only relative paths with forward slashes pass. The colon test also refuses drive letters and
    // URL schemes.
    if (HasControlOrSpaceOrEmpty(path) || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
    {
        return false;
    }
    size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty element and refuses the path.
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        const std::string element = path.substr(start, end - start);
        if (element.empty() || element == "." || element == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool InboxFeedLoader::HasControlOrSpaceOrEmpty(const std::string& text)
{
    return text.empty() || InboxFeedLoaderLocal::HasControlOrSpace(text);
}

std::string InboxFeedLoader::LanguageOf(const std::string& locale)
{
    std::string code;
    for (char c : locale)
    {
        // "pt_BR" becomes "pt-br", which is a known code as it stands.
        code += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The first pass tries the full code, the second only the part before the hyphen. "nl-nl"
    // fails both times and gives an empty string, for which FindLocalisation returns null, so the
    // message keeps its own texts.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const char* const* known = kLanguageCodes; *known != nullptr; ++known)
        {
            if (code == *known)
            {
                return code;
            }
        }
        // Then the language alone: "fr-ca" reads as "fr".
        code = code.substr(0, code.find('-'));
    }
    return std::string();
}

bool InboxFeedLoader::Parse(const std::string& feed, const std::string& language,
                            std::vector<std::unique_ptr<QMPInbox::InboxMessage>>& messages)
{
    using namespace InboxFeedLoaderLocal;
    Json::Value document;
    if (!JsonParser::Parse(feed, document) || !document.isObject() || !document[kMessages].isArray())
    {
        return false;
    }
    // Cleared only once the feed has the expected shape, so a false result leaves the caller's
    // list as it was.
    messages.clear();
    for (const Json::Value& source : document[kMessages])
    {
        // The object test must stay ahead of MakeMessage, since FindLocalisation looks up a member
        // of the source without checking its type.
        if (source.isObject() && IsForThisPlatform(source))
        {
            messages.push_back(MakeMessage(source, language));
        }
    }
    return true;
}

bool InboxFeedLoader::LoadSample(QMPInbox::HtmlInbox& inbox)
{
    File file(kSampleFeedFile, FileOpenMode::FILEOPENMODE_READ, 0);
    // The size is tested first, so a file above 1024 * 1024 = 1048576 bytes is refused before Load
    // runs; one of exactly that size is still accepted.
    if (File::SizeOfFile(kSampleFeedFile) > InboxFeedLoaderLocal::kMaxFeedBytes || !file.Load(nullptr, 0) ||
        file.Data() == nullptr)
    {
        return false;
    }
    // The size is passed along, so the file's data needs no terminating zero.
    const std::string text(static_cast<const char*>(file.Data()), file.Size());
    const DeviceProperties* properties = DeviceProperties::m_instance;
    const char* locale = properties != nullptr ? properties->GetProperty(DeviceProperties::LOCALE) : nullptr;
    std::vector<std::unique_ptr<QMPInbox::InboxMessage>> messages;
    // Without device properties or a locale the language is empty and the messages keep their
    // unlocalised texts.
    if (!Parse(text, LanguageOf(locale != nullptr ? locale : ""), messages))
    {
        return false;
    }
    // Ownership of the messages passes to the inbox here. A feed with an empty message array also
    // gets this far and hands over an empty list.
    inbox.SetMessages(std::move(messages));
    return true;
}

} // namespace Vantle
