#include "gamecore/files/GameCoreEditor.h"

#include "gamecore/GameCoreEntity.h"

#include <cstring>

namespace Vantle
{
namespace GameCore
{
namespace Editor
{

namespace
{

char const kGlobalPathMark = '$';
char const kThisKeyword[] = "this";
char const kParentKeyword[] = "parent";

bool IsPathSeparator(char c)
{
    return c == '.' || c == ':' || c == '@' || c == '^';
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether the path starts with the keyword (ignoring ASCII case), and what follows it: 0 when the
/// path is the keyword alone, the offset of the rest when a separator follows, -1 otherwise.
int MatchKeyword(char const* path, u32 length, char const* keyword)
{
    u32 const keywordLength = static_cast<u32>(std::strlen(keyword));
    if (length < keywordLength)
        return -1;
    for (u32 i = 0; i < keywordLength; ++i)
    {
        if (FoldAscii(path[i]) != keyword[i])
            return -1;
    }
    if (length == keywordLength)
        return 0;
    if (!IsPathSeparator(path[keywordLength]) || length == keywordLength + 1)
        return -1;
    return static_cast<int>(keywordLength + 1);
}

/// The rest of a path after a keyword, without its leading "." characters.
AsciiString RestAfter(char const* path, u32 length, u32 offset)
{
    while (offset < length && path[offset] == '.')
        ++offset;
    return AsciiString(path + offset, length - offset);
}

} // namespace

GameCoreEditor& GameCoreEditor::GetInstance()
{
    static GameCoreEditor s_instance;
    return s_instance;
}

GameCoreEntity* GameCoreEditor::FindEntity(AsciiString const& path)
{
    GameCoreEntity* found = m_userInterfaceLookup(path);
    if (found != nullptr)
        return found;
    return m_gameLookup(path);
}

GameCoreEntity* GameCoreEditor::FindEntity(GameCoreEntity* start, AsciiString const& path)
{
    if (start == nullptr)
        return FindEntity(path);
    char const* text = path._GetPtr();
    u32 const length = path.GetLength();
    if (length != 0 && text[0] == kGlobalPathMark)
        return FindEntity(path);

    int const afterThis = MatchKeyword(text, length, kThisKeyword);
    if (afterThis == 0)
        return start;
    if (afterThis > 0)
        return start->FindEntity(RestAfter(text, length, static_cast<u32>(afterThis)));

    int const afterParent = MatchKeyword(text, length, kParentKeyword);
    if (afterParent >= 0)
    {
        GameCoreEntity* parent = start->GetParent();
        if (afterParent == 0 || parent == nullptr)
            return parent;
        return parent->FindEntity(RestAfter(text, length, static_cast<u32>(afterParent)));
    }

    GameCoreEntity* found = start->FindEntity(path);
    if (found != nullptr)
        return found;
    return FindEntity(path);
}

} // namespace Editor

Editor::GameCoreEditor& GetEditor()
{
    return Editor::GameCoreEditor::GetInstance();
}

GameCoreEntity* FindEntity(AsciiString const& path)
{
    return GetEditor().FindEntity(path);
}

GameCoreEntity* FindEntity(GameCoreEntity* start, AsciiString const& path)
{
    return GetEditor().FindEntity(start, path);
}

} // namespace GameCore
} // namespace Vantle
