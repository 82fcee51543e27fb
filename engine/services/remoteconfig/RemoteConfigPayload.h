#pragma once

#include "core/base/Types.h"

namespace Json
{
class Value;
}

namespace Vantle
{

/// Opens a signed, encrypted remote configuration: the signature covers the encrypted bytes,
/// which decrypt with the remote configuration key into a JSON document.
class RemoteConfigPayload
{
public:
    /// Fills out with the document when the data are not empty, the signature is 128 bytes, not
    /// all zero and signs the data, and the plaintext parses; otherwise false with out unchanged.
    static bool Open(const u8* data, u32 dataLength, const u8* signature, u32 signatureLength, Json::Value& out);
    /// The same with both parts given as Base64 texts (the stored override's form).
    static bool OpenBase64(const char* dataText, const char* signatureText, Json::Value& out);
};

} // namespace Vantle
