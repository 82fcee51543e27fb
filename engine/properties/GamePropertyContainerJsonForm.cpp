/*
 * Reads and writes a container as a JSON object: the base property's members first, then a
 * "children" array with one object per saved child. Reading hands each entry's id, type and read
 * callback to a GamePropertyMerge, which works on the container's existing children. Writing lets
 * each child fill its own array element through its virtual Write.
 */
#include "properties/GamePropertyContainerJsonForm.h"

#include "properties/GamePropertyChildSlot.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyMerge.h"
#include "properties/IGamePropertyBuilder.h"

#include <json/value.h>

#include <cstring>

namespace
{
namespace GamePropertyContainerJsonFormLocal
{
char const* const kIdMember = "id";
char const* const kTypeMember = "type";
char const* const kChildrenMember = "children";
} // namespace GamePropertyContainerJsonFormLocal
} // namespace

void GamePropertyContainerJsonForm::Parse(GamePropertyContainer& container, Json::Value const& value)
{
    container.GameProperty::Parse(value);
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GamePropertyMerge merge(&container);
    // The isObject test comes first because find is meant for objects; a missing member gives null
    // and adds nothing to the input.
    Json::Value const* children =
        value.isObject() ? value.find(GamePropertyContainerJsonFormLocal::kChildrenMember,
                                      GamePropertyContainerJsonFormLocal::kChildrenMember +
                                          std::strlen(GamePropertyContainerJsonFormLocal::kChildrenMember))
                         : nullptr;
    if (children != nullptr && children->isArray() && manager != nullptr)
    {
        merge.Reserve(children->size());
        for (Json::Value const& entry : *children)
        {
            Vantle::AsciiString const id(
                GamePropertyContainer::GetJsonText(entry, GamePropertyContainerJsonFormLocal::kIdMember));
            Vantle::AsciiString const type(
                GamePropertyContainer::GetJsonText(entry, GamePropertyContainerJsonFormLocal::kTypeMember));
            IGamePropertyBuilder* builder = manager->GetBuilder(type._GetPtr());
            merge.MergeEntry(id, builder, [&entry](GameProperty* property) { property->Parse(entry); });
        }
    }
    // Runs even when there was no array or no manager, so a merge that was begun is also finished.
    merge.Finish();
}

void GamePropertyContainerJsonForm::Write(GamePropertyContainer& container, Json::Value& value)
{
    container.GameProperty::Write(value);
    // Assigning a fresh array drops earlier content and leaves an empty array when no child is
    // saved.
    Json::Value& children = value[GamePropertyContainerJsonFormLocal::kChildrenMember];
    children = Json::Value(Json::arrayValue);
    for (int index = 0; index < container.GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> child = container.m_children[static_cast<size_t>(index)]->m_property;
        // Skipped children leave no gap: with three children and the second unsaved, the array
        // holds two entries.
        if (!child || !child->GetShouldSaveInContainer())
        {
            continue;
        }
        Json::Value& entry = children.append(Json::Value(Json::objectValue));
        child->Write(entry);
    }
}
