#pragma once

namespace Vantle
{

class AESEncryptionCBC;
class RemoteConfigSignatureKey;

/// The one decryption key of the remote configuration: AES-128-CBC with the key and vector of the
/// built-in key settings, taken up again when those settings change.
AESEncryptionCBC& GetRemoteConfigEncryptionKey();
/// The one signature key of the remote configuration.
RemoteConfigSignatureKey& GetRemoteConfigRSAKey();

} // namespace Vantle
