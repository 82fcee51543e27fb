#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// What a sprite sheet shows: frames of one size laid left to right, then top to bottom, each
/// drawing the same shape at a step of its animation. Colours are 0xAARRGGBB.
struct SheetStyle
{
    enum Kind
    {
        /// A rounded plate with a border, its inner glow pulsing over the frames.
        KIND_BODY,
        /// A round base with a barrel pointing along +x that recoils over the frames.
        KIND_TURRET,
        /// A disc that grows and fades over the frames, its core in the first colour.
        KIND_BURST,
        /// A ribbon texture: opaque along its middle, fading out towards u = 0 and u = 1.
        KIND_STREAK,
        /// A flat roof seen from above: a slab with a parapet and rooftop boxes; later frames
        /// show it more broken (holes and soot).
        KIND_ROOF,
        /// Cracks and soot over a clear frame, a different pattern in each frame, denser in
        /// later frames.
        KIND_CRACKS,
        /// City ground seen from above: blocks in the first colour between roads in the second,
        /// with lane markings.
        KIND_GROUND,
        /// The score glyphs "123456789$0," in that order, one per frame, filled with the first
        /// colour and outlined with the second; frames past the twelfth are clear.
        KIND_GLYPHS,
        /// Armour laid over a body plate of the same frame size: riveted plates in the first
        /// colour, seams and edges in the second, over the body's rim; the middle is clear.
        /// Later frames are scratched, as the bodies' later frames are damaged.
        KIND_ARMOUR,
        /// A targeting ring in the first colour with four ticks pointing in at its middle,
        /// outlined in the second colour; its glow swells and fades again over the frames.
        KIND_CROSSHAIR,
    };

    Kind kind = KIND_BODY;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 0;
    int columns = 0;
    u32 colour = 0;
    u32 secondColour = 0;
};

/// Draws sprite sheets for the animated sprites and trails.
class SheetPainter
{
public:
    /// The kind of that name ("body", "turret", "burst", "streak", "roof", "cracks", "ground",
    /// "glyphs", "armour", "crosshair"); false for another name.
    static bool FindKind(std::string const& name, SheetStyle::Kind& kind);
    /// Whether the style can be drawn: frames of 4 to 1024 pixels, 1 to 256 frames, 1 to 64
    /// columns, and a sheet no larger than 2048 pixels either way.
    static bool Check(SheetStyle const& style, std::string& error);
    static int GetWidth(SheetStyle const& style) { return style.frameWidth * style.columns; }
    /// Whole rows of frames.
    static int GetHeight(SheetStyle const& style);
    /// The sheet's pixels, bytes red, green, blue, alpha, top row first; cells past the last
    /// frame are transparent.
    static std::vector<u8> Paint(SheetStyle const& style);
};

} // namespace Vantle
