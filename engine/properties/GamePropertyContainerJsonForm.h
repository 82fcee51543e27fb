#pragma once

class GamePropertyContainer;
namespace Json
{
class Value;
}

/// A container in JSON: the common members and a "children" array holding one object per saved
/// child, each with its "type" and "id".
class GamePropertyContainerJsonForm
{
public:
    /// The common part, then the "children" array merged into the existing children.
    static void Parse(GamePropertyContainer& container, Json::Value const& value);
    /// The common part and "children" (always present) in place.
    static void Write(GamePropertyContainer& container, Json::Value& value);
};
