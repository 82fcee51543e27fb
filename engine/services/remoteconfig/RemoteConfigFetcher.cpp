/*
 * Downloads a data file and its signature with two GET requests and writes both to a file system
 * when the signature verifies. Fetch makes a new shared state and gives it to both response
 * callbacks; whichever answer comes second stores the pair and calls the completion. Failed
 * answers count as well, so the completion then gets false instead of waiting.
 */
#include "services/remoteconfig/RemoteConfigFetcher.h"

#include "core/io/File.h"
#include "core/net/HttpClient.h"
#include "core/net/HttpRequest.h"
#include "core/net/HttpResponse.h"
#include "services/remoteconfig/RemoteConfigSignatureKey.h"
#include "services/remoteconfig/RemoteConfigKeys.h"

#include <vector>

namespace
{
namespace RemoteConfigFetcherLocal
{
const char* const kDataExtension = ".dat";
const char* const kSignatureExtension = ".sig";
const int kHttpOk = 200;

// Indexes m_ok, m_bytes and the extensions array in Fetch, so all three must keep this order.
// PART_COUNT is also the number of answers awaited.
enum Part
{
    PART_DATA,
    PART_SIGNATURE,
    PART_COUNT
};

bool WriteWhole(const std::string& path, const std::vector<u8>& bytes, u32 fileSystemId)
{
    Vantle::File file(path.c_str(), Vantle::FileOpenMode::FILEOPENMODE_CREATE, fileSystemId);
    if (!file.Open())
        return false;
    // The result is kept aside so that Close runs even after a failed write; a write error may
    // show only at the close, so both must succeed.
    const bool written = file.Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    const bool closed = file.Close();
    return written && closed;
}
} // namespace RemoteConfigFetcherLocal
} // namespace

namespace Vantle
{

struct RemoteConfigFetcher::State
{
    bool m_active = false;
    std::string m_name;
    u32 m_fileSystemId = 0;
    Completion m_completion;
    u32 m_answers = 0;
    bool m_ok[RemoteConfigFetcherLocal::PART_COUNT] = {};
    std::vector<u8> m_bytes[RemoteConfigFetcherLocal::PART_COUNT];

    void OnResponse(int part, HttpResponse* response)
    {
        using namespace RemoteConfigFetcherLocal;
        // The callbacks can outlive the fetcher, whose destructor clears this flag; a late answer
        // then ends here.
        if (!m_active)
            return;
        m_ok[part] = response != nullptr && response->IsCompleted() && response->GetStatus() == kHttpOk;
        if (m_ok[part])
            m_bytes[part] = response->GetBody();
        // The first answer makes the count 1, below 2, and returns; the second makes it 2 and goes
        // on, in whichever order the parts arrive.
        if (++m_answers < PART_COUNT)
            return;
        const bool stored = Store();
        // The completion is copied and the state reset before the call, so that the completion may
        // itself begin another fetch.
        Completion completion = m_completion;
        m_active = false;
        m_completion = Completion();
        m_bytes[PART_DATA].clear();
        m_bytes[PART_SIGNATURE].clear();
        completion(stored);
    }

    /// Keeps the pair only when it checks: a damaged download never replaces a good cache.
    bool Store()
    {
        using namespace RemoteConfigFetcherLocal;
        const std::vector<u8>& data = m_bytes[PART_DATA];
        const std::vector<u8>& signature = m_bytes[PART_SIGNATURE];
        if (!m_ok[PART_DATA] || !m_ok[PART_SIGNATURE] ||
            !GetRemoteConfigRSAKey().Verify(data.data(), static_cast<u32>(data.size()), signature.data(),
                                            static_cast<u32>(signature.size())))
        {
            return false;
        }
        // A crash between the two replacements leaves a pair that fails its check, so the
        // reader ignores it rather than trusting a mismatched signature.
        return WriteWhole(m_name + kDataExtension, data, m_fileSystemId) &&
               WriteWhole(m_name + kSignatureExtension, signature, m_fileSystemId);
    }
};

RemoteConfigFetcher::RemoteConfigFetcher(HttpClient& client) : m_client(client), m_state(std::make_shared<State>()) {}

RemoteConfigFetcher::~RemoteConfigFetcher()
{
    m_state->m_active = false;
}

bool RemoteConfigFetcher::IsPlainName(const char* name)
{
    // The name becomes both the end of a URL and a file name, so "config" passes while "a/b" and
    // ".." do not.
    if (name == nullptr || *name == '\0')
        return false;
    const std::string text(name);
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos && text != "." &&
           text != "..";
}

bool RemoteConfigFetcher::Fetch(const char* baseUrl, const char* name, u32 fileSystemId, const Completion& completion)
{
    using namespace RemoteConfigFetcherLocal;
    if (m_state->m_active || baseUrl == nullptr || !IsPlainName(name))
        return false;
    // Responses of an abandoned fetch still hold the old state; a new one starts clean.
    m_state = std::make_shared<State>();
    // The state must be complete before the first BeginRequest, since an answer can use it from
    // then on.
    m_state->m_active = true;
    m_state->m_name = name;
    m_state->m_fileSystemId = fileSystemId;
    m_state->m_completion = completion;
    const std::string base = std::string(baseUrl) + "/" + name;
    const char* const extensions[PART_COUNT] = {kDataExtension, kSignatureExtension};
    for (int part = 0; part < PART_COUNT; ++part)
    {
        const std::string url = base + extensions[part];
        HttpRequest request(url.c_str(), Network::HttpRequestType::HTTPREQUESTTYPE_GET);
        // Each callback holds its own reference, which keeps the state alive after the fetcher
        // drops it.
        std::shared_ptr<State> state = m_state;
        request.SetResponseCallback(
            [state, part](HttpRequest*, HttpResponse* response) { state->OnResponse(part, response); });
        m_client.BeginRequest(request);
    }
    return true;
}

bool RemoteConfigFetcher::IsFetching() const
{
    return m_state->m_active;
}

} // namespace Vantle
