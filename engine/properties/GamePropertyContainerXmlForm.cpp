/*
 * Converts a container and its children to XML elements and back, either in place or through a
 * separate file that the element names in an attribute. The file methods wrap the element methods:
 * they own the document and go through the container's own Parse and Write. Reading in place
 * updates existing children through a merge instead of rebuilding them, and writing picks the form
 * by the path and by whether the element already has a parent.
 */
#include "properties/GamePropertyContainerXmlForm.h"

#include "core/streams/XmlDocumentLoader.h"
#include "properties/GamePropertyChildSlot.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyMerge.h"
#include "properties/IGamePropertyBuilder.h"

#include <tinyxml.h>

namespace
{
namespace GamePropertyContainerXmlFormLocal
{
char const* const kIdMember = "id";
char const* const kSaveXmlAttribute = "saveXml";
} // namespace GamePropertyContainerXmlFormLocal
} // namespace

void GamePropertyContainerXmlForm::Parse(GamePropertyContainer& container, TiXmlElement* element)
{
    container.GameProperty::Parse(element);
    if (element == nullptr)
    {
        return;
    }
    char const* saveXml = element->Attribute(GamePropertyContainerXmlFormLocal::kSaveXmlAttribute);
    if (saveXml != nullptr)
    {
        container.LoadFromXml(Vantle::AsciiString(saveXml));
        return;
    }
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GamePropertyMerge merge(&container);
    size_t entryCount = 0;
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        ++entryCount;
    }
    // Counting first lets the merge reserve its storage once; the count is an upper bound, since a
    // repeated id can read the same child again.
    merge.Reserve(entryCount);
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        Vantle::AsciiString const id(child->Attribute(GamePropertyContainerXmlFormLocal::kIdMember));
        IGamePropertyBuilder* builder = manager != nullptr ? manager->GetBuilder(child->Value()) : nullptr;
        merge.MergeEntry(id, builder, [child](GameProperty* property) { property->Parse(child); });
    }
    // Must follow the last entry: it removes children the elements did not list, except those
    // added by code, and puts the removable ones in element order.
    merge.Finish();
}

void GamePropertyContainerXmlForm::Write(GamePropertyContainer& container, TiXmlElement* element)
{
    container.GameProperty::Write(element);
    if (element == nullptr)
    {
        return;
    }
    Vantle::AsciiString const path(container.GetSaveXmlPath());
    if (!path.IsEmpty() && element->Parent() != nullptr)
    {
        element->SetAttribute(GamePropertyContainerXmlFormLocal::kSaveXmlAttribute, path._GetPtr());
        if (container.IsDirty())
        {
            container.SaveToXml(path);
        }
        // Returns even when the file was not saved, because a container that is not dirty needs
        // only the attribute.
        return;
    }
    for (int index = 0; index < container.GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> child = container.m_children[static_cast<size_t>(index)]->m_property;
        if (!child || !child->GetShouldSaveInContainer())
        {
            continue;
        }
        TiXmlElement* childElement = new TiXmlElement(child->GetTypeName()._GetPtr());
        // Linked before it is written: a nested container needs a parent on its element to choose
        // "saveXml", and the parent element now owns the new one.
        element->LinkEndChild(childElement);
        child->Write(childElement);
    }
}

void GamePropertyContainerXmlForm::ReadFile(GamePropertyContainer& container, Vantle::AsciiString const& path)
{
    TiXmlDocument document;
    if (Vantle::XmlDocumentLoader::LoadFile(document, path._GetPtr()))
    {
        TiXmlElement* root = document.FirstChildElement();
        if (root != nullptr)
        {
            container.Parse(root);
        }
    }
}

void GamePropertyContainerXmlForm::WriteFile(GamePropertyContainer& container, Vantle::AsciiString const& pathText)
{
    Vantle::AsciiString const path(pathText);
    bool const ownFileBefore = container.m_ownFile;
    container.m_ownFile = true;
    TiXmlDocument document(path._GetPtr());
    // Written before it joins the document, the element is a root and keeps its children in place.
    TiXmlElement* element = new TiXmlElement(container.GetTypeName()._GetPtr());
    container.Write(element);
    document.LinkEndChild(element);
    GamePropertyManager::SaveFile(path._GetPtr(), container.m_fileSystem, &document);
    // Puts back the value found on entry, so the flag is raised only while this file is being
    // written.
    container.m_ownFile = ownFileBefore;
}
