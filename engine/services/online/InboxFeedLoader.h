#pragma once

#include "services/online/QMPInbox.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

/// Fills the account inbox from a feed document (the bundle's sample feed here). Each message
/// becomes an inbox message whose content document holds its text, its image and its link; the
/// message's audience selects it for this platform and its localisation for the device's
/// language. Links from the feed are kept only as http or https addresses, image and icon
/// locations only as relative paths without "..": anything else is dropped from the message.
class InboxFeedLoader
{
public:
    /// The bundle's sample feed.
    static const char* const kSampleFeedFile;
    /// The platform name this build reads in "msg_platform"; "default" when it is absent.
    static const char* const kPlatformName;
    /// The language codes the feed localises for, most specific first.
    static const char* const kLanguageCodes[];

    /// The messages of the feed text, for the language code ("" for none); false when the text
    /// is not a feed.
    static bool Parse(const std::string& feed, const std::string& language,
                      std::vector<std::unique_ptr<QMPInbox::InboxMessage>>& messages);
    /// Reads the bundle's sample feed into the inbox, for the device's language; false (the
    /// inbox unchanged) when the file is missing or is not a feed.
    static bool LoadSample(QMPInbox::HtmlInbox& inbox);
    /// The feed's code of a locale identifier such as "pt_BR" or "fr-FR", or "" when none fits.
    static std::string LanguageOf(const std::string& locale);

    /// An absolute http or https address without spaces or control characters.
    static bool IsSafeLink(const std::string& url);
    /// A relative path without "." or ".." elements, backslashes or control characters.
    static bool IsSafeImagePath(const std::string& path);

private:
    static bool HasControlOrSpaceOrEmpty(const std::string& text);
};

} // namespace Vantle
