#pragma once

#include "core/base/Types.h"

#include <cstddef>
#include <vector>

namespace Vantle
{
class IFileSystem;

namespace Locale
{
namespace IETF
{
class LanguageTag;

namespace RFC5646
{
// A compiled copy of the language subtag registry ("language-subtag-registry.dat"): records
// grouped by type, each a list of named fields with one or more values. Used in place for the
// preferred values that bring tags to their canonical form. One instance per process.
class SubTagRegistry
{
public:
    struct TypeGroup
    {
        u16 m_name;
        u16 m_firstItem;
        u16 m_endItem;
    };
    // One registry record: fields first to end (not included).
    struct SubItem
    {
        u16 m_firstField;
        u16 m_endField;
    };
    struct Field
    {
        u16 m_name;
        // 0xFFFF: one value, whose string offset is m_valueEnd; otherwise a value-list range.
        u16 m_valueStart;
        u16 m_valueEnd;

        // True when one of the field's values equals text (ASCII case ignored).
        bool HasValue(char const* text, SubTagRegistry const& archive) const;
    };

    static SubTagRegistry& GetInstance();

    bool Load(char const* path, u32 fileSystemId);
    bool Load(char const* path, IFileSystem* fileSystem);
    // Loads from the locale data source; true when loaded (now or before).
    bool LoadDefault();
    // Takes a copy of the block; every range and string offset is checked before it is
    // accepted, so the lookups below never leave it.
    bool LoadInternal(u8 const* block, u32 size);
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    TypeGroup const* GetTypeGroup(char const* name) const;
    // The preferred value of a whole-tag record for text, or text itself.
    char const* SwapRedundant(char const* text) const;
    // The item's preferred value when its "tag" field holds text, or null.
    char const* TryGetTagReplacement(SubItem const& item, char const* text) const;
    // Applies preferred values to the tag's subtags until none applies.
    void Canonicalize(LanguageTag& tag) const;
    // Replaces language and extlang by an extlang record's preferred value; true when it did.
    bool CanonicalizeExtLang(TypeGroup const& group, LanguageTag& tag) const;
    // Replaces the subtag by its record's preferred value when it fits; true when it did.
    bool CanonicalizeSubTag(TypeGroup const& group, char* subtag, size_t capacity) const;

    char const* GetString(u16 offset) const;
    // The field's value count and its i-th value.
    u32 GetValueCount(Field const& field) const;
    char const* GetValue(Field const& field, u32 index) const;

private:
    SubTagRegistry() = default;
    // The first field of the item with this name, or null.
    Field const* FindField(SubItem const& item, char const* name) const;
    bool FieldHasValue(SubItem const& item, char const* name, char const* value) const;
    char const* FirstValue(Field const* field) const;

    std::vector<TypeGroup> m_groups;
    std::vector<SubItem> m_items;
    std::vector<Field> m_fields;
    std::vector<u16> m_values;
    // Ends in an extra NUL, so every string in it is terminated.
    std::vector<char> m_strings;
    bool m_loaded = false;
};
} // namespace RFC5646
} // namespace IETF
} // namespace Locale
} // namespace Vantle
