/*
 * Loads a static or skinned model through a worker job and holds the result. The suffix of the
 * name picks the kind when the job is created. TakeResults then copies both file pointers and
 * refreshes the material shaders, and succeeds if either file is there.
 */
#include "bundles/model/BundleModel.h"

#include "bundles/BundleManager.h"
#include "bundles/model/BundleModelWorkerJob.h"
#include "scene/RendererMaterial.h"

#include <strings.h>

namespace
{
namespace BundleModelLocal
{
char const* const kStaticSuffix = ".binmodel";
const unsigned long kStaticSuffixLength = 9;

bool EndsWithStaticSuffix(Vantle::AsciiString const& name)
{
    // The length test keeps the unsigned subtraction from wrapping on short names. For
    // "tree.binmodel", 13 - 9 = 4, so the comparison starts at the dot; letter case is ignored.
    unsigned long const length = name.GetLength();
    return length >= kStaticSuffixLength
           && strcasecmp(name._GetPtr() + length - kStaticSuffixLength, kStaticSuffix) == 0;
}
} // namespace BundleModelLocal
} // namespace

namespace Vantle
{
namespace Bundle
{

BundleModel::BundleModel(AsciiString const& name, BundleModelSettings const& settings) : m_settings(settings)
{
    // Requests compare canonical names, so an asset built from a raw name must match too.
    m_name = BundleManager::NormalizePath(name);
}

BundleModel::~BundleModel()
{
    // The job was given a raw pointer to this asset.
    CancelJob();
}

bool BundleModel::CheckForMatch(AsciiString const& name, BundleModelSettings const& settings) const
{
    // The cover test runs one way: this asset may offer more than was asked, not less. The name
    // must already be normalized.
    return m_name.Equals(name) && m_settings.IsSuperSet(settings);
}

SmartPtr<BinModelFile> BundleModel::GetBinModelFile()
{
    ScopedCriticalSection guard(m_dataLock);
    return m_binModelFile;
}

SmartPtr<SkinModelFile> BundleModel::GetSkinModelFile()
{
    ScopedCriticalSection guard(m_dataLock);
    return m_skinModelFile;
}

SmartPtr<Job> BundleModel::CreateJob()
{
    return SmartPtr<Job>(
        new BundleModelWorkerJob(m_name, this, BundleModelLocal::EndsWithStaticSuffix(m_name), m_settings));
}

bool BundleModel::TakeResults(Job& job)
{
    BundleModelWorkerJob& modelJob = static_cast<BundleModelWorkerJob&>(job);
    m_binModelFile = modelJob.m_binModelFile;
    m_skinModelFile = modelJob.m_skinModelFile;
    // Shader programs are built here, on the thread that takes the load over.
    for (SmartPtr<RendererMaterial> const& material : modelJob.m_sceneMaterials)
    {
        material->RefreshShaders(true, false);
    }
    return m_binModelFile || m_skinModelFile;
}

void BundleModel::ReleaseData()
{
    m_binModelFile = SmartPtr<BinModelFile>();
    m_skinModelFile = SmartPtr<SkinModelFile>();
}

} // namespace Bundle
} // namespace Vantle
