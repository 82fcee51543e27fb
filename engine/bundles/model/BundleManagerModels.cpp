// The bundle manager's model and animation requests. They live with the model kinds, which sit
// above the manager's own area: only programs that link this area make such requests.

#include "bundles/BundleManager.h"

#include "bundles/BundleAssetReference.h"
#include "bundles/model/BundleAnimation.h"
#include "bundles/model/BundleAnimationReference.h"
#include "bundles/model/BundleModel.h"
#include "bundles/model/BundleModelReference.h"

namespace Vantle
{
namespace Bundle
{

// CreateReferenceEntity gets the type as text, so these must equal the names in the type records
// of the two reference classes.
static char const* const kModelReferenceType = "BundleModelReference";
static char const* const kAnimationReferenceType = "BundleAnimationReference";

// Finds or creates the shared model and returns a weak handle; the strong pointer in m_models
// keeps the model alive after the return.
WeakPtr<BundleAsset> BundleManager::LoadSubModelInternal(AsciiString const& name, BundleModelSettings const& settings,
                                                         bool createReference, EntityWeakPtr const& owner)
{
    // Returns an empty handle before anything is added to the list.
    if (m_rootNode == nullptr || name.IsEmpty())
        return WeakPtr<BundleAsset>();
    AsciiString const canonical = NormalizePath(name);
    SmartPtr<BundleAsset> model;
    {
        // Search and insertion share one lock, so two threads asking for the same model cannot
        // both add it. The lock ends with this block, before the reference is told to load,
        // because a reference's fetch calls this function again and takes the same lock.
        ScopedCriticalSection guard(m_lock);
        for (SmartPtr<BundleAsset> const& entry : m_models)
        {
            // The first entry that covers the request wins, even if its settings are wider than
            // needed. The cast relies on m_models holding nothing but BundleModel objects.
            if (static_cast<BundleModel*>(entry.Get())->CheckForMatch(canonical, settings))
            {
                model = entry;
                break;
            }
        }
        if (!model)
        {
            model = SmartPtr<BundleAsset>(new BundleModel(canonical, settings));
            m_models.push_back(model);
        }
    }
    if (createReference)
    {
        BundleAssetReference* reference = CreateReferenceEntity(kModelReferenceType);
        // The type is tested before the cast because the call below needs the overload that takes
        // model settings.
        if (reference != nullptr && reference->IsInstanceOf(BundleModelReference::GetTypeInfoStatic()))
        {
            static_cast<BundleModelReference*>(reference)->SetupNiceValues(canonical, settings);
            model->SetParentRef(reference);
            // Loading comes after the name and settings are filled in, since the reference builds
            // its request from them.
            reference->LoadContent();
            PostPlacement(reference, owner);
        }
    }
    return WeakPtr<BundleAsset>(model);
}

// Works like the model request, but the name alone decides a match, so one file has one asset
// here.
WeakPtr<BundleAsset> BundleManager::LoadSubAnimationInternal(AsciiString const& name, bool createReference,
                                                             EntityWeakPtr const& owner)
{
    if (m_rootNode == nullptr || name.IsEmpty())
        return WeakPtr<BundleAsset>();
    AsciiString const canonical = NormalizePath(name);
    SmartPtr<BundleAsset> animation;
    {
        ScopedCriticalSection guard(m_lock);
        for (SmartPtr<BundleAsset> const& entry : m_animations)
        {
            if (static_cast<BundleAnimation*>(entry.Get())->CheckForMatch(canonical))
            {
                animation = entry;
                break;
            }
        }
        if (!animation)
        {
            animation = SmartPtr<BundleAsset>(new BundleAnimation(canonical));
            m_animations.push_back(animation);
        }
    }
    if (createReference)
    {
        BundleAssetReference* reference = CreateReferenceEntity(kAnimationReferenceType);
        if (reference != nullptr)
        {
            // This overload is virtual in the base class, so no type test or cast is needed.
            reference->SetupNiceValues(canonical);
            animation->SetParentRef(reference);
            reference->LoadContent();
            PostPlacement(reference, owner);
        }
    }
    return WeakPtr<BundleAsset>(animation);
}

} // namespace Bundle
} // namespace Vantle
