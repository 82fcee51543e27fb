/*
 * Stands in for remote storage with a single feed compiled into the program. DownloadData only
 * records the path in a new handle, the two status queries answer true without looking at it, and
 * SaveResult decides from the path whether a file is written. The caller ends with DestroyHandle,
 * which frees the handle.
 */
#include "services/online/FireCppStorageService.h"

#include "core/io/File.h"

#include <cstring>

namespace Vantle
{

const char* const FireCppStorageService::kSampleFeedPath = "rich_inbox_sample";

// Each msg_body is itself JSON held in a string, so its inner quotes are escaped. The raw literal
// keeps those backslashes in the written file.
const char* const FireCppStorageService::kSampleFeed = R"({
  "messages": [
    {
      "msg_id": "welcome-1",
      "msg_type": "html",
      "msg_subject": "Welcome, commander",
      "msg_body": "[{\"type\":\"text\",\"text\":\"Your wyrm is fuelled and ready.\"},{\"type\":\"image\",\"texture\":\"inbox/welcome.png\"},{\"type\":\"hyperlink\",\"caption\":\"Read more\",\"href\":\"https://example.invalid/news\"}]",
      "btn_lbl": "Read more",
      "btn_url": "https://example.invalid/news",
      "img_url": "inbox/welcome.png",
      "msg_icon": "inbox/icon_news.png",
      "msg_read": false,
      "msg_mustPopUp": true,
      "msg_audience": { "msg_platform": { "default": true, "android": false, "pc": true } },
      "msg_localization": [
        { "msg_lang": "fr", "msg_subject": "Bienvenue, commandant", "msg_body": "Votre wyrm est pret.", "btn_lbl": "En savoir plus" }
      ],
      "conditions": [ [ { "inventoryCount": "gadget_shield == 0" } ] ]
    },
    {
      "msg_id": "update-2",
      "msg_type": "html",
      "msg_subject": "New cities to crush",
      "msg_body": "[{\"type\":\"text\",\"text\":\"Three new cities wait on the globe.\"}]",
      "btn_lbl": "",
      "btn_url": "",
      "img_url": "",
      "msg_read": true,
      "msg_mustPopUp": false
    }
  ]
}
)";

FireCppStorageService::FireCppStorageService(FireCppAppService*)
{
}

FireCppStorageService::~FireCppStorageService() = default;

bool FireCppStorageService::Initialise(const char*)
{
    return true;
}

FireCppStorageService::DownloadHandle* FireCppStorageService::DownloadData(const char* path)
{
    DownloadHandle* handle = new DownloadHandle();
    // A null path is stored as empty, which SaveResult later treats as no match.
    handle->m_path = path != nullptr ? path : "";
    return handle;
}

bool FireCppStorageService::IsComplete(const DownloadHandle*) const
{
    return true;
}

bool FireCppStorageService::IsSuccessful(const DownloadHandle*) const
{
    return true;
}

void FireCppStorageService::SaveResult(const DownloadHandle* handle, const char* destination, unsigned int fileSystemId)
{
    // Only the first 17 characters are compared, so "rich_inbox_sample/en" matches, while the
    // shorter "rich_inbox" does not.
    if (handle == nullptr || destination == nullptr || handle->m_path.compare(0, std::strlen(kSampleFeedPath), kSampleFeedPath) != 0)
    {
        return;
    }
    File output(destination, FileOpenMode::FILEOPENMODE_CREATE, fileSystemId);
    // A failed open is not reported; the caller sees only that no feed was written.
    if (!output.Open())
    {
        return;
    }
    output.Write(kSampleFeed, static_cast<unsigned int>(std::strlen(kSampleFeed)));
    output.Close();
}

void FireCppStorageService::DestroyHandle(DownloadHandle*& handle)
{
    delete handle;
    // A second call with the same pointer then deletes null, which does nothing.
    handle = nullptr;
}

} // namespace Vantle
