/*
 * Reads an XML description into a shared skin model plus its list of animation files, and hands
 * out drawable instances of that model. Load does the work in order: the document, the model, then
 * the animations, which are attached to the model as they are read. GetModelInstance relies on the
 * model Load left behind and gives null without one.
 */
#include "AnimatedMeshSet.h"

#include "core/streams/XmlDocumentLoader.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
namespace AnimatedMeshSetLocal
{
const char* const kRootElement = "animSet";
const char* const kModelAttribute = "model";
const char* const kAnimElement = "anim";
const char* const kFileAttribute = "file";
const char* const kLoopAttribute = "loop";
const char* const kPlayOnce = "false";
} // namespace AnimatedMeshSetLocal
} // namespace

AnimatedMeshSet::AnimatedMeshSet() : m_nameHash(0)
{
}

// Defined here because the header only forward declares the types its smart pointers hold.
AnimatedMeshSet::~AnimatedMeshSet() = default;

bool AnimatedMeshSet::Load(Vantle::AsciiString const& path)
{
    // Emptied before anything can fail, so a failed load leaves no animations listed.
    m_animations.clear();
    TiXmlDocument document;
    if (!Vantle::XmlDocumentLoader::LoadFile(document, path._GetPtr()))
    {
        return false;
    }
    // A document of another kind describes no set: nothing is taken from it.
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Value(), AnimatedMeshSetLocal::kRootElement) != 0)
    {
        return false;
    }
    char const* model = root->Attribute(AnimatedMeshSetLocal::kModelAttribute);
    if (model != nullptr)
    {
        m_model = Vantle::SmartPtr<Vantle::SkinModelFile>(
            Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString(model), true));
    }
    if (m_model)
    {
        for (TiXmlElement* anim = root->FirstChildElement(AnimatedMeshSetLocal::kAnimElement); anim != nullptr;
             anim = anim->NextSiblingElement(AnimatedMeshSetLocal::kAnimElement))
        {
            char const* file = anim->Attribute(AnimatedMeshSetLocal::kFileAttribute);
            if (file == nullptr)
            {
                continue;
            }
            Vantle::SmartPtr<Vantle::AnimDataFile> data(
                Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString(file)));
            // An animation that does not load is skipped without failing the set, so the list can
            // be shorter than the XML.
            if (!data)
            {
                continue;
            }
            Vantle::AnimationBinding* binding = m_model->AddAnimationFromAnimDataFile(data.Get(), false);
            char const* loop = anim->Attribute(AnimatedMeshSetLocal::kLoopAttribute);
            // Only the exact text "false" changes the binding; a missing attribute or any other
            // text leaves its loop flag as created.
            if (binding != nullptr && loop != nullptr && std::strcmp(loop, AnimatedMeshSetLocal::kPlayOnce) == 0)
            {
                binding->m_loop = false;
            }
            m_animations.push_back(data);
        }
    }
    // The hash is of the description's path, not the model's, and is set only on success.
    m_nameHash = path.Hash();
    return true;
}

Vantle::SmartPtr<Vantle::GameSkinModel> AnimatedMeshSet::GetModelInstance()
{
    if (!m_model)
    {
        return Vantle::SmartPtr<Vantle::GameSkinModel>();
    }
    return m_model->CreateGameSkinModel();
}
