// What the online services read from files and the key store: the backend's JSON service
// configuration, and the password member of the shared account credentials (Base64 of a vector
// and an AES ciphertext), which must be refused or decrypted without reading past the input.
#include "services/online/FireCppAppService.h"
#include "services/online/IFirebasePlatform.h"
#include "services/online/Provider_QuillmarkPlus.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vantle::FirebaseAppOptions options;
    Vantle::FireCppAppService::LoadOptionsFromJsonConfig(text, options);
    std::string password;
    Vantle::Provider_QuillmarkPlus::DecryptPassword(text, password);
    return 0;
}
