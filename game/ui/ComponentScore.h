#pragma once

#include "core/math/Colour.h"
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

#include <map>
#include <vector>

/// A short number drawn from a bitmap glyph atlas as textured quads, without the font system:
/// the rolling score of the HUD and the texts of its score popups. The atlas texture, colour,
/// size and origin are the triangle list's; this adds the glyph layout, centred on the box.
class ComponentScore : public Vantle::ComponentTriangleList
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentScore();

    /// Rebuilds the quads when the text, the atlas grid, the glyph metrics or the box change.
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override;
    /// Writes the current colour into the built quads and queues them: colour changes need no
    /// rebuild.
    void Update(float seconds) override;
    void AddTriangles(TriangleList& triangles) override;

    void SetText(Vantle::AsciiString const& text);
    /// The atlas cell of the character; -1 for a character without one.
    int GetGlyphCell(char character) const;
    /// The cell of each character of the text as last built (-1 for none).
    std::vector<int> const& GetGlyphIndices() const { return m_glyphIndices; }

private:
    PropertyMember<Vantle::AsciiString> m_text;
    PropertyMember<int> m_atlasRows;
    PropertyMember<int> m_atlasColumns;
    PropertyMember<int> m_glyphSpacing;
    PropertyMember<int> m_glyphSpacingComma;
    PropertyMember<int> m_glyphWidth;
    PropertyMember<int> m_glyphHeight;
    std::map<char, int> m_glyphMap;
    std::vector<int> m_glyphIndices;
    Colour m_cachedColour;
};

class ComponentScore::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentScore") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentScore::GetTypeInfoStatic(); }
};
