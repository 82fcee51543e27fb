// The local online backend's account file as it lies in the save folder: each input is read as
// an account file, what was read is written back and read again, which must give the same
// accounts. Stored digests are checked against a password, which must never read past them.
#include "platform/linux/firebase/store/LocalFirebaseUserStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using Vantle::LocalFirebaseUserStore;
    LocalFirebaseUserStore::Records first;
    if (!LocalFirebaseUserStore::Parse(reinterpret_cast<const char*>(data), size, first))
    {
        return 0;
    }
    const std::string written = LocalFirebaseUserStore::Write(first);
    LocalFirebaseUserStore::Records second;
    if (!LocalFirebaseUserStore::Parse(written.data(), written.size(), second) || second.size() != first.size())
    {
        std::abort();
    }
    for (size_t index = 0; index < first.size(); ++index)
    {
        if (second[index].m_uid != first[index].m_uid || second[index].m_digest != first[index].m_digest ||
            second[index].m_links.size() != first[index].m_links.size())
        {
            std::abort();
        }
        // Keep the work bounded: the fuzzer may name a large work factor.
        if (first[index].m_iterations <= 1000)
        {
            LocalFirebaseUserStore::CheckPassword(first[index], "guess");
        }
    }
    return 0;
}
