#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

#include <vector>

class GamePropertyTexture;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(SpriteAnimationProperties, GamePropertyTemplate)
/// One flip-book animation of a sprite template, named by its id: a texture sheet cut into a
/// grid of frames, the order the frames play in, their rate and whether it loops.
class SpriteAnimationProperties : public SpriteAnimationPropertiesIntermediate
{
public:
    static const char* const kTypeName;
    /// Frames per second used when "FPS" is 0.
    static constexpr float kDefaultFps = 20.0f;

    SpriteAnimationProperties();
    ~SpriteAnimationProperties() override;

    void SetupProperty() override;
    /// Replaces the frame list with the one the text describes: numbers (modulo 65536) separated
    /// by spaces, tabs or commas, "a-b" appending the run after a up or down to b. An empty
    /// text, or one with separators only, gives {0}; a text with any other character is an
    /// unknown frame order, which also gives {0} but leaves the animation undrawable.
    void LoadFrameList(char const* text);
    /// Re-reads "FrameOrder" into the frame list after an edit or a late file value.
    void FrameOrderChanged(GameProperty* property);

    /// The frame list is readable and the frames have a size: the animation can be drawn.
    bool IsDrawable() const { return m_frameOrderKnown && m_frameWidth > 0 && m_frameHeight > 0; }

    float m_fps;
    int m_frameWidth;
    int m_frameHeight;
    bool m_looping;
    _GamePropertyPtr<GamePropertyTexture> m_texture;
    Vantle::AsciiString m_frameOrder;
    /// Never empty.
    std::vector<u16> m_frameList;
    i32 m_frameCount;
    /// False when "FrameOrder" holds a character outside its syntax.
    bool m_frameOrderKnown;
};
