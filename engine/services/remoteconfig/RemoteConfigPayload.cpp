/*
 * Turns a signed, encrypted configuration into a JSON value. OpenBase64 decodes both texts and
 * hands the bytes to Open, which verifies the signature over the encrypted bytes, decrypts them,
 * cuts the padding and parses the rest. The signature comes first, so bytes that fail it reach
 * neither the cipher nor the parser.
 */
#include "services/remoteconfig/RemoteConfigPayload.h"

#include "core/json/JsonParser.h"
#include "core/security/AESEncryption.h"
#include "core/streams/Base64.h"
#include "services/remoteconfig/RemoteConfigKeys.h"
#include "services/remoteconfig/RemoteConfigSignatureKey.h"

#include <json/value.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace RemoteConfigPayloadLocal
{
/// Decodes Base64 text into bytes; a text that does not decode gives no bytes.
std::vector<u8> DecodeBase64(const char* text)
{
    // Base64 never decodes to more bytes than it has characters.
    std::vector<u8> bytes(std::strlen(text) + 1);
    const unsigned long length = Vantle::Base64::Decode(text, bytes.data(), bytes.size());
    // This marker must be tested before the resize, which would otherwise take it as a length.
    if (length == Vantle::Base64::kDecodeOutputTooSmall)
        return std::vector<u8>();
    bytes.resize(length);
    return bytes;
}

bool AllZero(const u8* bytes, u32 length)
{
    for (u32 index = 0; index < length; ++index)
    {
        if (bytes[index] != 0)
            return false;
    }
    return true;
}
} // namespace RemoteConfigPayloadLocal
} // namespace

namespace Vantle
{

bool RemoteConfigPayload::Open(const u8* data, u32 dataLength, const u8* signature, u32 signatureLength,
                               Json::Value& out)
{
    using namespace RemoteConfigPayloadLocal;
    // The order matters: AllZero reads the signature only once its pointer and length have passed.
    if (data == nullptr || dataLength == 0 || signature == nullptr ||
        signatureLength != RemoteConfigSignatureKey::kSignatureSize || AllZero(signature, signatureLength))
    {
        return false;
    }
    if (!GetRemoteConfigRSAKey().Verify(data, dataLength, signature, signatureLength))
        return false;
    // CBC decryption gives no more bytes than it takes, so the input length is enough.
    std::vector<u8> plain(dataLength);
    GetRemoteConfigEncryptionKey().DecryptBytes(data, dataLength, plain.data());
    const char* begin = reinterpret_cast<const char*>(plain.data());
    Json::Value parsed;
    // The producer pads the plaintext to whole cipher blocks: stop at the first zero byte.
    const char* end = static_cast<const char*>(std::memchr(begin, '\0', plain.size()));
    // Without a zero byte the whole plaintext is the document; a 20-byte document padded to 32
    // ends at offset 20 instead.
    if (end == nullptr)
        end = begin + plain.size();
    if (!JsonParser::Parse(begin, end, parsed))
        return false;
    out.swap(parsed);
    return true;
}

bool RemoteConfigPayload::OpenBase64(const char* dataText, const char* signatureText, Json::Value& out)
{
    using namespace RemoteConfigPayloadLocal;
    if (dataText == nullptr || signatureText == nullptr)
        return false;
    // Text that does not decode becomes an empty vector, which Open refuses by its length.
    const std::vector<u8> data = DecodeBase64(dataText);
    const std::vector<u8> signature = DecodeBase64(signatureText);
    return Open(data.data(), static_cast<u32>(data.size()), signature.data(), static_cast<u32>(signature.size()),
                out);
}

} // namespace Vantle
