#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace Vantle
{

class File;

namespace GameCore
{

class GameCoreEntity;

namespace Assets
{
class EntityAsset;
} // namespace Assets

namespace Serialization
{

/// Turns an entity XML document (text or binary XML) into a tree of scene entities. Keeps no
/// state: make one on the stack for one load; everything it creates goes to the caller.
class EntitySerializerXML
{
public:
    typedef std::vector<TiXmlElement const*> ElementList;

    /// Reads the whole file through the handle (which is closed afterwards) and loads its first
    /// element. Null when the file is empty or unreadable, does not parse or has no element.
    GameCoreEntity* LoadFromFile(File& file);
    /// The root entity of the element with all its content, without a parent; null on failure.
    GameCoreEntity* LoadEntityFromXML(TiXmlElement const* element);
    /// The entity of one element without its content: created, or found among the parent's
    /// children when the type is compatible. Null when the element cannot be an entity.
    GameCoreEntity* LoadEntityCoreFromXML(TiXmlElement const* element, GameCoreEntity* parent);
    /// Reads the reserved child elements, loads the child entities and applies the prefab.
    bool LoadEntityContentFromXML(GameCoreEntity* entity, TiXmlElement const* element);
    /// False when no entity resulted from the element.
    bool LoadChildEntityFromXML(TiXmlElement const* element, GameCoreEntity* parent);
    void LoadEntityExplicitFlagFromXML(GameCoreEntity* entity, TiXmlElement const* element);
    void LoadEntityPrefabAssetFromXML(GameCoreEntity* entity, TiXmlElement const* element);
    void LoadEntityCustomBlobFromXML(GameCoreEntity* entity, TiXmlElement const* element);
    void LoadEntityPropertiesFromXML(GameCoreEntity* entity, ElementList const& elements);
    void LoadEntityEventsFromXML(GameCoreEntity* entity, ElementList const& elements);
    /// Fills the asset from the "file" elements of the element.
    void LoadAssetInfoFromXML(Assets::EntityAsset& asset, TiXmlElement const* element);

    // Writing, for tools and tests that produce entity files; the game itself only reads them.

    /// Appends the entity's element, with everything the loader reads, to the text, indented for
    /// its depth. An unknown-type placeholder is written under the type name it stands for, with
    /// its data. Property values are written when they were set on the entity (explicit) or, for
    /// an entity that takes no values from a prefab, when they differ from the default.
    void SaveEntityToText(GameCoreEntity* entity, u32 depth, std::string& text);
    /// The entity's tree as the text of an entity file; empty for no entity.
    std::string SaveToText(GameCoreEntity* entity);
    /// Writes the entity's tree as an entity file through the file manager (on the file system of
    /// that id, or the first that takes it). The file systems replace the file atomically: it is
    /// written beside the target and renamed over it. False when nothing could be written.
    bool SaveToFile(GameCoreEntity* entity, char const* path, unsigned int fileSystemId = 0);
};

} // namespace Serialization
} // namespace GameCore
} // namespace Vantle
