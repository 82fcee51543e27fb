#pragma once

#include <memory>

namespace Vantle
{

class FireCppAppService;

/// The project's document store: it only initialises and keeps no state.
class FireCppFirestoreService
{
public:
    static std::unique_ptr<FireCppFirestoreService> Create(FireCppAppService* appService);
    virtual ~FireCppFirestoreService() = default;

    bool Initialise(const char*) { return true; }
};

} // namespace Vantle
