#include "audio/AudioDecoders.h"

#include "core/base/CriticalSection.h"

#include <vector>

namespace Vantle
{

namespace
{

// Function-local statics: factories register themselves during static initialisation, in
// whatever order the translation units run.
std::vector<AudioDecoders::Factory>& Factories()
{
    static std::vector<AudioDecoders::Factory> s_factories;
    return s_factories;
}

CriticalSection& FactoriesLock()
{
    static CriticalSection s_lock;
    return s_lock;
}

} // namespace

void AudioDecoders::RegisterDecoder(Factory factory)
{
    if (factory == nullptr)
        return;
    ScopedCriticalSection guard(FactoriesLock());
    Factories().push_back(factory);
}

AudioDecoderStream* AudioDecoders::CreateDecoderStream(AudioDecoderStream::InStream* stream, bool owns)
{
    if (stream == nullptr)
        return nullptr;
    std::vector<Factory> factories;
    {
        ScopedCriticalSection guard(FactoriesLock());
        factories = Factories();
    }
    for (Factory factory : factories)
    {
        AudioDecoderStream* decoder = factory(stream, owns);
        if (decoder != nullptr)
            return decoder;
        // A factory that looked at the data leaves the position wherever it stopped.
        stream->Seek(0, 0);
    }
    if (owns)
        delete stream;
    return nullptr;
}

} // namespace Vantle
