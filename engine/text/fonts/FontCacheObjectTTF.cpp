/*
 * Turns characters of one FreeType face into glyph objects, drawing each picture with an optional
 * stroke, blur, inner glow or bevel into a shared texture atlas. A fetch builds a key, looks it up
 * in the atlas, tries the fallback fonts and only then renders: FreeType's bitmap becomes 16-bit
 * samples, the effect rewrites them in place, and they are converted to the page format and
 * stored. Pixel metrics travel with the atlas record and are multiplied by the inverse font scale
 * on the way out. The face's current size is shared state, so sizing and loading happen together
 * under the FreeType lock, taken after the interface lock where both are needed.
 */
#include "text/fonts/FontCacheObjectTTF.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecHashBuilder.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/GlyphTTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantle
{

static const float kTwoPi = 6.28318f;
static const float kHalfPi = 1.570795f;
// About 402 radians; beyond this WrapAngle uses fmod first instead of stepping through the turns
// one by one.
static const float kWrapTurnsBySubtraction = 64.0f;
// Reset values of the last size and resolution, so the next sizing always reaches FreeType.
static const float kUnsetSize = 4294967296.0f;
static const int kUnsetResolution = -1;
static const u32 kMaxFileNameBytes = 255;
// Values converted to unsigned 32-bit integers saturate here.
static const double kMaxUnsigned = 4294967295.0;
// Equals Sample(0): no coverage in the high byte, 255 in the low byte. Every cleared pixel must
// keep that low byte, because it becomes the white luminance on two-byte pages.
static const u16 kEmptySample = 0x00FF;
// The widths below are the fields of the atlas key. 21 bits hold values up to 0x1FFFFF, which
// covers the whole Unicode range up to 0x10FFFF.
static const u32 kCodeBits = 21;
static const u32 kFontIndexBits = 8;
static const u32 kSizeBits = 16;
static const u32 kKindBits = 3;
static const u32 kValueBits = 32;
static const u32 kBevelDepthBits = 6;
static const u32 kBevelStrengthBits = 6;
static const u32 kBevelDirectionBits = 4;
static const u32 kBevelElevationBits = 2;
// The largest value six bits can hold; deeper bevels share it in the key. The level counts below
// likewise fill their 6, 4 and 2 bits exactly, so changing one means changing its width as well.
static const int kMaxBevelDepth = 63;
static const u32 kStrengthLevels = 63;
static const u32 kDirectionLevels = 15;
static const u32 kElevationLevels = 3;
static const float kMaxStrength = 10.0f;
// Fixed point of FreeType's metrics and of the key's sizes.
static const float kFixedOne = 64.0f;
// Lower bound of the resolution ratio in FetchGlyph, so a fallback font is not asked for less than
// a tenth of the requested size before rounding.
static const float kMinResolutionRatio = 0.1f;
// Bevel lighting.
static const float kFarDistance = 10000000.0f;
// Subtracted from how far a bevel pixel faces the chosen direction, so pixels that face it by
// 0.125 or less are dropped.
static const float kNormalSlack = 0.125f;
// Pixels over which a bevel fades out before it reaches its full depth.
static const float kEdgeFade = 1.5f;
static const float kTinyLength = 0.01f;
static const float kBlurWeightLift = 0.2f;

// No effect margin is wider than the widest page, so a clamped margin refuses the same glyphs.
static const float kMaxMargin = float(FontInterface::kMaxPageSize);

// Truncates towards zero, saturating at the int range (NaN gives 0).
static int SaturatingInt(float value)
{
    // NaN is the one value that differs from itself; converting it to int would be undefined.
    if (!(value == value))
    {
        return 0;
    }
    // As a float this constant rounds to 2147483648, so the test catches every value too large for
    // an int before the cast.
    if (value >= 2147483647.0f)
    {
        return 2147483647;
    }
    if (value <= -2147483648.0f)
    {
        return -2147483647 - 1;
    }
    return int(value);
}

// Packs a coverage of 0..255 into the high byte with a low byte of 255: 128 becomes 0x80FF. A
// larger coverage would lose its upper bits in the cast.
static u16 Sample(u32 coverage)
{
    return u16(coverage * 256 + 255);
}

// Undoes Sample by dropping the low byte: 0x80FF gives 128.
static u32 Coverage(u16 sample)
{
    return sample >> 8;
}

FontCacheObjectTTF::EffectSettings FontCacheObjectTTF::EffectSettings::None()
{
    return EffectSettings();
}

FontCacheObjectTTF::EffectSettings FontCacheObjectTTF::EffectSettings::Stroke(float width)
{
    EffectSettings settings;
    settings.m_kind = EFFECT_STROKE;
    settings.m_value = width;
    return settings;
}

FontCacheObjectTTF::EffectSettings FontCacheObjectTTF::EffectSettings::Blur(float radius)
{
    EffectSettings settings;
    settings.m_kind = EFFECT_BLUR;
    settings.m_value = radius;
    return settings;
}

FontCacheObjectTTF::EffectSettings FontCacheObjectTTF::EffectSettings::InnerGlow(float radius)
{
    EffectSettings settings;
    settings.m_kind = EFFECT_INNERGLOW;
    settings.m_value = radius;
    return settings;
}

// Brings an angle into 0..2 pi, both ends included, by whole turns. Non-finite angles become 0,
// and angles so large that subtracting a turn no longer changes them are first reduced with
// fmod: either would otherwise loop for ever.
static float WrapAngle(float angle)
{
    if (!std::isfinite(angle))
    {
        return 0.0f;
    }
    if (std::fabs(angle) > kTwoPi * kWrapTurnsBySubtraction)
    {
        // fmod keeps the sign, so a negative remainder still needs the second loop below.
        angle = std::fmod(angle, kTwoPi);
    }
    while (angle > kTwoPi)
    {
        angle -= kTwoPi;
    }
    while (angle < 0.0f)
    {
        // One turn is enough after the reduction for small negatives: -1 becomes 5.28318.
        angle += kTwoPi;
    }
    return angle;
}

FontCacheObjectTTF::EffectSettings FontCacheObjectTTF::EffectSettings::Bevel(float depth, float strength,
                                                                             float direction, float elevation)
{
    EffectSettings settings;
    settings.m_kind = EFFECT_BEVEL;
    // The angles are wrapped here so that Quantise sees them in 0..2 pi; a direction of -1 and one
    // of 5.28318 then reach the same level and the same key.
    settings.m_bevel = {depth, strength, WrapAngle(direction), WrapAngle(elevation)};
    return settings;
}

// The level of a value on a scale of levels steps: 0 at or below 0, at most levels.
static u32 Quantise(float fraction, u32 levels)
{
    // Written as a negated test so that NaN also lands on level 0 instead of reaching the cast.
    if (!(fraction > 0.0f))
    {
        return 0;
    }
    // Adding a half rounds to the nearest level: 0.5 on 15 levels gives 8.0, so level 8.
    return u32(std::min(fraction, 1.0f) * float(levels) + 0.5f);
}

// Rounds strength and angles to the levels stored in the key, then turns the levels back into
// values. Lighting uses these rounded values, so bevels that share these levels are lit alike. A
// strength of 5 becomes level 32, which reads back as about 5.08. Elevations beyond a quarter turn
// take the top level.
FontCacheObjectTTF::BevelLevels FontCacheObjectTTF::BevelLevels::From(EffectSettings::BevelSettings const& bevel)
{
    BevelLevels levels;
    levels.m_strengthLevel = Quantise(bevel.m_strength / kMaxStrength, kStrengthLevels);
    levels.m_directionLevel = Quantise(bevel.m_direction / kTwoPi, kDirectionLevels);
    levels.m_elevationLevel = Quantise(bevel.m_elevation / kHalfPi, kElevationLevels);
    levels.m_strength = float(levels.m_strengthLevel) / float(kStrengthLevels) * kMaxStrength;
    levels.m_direction = float(levels.m_directionLevel) / float(kDirectionLevels) * kTwoPi;
    levels.m_elevation = float(levels.m_elevationLevel) / float(kElevationLevels) * kHalfPi;
    return levels;
}

// Takes a font index for the atlas keys first, then loads the file and opens the face. If FreeType
// is unavailable, the file is missing or empty, or the face can't be opened, the constructor
// returns early without setting m_loaded, and the rendering methods then find no face and return
// nothing.
FontCacheObjectTTF::FontCacheObjectTTF(AsciiString const& fileName, FontDisplayGroup* group, u32 sizeSettingA,
                                       u32 sizeSettingB)
    : m_sizeSettingA(sizeSettingA), m_sizeSettingB(sizeSettingB), m_lastSize(kUnsetSize),
      m_lastResolution(kUnsetResolution), m_group(group)
{
    FontInterface* const fonts = Interface();
    m_fontIndex = fonts->TakeFontIndex();
    if (!fonts->CheckFreeType())
    {
        return;
    }
    ScopedCriticalSection lock(fonts->GetFreeTypeLock());
    m_fileName = AsciiString(fileName._GetPtr(), std::min(fileName.GetLength(), kMaxFileNameBytes));
    File file(m_fileName._GetPtr(), FileOpenMode::FILEOPENMODE_READ, 0);
    if (!file.Load(nullptr, 0) || file.Size() == 0)
    {
        return;
    }
    u32 const size = file.Size();
    // FreeType reads from this memory for as long as the face is open and does not copy it, so the
    // bytes must stay in place until FT_Done_Face. The file can be unloaded at once because they
    // are our own copy.
    m_faceData.reset(new u8[size]);
    std::memcpy(m_faceData.get(), file.Data(), size);
    file.Unload();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(fonts->GetFreeTypeLibrary(), m_faceData.get(), FT_Long(size), 0, &face) != 0)
    {
        m_faceData.reset();
        return;
    }
    m_face = face;
    m_loaded = true;
    // Prefers the Windows Unicode table (platform 3, encoding 1), which lets character codes be
    // looked up directly. Without one the first table serves, and a face with no tables keeps its
    // current state.
    FT_CharMap chosen = face->num_charmaps > 0 ? face->charmaps[0] : nullptr;
    for (int i = 0; i < face->num_charmaps; ++i)
    {
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 1)
        {
            chosen = face->charmaps[i];
            break;
        }
    }
    if (chosen != nullptr)
    {
        FT_Set_Charmap(face, chosen);
    }
    // A font created after the group's scale was set has to pick it up here; it is applied
    // unforced, so a later call can still change it.
    if (m_group != nullptr && m_group->GetGlobalScale() > 0.0f && !m_scaleForced)
    {
        SetFontScale(m_group->GetGlobalScale(), false);
    }
}

FontCacheObjectTTF::~FontCacheObjectTTF()
{
    Delete();
}

// Closes the face before releasing the bytes it reads from; the other order would leave FreeType
// with a dangling buffer. Calling it again does no harm, since the pointer is cleared, and the
// destructor relies on that.
void FontCacheObjectTTF::Delete()
{
    if (m_face != nullptr)
    {
        ScopedCriticalSection lock(Interface()->GetFreeTypeLock());
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
    m_faceData.reset();
    m_loaded = false;
    m_blurKernels.clear();
}

FontInterface* FontCacheObjectTTF::Interface() const
{
    return m_group != nullptr ? m_group->GetInterface() : FontInterface::GetInstance();
}

// Tests for the file alone; whether FreeType can open it shows only when a font is constructed
// from it.
bool FontCacheObjectTTF::GetFontExists(AsciiString const& fileName)
{
    return File::Exists(fileName._GetPtr());
}

void FontCacheObjectTTF::SetFontScale(float scale, bool force)
{
    // Rejects zero, negative and NaN scales, which keeps the division below valid. Once a scale
    // has been forced, only another forced call can replace it.
    if (!(scale > 0.0f) || (m_scaleForced && !force))
    {
        return;
    }
    if (scale != m_scale)
    {
        // The face is sized from the scale too; the next sizing must reach FreeType.
        ResetCachedValues();
    }
    m_scale = scale;
    // Kept as the exact partner of m_scale: sizes are multiplied by the scale before rendering and
    // metrics by this value afterwards.
    m_inverseScale = 1.0f / scale;
    m_scaleForced = force;
}

// The font's own override wins over the group's resolution. A result of 0 means none is set;
// FetchGlyph then skips its resolution correction.
u32 FontCacheObjectTTF::GetResolution() const
{
    if (m_resolutionOverride != 0)
    {
        return m_resolutionOverride;
    }
    return m_group != nullptr ? m_group->GetResolution() : 0;
}

// Sizes the face unless size and resolution match the last call. The face is shared by all calls
// on this font, so this must run under the FreeType lock, in the same locked stretch as the load
// or kerning query that depends on it.
void FontCacheObjectTTF::SetFontSize(float pointSize)
{
    if (m_face == nullptr)
    {
        return;
    }
    int const resolution = int(GetResolution());
    if (pointSize == m_lastSize && resolution == m_lastResolution)
    {
        return;
    }
    m_lastSize = pointSize;
    m_lastResolution = resolution;
    // FreeType wants 26.6 fixed point: 12 points at scale 2 become 12 * 2 * 64 = 1536.
    float const height = m_scale * pointSize * kFixedOne;
    // Negative and NaN heights become 0, and huge ones saturate before the cast. The fraction
    // below 1/64 point is cut off.
    FT_F26Dot6 const charHeight = height > 0.0f ? FT_F26Dot6(u32(std::min(double(height), kMaxUnsigned))) : 0;
    FT_Set_Char_Size(m_face, 0, charHeight, 0, FT_UInt(resolution));
}

// Must be called whenever something other than size or resolution changes the face's sizing, as
// the scale does; otherwise SetFontSize would take the old state as current.
void FontCacheObjectTTF::ResetCachedValues()
{
    m_lastSize = kUnsetSize;
    m_lastResolution = kUnsetResolution;
}

// Returns 0, FreeType's index for the missing-glyph shape, both for unknown characters and without
// a face. It takes no lock, so callers hold the FreeType lock.
u32 FontCacheObjectTTF::GlyphIndex(u32 code) const
{
    return m_face != nullptr ? FT_Get_Char_Index(m_face, code) : 0;
}

bool FontCacheObjectTTF::HasGlyph(u32 code)
{
    FontInterface* const fonts = Interface();
    if (!fonts->CheckFreeType())
    {
        return false;
    }
    // FetchGlyph gets here with this lock already held, so the lock must be re-entrant.
    ScopedCriticalSection lock(fonts->GetFreeTypeLock());
    return GlyphIndex(code) != 0;
}

// Searches depth first: this font, then each fallback with its own fallbacks, in the order they
// were added. The first font that has the character wins, and null means that none has it. The
// recursion ends because AddFallbackFont refuses cycles.
FontCacheObjectTTF* FontCacheObjectTTF::FetchFontForGlyph(u32 code)
{
    if (HasGlyph(code))
    {
        return this;
    }
    for (FontCacheObjectTTF* const fallback : m_fallbacks)
    {
        if (FontCacheObjectTTF* const found = fallback->FetchFontForGlyph(code))
        {
            return found;
        }
    }
    return nullptr;
}

// Follows the fallback chains by object identity and does not count the font itself.
// AddFallbackFont asks it in both directions: to refuse cycles and to refuse fonts that are
// already reachable.
bool FontCacheObjectTTF::ReachesFont(FontCacheObjectTTF const* target) const
{
    for (FontCacheObjectTTF const* const fallback : m_fallbacks)
    {
        if (fallback == target || fallback->ReachesFont(target))
        {
            return true;
        }
    }
    return false;
}

void FontCacheObjectTTF::AddFallbackFont(FontCacheObjectTTF* font)
{
    // A chain that led back to a font it started from would send a glyph search round for ever.
    if (font == nullptr || font == this || font->m_fileName.EqualsI(m_fileName) || font->ReachesFont(this) ||
        ReachesFont(font))
    {
        return;
    }
    m_fallbacks.push_back(font);
}

// Unlike ReachesFont this compares file names without regard to case, so another object loaded
// from the same file counts as a match.
bool FontCacheObjectTTF::HasFallbackFont(FontCacheObjectTTF const* font) const
{
    if (font == nullptr)
    {
        return false;
    }
    for (FontCacheObjectTTF const* const fallback : m_fallbacks)
    {
        if (fallback->m_fileName.EqualsI(font->m_fileName) || fallback->HasFallbackFont(font))
        {
            return true;
        }
    }
    return false;
}

// Measures a character without drawing it or touching the atlas. If no font in the chain has it,
// this font measures its own missing-glyph shape. A glyph measured by a fallback names that
// fallback as its font.
std::unique_ptr<GlyphTTF> FontCacheObjectTTF::FetchGlyphMetrics(u32 code, float pointSize)
{
    if (!HasGlyph(code))
    {
        FontCacheObjectTTF* const fallback = FetchFontForGlyph(code);
        if (fallback != nullptr && fallback != this)
        {
            return fallback->RenderGlyphMetrics(code, pointSize * (fallback->m_scale / m_scale));
        }
    }
    return RenderGlyphMetrics(code, pointSize);
}

std::unique_ptr<GlyphTTF> FontCacheObjectTTF::RenderGlyphMetrics(u32 code, float pointSize)
{
    FontInterface* const fonts = Interface();
    if (!fonts->CheckFreeType() || m_face == nullptr)
    {
        return nullptr;
    }
    ScopedCriticalSection lock(fonts->GetFreeTypeLock());
    SetFontSize(pointSize);
    // The face remembers its transform, so it is reset to identity before each load.
    FT_Set_Transform(m_face, nullptr, nullptr);
    if (FT_Load_Glyph(m_face, GlyphIndex(code), FT_LOAD_DEFAULT) != 0)
    {
        return nullptr;
    }
    FT_GlyphSlot const slot = m_face->glyph;
    FT_Glyph_Metrics const& metrics = slot->metrics;
    float const inv = m_inverseScale;
    bool const hasBitmap = slot->bitmap.rows > 0 && slot->bitmap.width > 0;
    // FreeType's metrics are in 1/64 pixel. Widths and bearings are cut to whole pixels by the
    // shift, while the bottom edge keeps its fraction. With a top bearing of 640 and a height of
    // 832 the bottom is -192 / 64 = -3, which at scale 2 is returned as -1.5. The right bearing is
    // what remains of the advance: 704 - 512 - 64 = 128, or 2 pixels.
    return std::unique_ptr<GlyphTTF>(new GlyphTTF(
        this, code, inv * float(metrics.width >> 6), inv * float(metrics.horiBearingY - metrics.height) / kFixedOne,
        _Vector2<float>(0.0f, hasBitmap ? inv : 0.0f), pointSize, inv * float(metrics.horiBearingX >> 6),
        inv * float((metrics.horiAdvance - metrics.width - metrics.horiBearingX) >> 6)));
}

// Builds the atlas key from everything that tells one picture from another: character, size, font,
// effect and scale. Lookup and insertion both go through it, so a change in field order, width or
// rounding applies to both. Any new setting that alters the pixels has to be written here, or
// different pictures would share a record.
TextureAtlasRecHashType FontCacheObjectTTF::MakeHash(u32 code, float pointSize, u32 fontIndex,
                                                     EffectSettings const& effect, float scale)
{
    TextureAtlasRecHashBuilder builder;
    builder.Write(&code, kCodeBits);
    builder.Write(&fontIndex, kFontIndexBits);
    // Sizes are told apart in steps of 1/64 point: 12.5 is stored as 800.
    i16 const size = i16(SaturatingInt(pointSize * kFixedOne));
    builder.Write(&size, kSizeBits);
    u32 const kind = effect.m_kind;
    builder.Write(&kind, kKindBits);
    switch (effect.m_kind)
    {
    case EffectSettings::EFFECT_STROKE:
    case EffectSettings::EFFECT_BLUR:
    case EffectSettings::EFFECT_INNERGLOW:
    {
        float const scaled = effect.m_value * scale;
        // The fraction is dropped after scaling: 1.5 at scale 2 is stored as 3. Zero, negative and
        // NaN values all share 0.
        u32 const value = scaled > 0.0f ? u32(std::min(double(scaled), kMaxUnsigned)) : 0;
        builder.Write(&value, kValueBits);
        break;
    }
    case EffectSettings::EFFECT_BEVEL:
    {
        BevelLevels const levels = BevelLevels::From(effect.m_bevel);
        float const scaledDepth = effect.m_bevel.m_depth * scale;
        // Limited to 64 while still a float so that the conversion to int can't overflow, then to
        // the field's maximum of 63. A scaled depth of 3.7 is stored as 3.
        u32 const depth = scaledDepth > 0.0f ? u32(std::min(int(std::min(scaledDepth, 64.0f)), kMaxBevelDepth)) : 0;
        builder.Write(&depth, kBevelDepthBits);
        builder.Write(&levels.m_strengthLevel, kBevelStrengthBits);
        builder.Write(&levels.m_directionLevel, kBevelDirectionBits);
        builder.Write(&levels.m_elevationLevel, kBevelElevationBits);
        break;
    }
    default:
        break;
    }
    i16 const scaleBits = i16(SaturatingInt(scale * kFixedOne));
    builder.Write(&scaleBits, kSizeBits);
    return builder.GetKey();
}

// The 8-bit coverage of a rendered bitmap row by row (grey or one-bit), inside the margins of a
// sample buffer.
static void CopyCoverage(FT_Bitmap const& bitmap, u16* samples, u32 bufferWidth, u32 marginX, u32 marginY)
{
    // Bytes from one row to the next, which can exceed the bitmap's width because of padding.
    u32 const pitch = u32(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    for (u32 row = 0; row < bitmap.rows; ++row)
    {
        u8 const* const source = bitmap.buffer + size_t(row) * pitch;
        u16* const destination = samples + size_t(row + marginY) * bufferWidth + marginX;
        for (u32 column = 0; column < bitmap.width; ++column)
        {
            u32 coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            {
                // One-bit rows hold eight pixels a byte, leftmost in the highest bit: column 10 is
                // tested in byte 1 with mask 0x20.
                coverage = (source[column / 8] & (0x80u >> (column % 8))) ? 255 : 0;
            }
            else
            {
                coverage = source[column];
            }
            destination[column] = Sample(coverage);
        }
    }
}

// Rewrites the samples in place in the atlas's pixel format: one byte is the coverage, two the
// samples as they are (white luminance, coverage alpha), four white with the coverage as alpha.
// Pages of three bytes have no alpha and take the coverage as grey. The buffer holds four bytes
// per pixel, so the widest format fits.
static void ConvertSamples(u8* buffer, u32 pixelCount, TextureAtlasTextureMode mode)
{
    u16 const* const samples = reinterpret_cast<u16 const*>(buffer);
    switch (GetAtlasBytesPerPixel(mode))
    {
    case 1:
        for (u32 i = 0; i < pixelCount; ++i)
        {
            // Going forwards works here: byte i is written after sample i, at bytes 2i and 2i + 1,
            // has been read, and later samples lie further on.
            buffer[i] = u8(Coverage(samples[i]));
        }
        break;
    case 3:
        // Backwards, as for four bytes: pixel i is written over samples from i on only.
        for (u32 i = pixelCount; i-- > 0;)
        {
            u8 const coverage = u8(Coverage(samples[i]));
            buffer[3 * i] = coverage;
            buffer[3 * i + 1] = coverage;
            buffer[3 * i + 2] = coverage;
        }
        break;
    case 4:
    {
        // Backwards, so no sample is overwritten before it is read.
        u32* const pixels = reinterpret_cast<u32*>(buffer);
        for (u32 i = pixelCount; i-- > 0;)
        {
            // The sample's high byte moves to the top of the pixel and the rest is filled with
            // ones: 0x80FF becomes 0x80FFFFFF.
            pixels[i] = (u32(samples[i]) << 16) | 0xFFFFu;
        }
        break;
    }
    default:
        break;
    }
}

// Draws the character with this font's own face and adds it to the atlas, without looking for an
// existing record or asking fallbacks; FetchGlyph does both first. A character the face lacks is
// drawn as glyph index 0. Returns null if there is no face or atlas, if loading fails, if the
// padded glyph exceeds a page, or if the atlas returns no record.
TextureAtlasRec* FontCacheObjectTTF::RenderGlyph(u32 code, float pointSize, EffectSettings const& effect)
{
    FontInterface* const fonts = Interface();
    if (!fonts->CheckFreeType() || m_face == nullptr)
    {
        return nullptr;
    }
    // The interface lock guards the atlas and the shared pixel buffer; it comes before the
    // FreeType lock.
    ScopedCriticalSection interfaceLock(fonts->GetInterfaceLock());
    TextureAtlas* const atlas = fonts->GetAtlas();
    if (atlas == nullptr)
    {
        return nullptr;
    }
    ScopedCriticalSection lock(fonts->GetFreeTypeLock());
    SetFontSize(pointSize);
    u32 marginX = 0;
    u32 marginY = 1;
    if (effect.m_kind == EffectSettings::EFFECT_STROKE || effect.m_kind == EffectSettings::EFFECT_BLUR)
    {
        // Stroke and blur spill past the outline and need room for it: a value of 2.5 gives 3
        // columns on each side and 4 rows above and below.
        float const margin = effect.m_value + 1.0f;
        marginX = margin > 0.0f ? u32(std::min(margin, kMaxMargin)) : 0;
        marginY = marginX + 1;
    }
    else if (effect.m_kind == EffectSettings::EFFECT_BEVEL)
    {
        marginX = 1;
    }
    FT_Set_Transform(m_face, nullptr, nullptr);
    if (FT_Load_Glyph(m_face, GlyphIndex(code), FT_LOAD_RENDER) != 0)
    {
        return nullptr;
    }
    FT_GlyphSlot const slot = m_face->glyph;
    FT_Bitmap const& bitmap = slot->bitmap;
    TextureAtlasRecHashType const key = MakeHash(code, pointSize, m_fontIndex, effect, m_scale);
    TextureAtlasRec* record = nullptr;
    // Blank characters such as the space still get a one-pixel record, so later fetches find them
    // by key and their metrics are kept.
    if (bitmap.width == 0 || bitmap.rows == 0)
    {
        u8* const buffer = fonts->ResizePixelBuffer(4);
        reinterpret_cast<u16*>(buffer)[0] = kEmptySample;
        ConvertSamples(buffer, 1, atlas->GetTextureMode());
        record = atlas->AddTexture(buffer, 1, 1, key);
        marginX = 0;
        marginY = 0;
    }
    else
    {
        // Added in 64 bits so that the sums can't wrap before they are compared with the page
        // size. Past this check the dimensions fit a page.
        u64 const paddedWidth = u64(bitmap.width) + 2 * u64(marginX);
        u64 const paddedHeight = u64(bitmap.rows) + 2 * u64(marginY);
        if (paddedWidth > atlas->GetPageWidth() || paddedHeight > atlas->GetPageHeight())
        {
            return nullptr;
        }
        u32 const width = u32(paddedWidth);
        u32 const height = u32(paddedHeight);
        u8* const buffer = fonts->ResizePixelBuffer(width * height * 4);
        u16* const samples = reinterpret_cast<u16*>(buffer);
        // The pixel buffer is reused from glyph to glyph, so leftovers in the margins must be
        // cleared before the bitmap is copied in.
        std::fill(samples, samples + size_t(width) * height, kEmptySample);
        CopyCoverage(bitmap, samples, width, marginX, marginY);
        switch (effect.m_kind)
        {
        case EffectSettings::EFFECT_STROKE:
            if (effect.m_value > 0.0f)
            {
                BuildStrokes(samples, width, height, u32(std::min(effect.m_value, kMaxMargin)));
            }
            break;
        case EffectSettings::EFFECT_BLUR:
            if (effect.m_value > 0.0f)
            {
                BuildBlur(samples, width, height, int(std::min(effect.m_value, kMaxMargin)));
            }
            break;
        case EffectSettings::EFFECT_INNERGLOW:
            if (effect.m_value > 0.0f)
            {
                BuildInnerGlow(samples, width, height, int(std::min(effect.m_value, kMaxMargin)));
            }
            break;
        case EffectSettings::EFFECT_BEVEL:
            BuildBevel(samples, width, height, effect.m_bevel);
            break;
        default:
            break;
        }
        ConvertSamples(buffer, width * height, atlas->GetTextureMode());
        record = atlas->AddTexture(buffer, width, height, key);
    }
    if (record == nullptr)
    {
        return nullptr;
    }
    // The record's three free pairs keep the glyph metrics in rendering pixels: width and
    // bottom, the margins, and the two bearings.
    FT_Glyph_Metrics const& metrics = slot->metrics;
    // The slot still describes this glyph, since the FreeType lock is held and nothing else has
    // been loaded. The values stay unscaled here; FetchGlyph applies the inverse scale.
    record->extraA = _Vector2<float>(float(metrics.width >> 6), float(metrics.horiBearingY - metrics.height) / kFixedOne);
    record->extraB = _Vector2<float>(float(marginX), float(marginY));
    record->extraC = _Vector2<float>(float(metrics.horiBearingX >> 6),
                                     float((metrics.horiAdvance - metrics.width - metrics.horiBearingX) >> 6));
    return record;
}

// Looks for a finished picture under this font's key, then for one of the font that has the
// character, and renders only if both fail. Null means that there was no atlas or that every
// attempt failed. Both locks are taken here in the same order as in RenderGlyph, which the
// fallback path calls while they are held.
std::unique_ptr<GlyphTTF> FontCacheObjectTTF::FetchGlyph(u32 code, float pointSize, EffectSettings const& effect)
{
    FontInterface* const fonts = Interface();
    if (!fonts->CheckFreeType())
    {
        return nullptr;
    }
    ScopedCriticalSection interfaceLock(fonts->GetInterfaceLock());
    TextureAtlas* const atlas = fonts->GetAtlas();
    if (atlas == nullptr)
    {
        return nullptr;
    }
    // This also finds a missing-glyph shape stored by an earlier fetch, in which case the
    // fallbacks are not asked again.
    TextureAtlasRec* record = atlas->FindItem(MakeHash(code, pointSize, m_fontIndex, effect, m_scale));
    if (record == nullptr)
    {
        ScopedCriticalSection lock(fonts->GetFreeTypeLock());
        FontCacheObjectTTF* const font = FetchFontForGlyph(code);
        if (font != nullptr)
        {
            float size = pointSize;
            if (font != this)
            {
                u32 const ownResolution = GetResolution();
                u32 const fallbackResolution = font->GetResolution();
                if (ownResolution != 0 && fallbackResolution != 0 && ownResolution != fallbackResolution)
                {
                    float const ratio = float(ownResolution) / float(fallbackResolution);
                    // Makes up for a fallback that runs at another resolution, rounded to a whole
                    // point size: own 96 against 72 turns 12 points into floor(16 + 0.5) = 16.
                    size = std::floor(std::max(ratio, kMinResolutionRatio) * pointSize + 0.5f);
                }
            }
            // The fallback's own index and scale go into the key, so a glyph already drawn for
            // that font directly is reused.
            record = atlas->FindItem(MakeHash(code, size, font->m_fontIndex, effect, font->m_scale));
            if (record == nullptr)
            {
                record = font->RenderGlyph(code, size, effect);
            }
        }
        if (record == nullptr)
        {
            // Nobody has the character (or its fallback could not render it): this font's
            // missing-glyph shape stands in.
            record = RenderGlyph(code, pointSize, effect);
        }
    }
    if (record == nullptr)
    {
        return nullptr;
    }
    float const inv = m_inverseScale;
    // The glyph names this font and the requested size even when a fallback drew it, so the caller
    // sees one font throughout.
    std::unique_ptr<GlyphTTF> glyph(new GlyphTTF(this, code, record->extraA.x * inv, record->extraA.y * inv,
                                                 _Vector2<float>(record->extraB.x * inv, record->extraB.y * inv),
                                                 pointSize, record->extraC.x * inv, record->extraC.y * inv));
    glyph->SetRecord(record, inv);
    return glyph;
}

float FontCacheObjectTTF::GetKerningForPair(u32 leftCode, u32 rightCode, float pointSize)
{
    FontInterface* const fonts = Interface();
    if (!fonts->CheckFreeType() || m_face == nullptr)
    {
        return 0.0f;
    }
    ScopedCriticalSection lock(fonts->GetFreeTypeLock());
    SetFontSize(pointSize);
    FT_Vector kerning = {0, 0};
    // A pair without kerning also succeeds, with 0, and returns here. An x of -96 is -1.5 pixels,
    // or -0.75 at scale 2.
    if (FT_Get_Kerning(m_face, GlyphIndex(leftCode), GlyphIndex(rightCode), FT_KERNING_DEFAULT, &kerning) == 0)
    {
        return float(kerning.x) / kFixedOne * m_inverseScale;
    }
    FontCacheObjectTTF* const holder = FetchFontForGlyph(leftCode);
    if (holder != nullptr && holder != this)
    {
        // Goes one step deep at most: the holder finds the left character in its own face, so it
        // doesn't pass the question on.
        return holder->GetKerningForPair(leftCode, rightCode, pointSize);
    }
    return 0.0f;
}

// Collects the glyph's edge pixels, then stamps the brush on each. The collection is finished
// before the first stamp, so newly drawn stroke pixels are not taken for edges. The edge list and
// the brush are members reused between glyphs, hence the lock.
void FontCacheObjectTTF::BuildStrokes(u16* samples, u32 width, u32 height, u32 strokeWidth)
{
    ScopedCriticalSection lock(m_effectsLock);
    m_edgePixels.FindEdgePixels(samples, width, height);
    // Matches the margin RenderGlyph leaves at the sides: a stroke of 2 has radius 3 and 3 spare
    // columns.
    m_brush.SetRadius(strokeWidth + 1);
    for (u32 i = 0; i < m_edgePixels.GetCount(); ++i)
    {
        m_brush.Plot(samples, width, height, m_edgePixels[i]);
    }
}

// Returns the product of each tap's weight and each coverage value, laid out as tap * 256 +
// coverage, so that the blur loops only add. Tables are built once per radius and kept until
// Delete. The radius must be positive, because it is a divisor; BuildBlur sees to that.
std::vector<float> const& FontCacheObjectTTF::BlurKernel(int radius)
{
    auto const found = m_blurKernels.find(radius);
    if (found != m_blurKernels.end())
    {
        return found->second;
    }
    int const taps = 2 * radius + 1;
    std::vector<float> weights(taps);
    float sum = 0.0f;
    for (int k = 0; k < taps; ++k)
    {
        // The weight falls off linearly from the centre, is lifted and clamped, then squared. For
        // radius 2 the taps are 0.04, 0.49, 1, 0.49 and 0.04, with a sum of 2.06.
        float const lifted = 1.0f - float(std::abs(radius - k)) / float(radius) + kBlurWeightLift;
        float const weight = std::clamp(lifted, 0.0f, 1.0f);
        weights[k] = weight * weight;
        sum += weights[k];
    }
    std::vector<float> table(size_t(taps) * 256);
    for (int k = 0; k < taps; ++k)
    {
        for (int v = 0; v < 256; ++v)
        {
            // Dividing by the sum makes the weights add up to 1, so an evenly covered area keeps
            // its brightness apart from rounding.
            table[size_t(k) * 256 + v] = weights[k] / sum * float(v);
        }
    }
    return m_blurKernels.emplace(radius, std::move(table)).first->second;
}

// Blurs in two passes, down the columns and then along the rows, which costs two short sums per
// pixel instead of one over the whole square. Both passes read from separate planes, so writing
// results can't disturb pixels still to be read.
void FontCacheObjectTTF::BuildBlur(u16* samples, u32 width, u32 height, int radius)
{
    // A radius of 0 has no taps to spread over; the glyph stays as it is.
    if (radius <= 0)
    {
        return;
    }
    std::vector<float> const& table = BlurKernel(radius);
    size_t const count = size_t(width) * height;
    std::vector<u8> coverage(count);
    for (size_t i = 0; i < count; ++i)
    {
        coverage[i] = u8(Coverage(samples[i]));
    }
    std::vector<u8> vertical(count);
    for (int y = 0; y < int(height); ++y)
    {
        // The window is cut at the buffer's edge but the weights are not rescaled, so pixels
        // outside count as empty.
        int const first = std::max(0, y - radius);
        int const last = std::min(int(height) - 1, y + radius);
        for (u32 x = 0; x < width; ++x)
        {
            float sum = 0.0f;
            for (int row = first; row <= last; ++row)
            {
                // Tap 0 belongs to row y - radius even when that row is cut off: for y = 1 and
                // radius 2 the first row read is 0, with tap 1.
                sum += table[size_t(row - (y - radius)) * 256 + coverage[size_t(row) * width + x]];
            }
            // Float rounding could carry a fully covered sum past 255, which would wrap in a byte.
            vertical[size_t(y) * width + x] = u8(std::min(int(sum), 255));
        }
    }
    for (u32 y = 0; y < height; ++y)
    {
        for (int x = 0; x < int(width); ++x)
        {
            int const first = std::max(0, x - radius);
            int const last = std::min(int(width) - 1, x + radius);
            float sum = 0.0f;
            for (int column = first; column <= last; ++column)
            {
                sum += table[size_t(column - (x - radius)) * 256 + vertical[size_t(y) * width + column]];
            }
            samples[size_t(y) * width + x] = Sample(u32(std::min(int(sum), 255)));
        }
    }
}

// Inverts the glyph, blurs the inverse so that the outside bleeds inwards, and masks the result
// with the original shape. A pixel whose whole blur window is solid ends at 0, so the light stays
// near the outline.
void FontCacheObjectTTF::BuildInnerGlow(u16* samples, u32 width, u32 height, int radius)
{
    size_t const count = size_t(width) * height;
    // The mask needs the shape as it was, and the next loop overwrites it.
    std::vector<u16> original(samples, samples + count);
    for (size_t i = 0; i < count; ++i)
    {
        samples[i] = Sample(255 - Coverage(samples[i]));
    }
    BuildBlur(samples, width, height, radius);
    BuildMask(samples, original.data(), width, height);
}

// Multiplies two coverages as fractions and stores the result in the first buffer: 200 under a
// mask of 128 gives 100. Where the mask is empty nothing remains.
void FontCacheObjectTTF::BuildMask(u16* samples, u16 const* mask, u32 width, u32 height)
{
    size_t const count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i)
    {
        float const glow = float(Coverage(samples[i])) / 255.0f;
        float const inside = float(Coverage(mask[i])) / 255.0f;
        samples[i] = Sample(u32(glow * inside * 255.0f));
    }
}

// Works in two stages. First each edge pixel spreads its distance and a direction pointing away
// from it over the covered pixels within the depth. Then each pixel closer to an edge than the
// depth is shaded from its distance and the summed directions around it, and the others are
// cleared. A depth of 0 therefore leaves an empty picture.
void FontCacheObjectTTF::BuildBevel(u16* samples, u32 width, u32 height,
                                    EffectSettings::BevelSettings const& bevel)
{
    BevelLevels const levels = BevelLevels::From(bevel);
    // The reach is cut by the buffer anyway; a depth that is not a number reaches nothing.
    float const depth = bevel.m_depth > 0.0f ? std::min(bevel.m_depth, kMaxMargin) : 0.0f;
    size_t const count = size_t(width) * height;
    std::vector<float> vectorX(count, 0.0f);
    std::vector<float> vectorY(count, 0.0f);
    std::vector<float> distance(count, kFarDistance);
    {
        ScopedCriticalSection lock(m_effectsLock);
        m_edgePixels.FindEdgePixels(samples, width, height);
        for (u32 i = 0; i < m_edgePixels.GetCount(); ++i)
        {
            PixelInfo const& edge = m_edgePixels[i];
            // Adds up to one pixel of distance according to how fully the edge pixel is covered,
            // which gives antialiased outlines sub-pixel precision.
            float const edgeOffset = float(Coverage(edge.m_sample)) / 255.0f;
            int const x = edge.m_x;
            int const y = edge.m_y;
            // The four bounds cut the offsets so that y + dy and x + dx stay inside the buffer.
            int const firstY = int(std::max(-depth, float(-y)));
            int const endY = std::min(int(depth), int(height) - y);
            int const firstX = int(std::max(-depth, float(-x)));
            int const endX = std::min(int(depth), int(width) - x);
            for (int dy = firstY; dy < endY; ++dy)
            {
                for (int dx = firstX; dx < endX; ++dx)
                {
                    size_t const p = size_t(y + dy) * width + size_t(x + dx);
                    if (Coverage(samples[p]) == 0)
                    {
                        continue;
                    }
                    bool const isEdge = dx == 0 && dy == 0;
                    if (isEdge)
                    {
                        vectorX[p] = 0.0f;
                        vectorY[p] = 0.0f;
                    }
                    float const g = std::sqrt(float(dx * dx + dy * dy));
                    // Many edges reach the same pixel; the nearest one decides its distance.
                    distance[p] = std::min(distance[p], g + edgeOffset);
                    if (!isEdge && g > kTinyLength)
                    {
                        // Nearer edges pull harder: with depth 4 and offset 0.5, an edge 2 pixels
                        // away has weight 6 - 2.5 = 3.5.
                        float const push = depth + 2.0f - (g + edgeOffset);
                        vectorX[p] += float(dx) / g * push;
                        vectorY[p] += float(dy) / g * push;
                    }
                }
            }
        }
    }
    // Uses the rounded levels, not the caller's angles, so that the picture agrees with its key.
    float const sinT = std::sin(levels.m_direction);
    float const cosT = std::cos(levels.m_direction);
    float const sinF = std::sin(levels.m_elevation);
    float const cosF = std::cos(levels.m_elevation);
    // The loop below writes over the samples, but the original coverage is still needed as an
    // upper limit.
    std::vector<u16> const before(samples, samples + count);
    for (u32 y = 0; y < height; ++y)
    {
        for (u32 x = 0; x < width; ++x)
        {
            size_t const p = size_t(y) * width + x;
            u16& sample = samples[p];
            float const dist = distance[p];
            // Also catches pixels no edge has reached, whose distance is still kFarDistance, and
            // keeps the division by depth below from meeting 0.
            if (dist >= depth)
            {
                sample = kEmptySample;
                continue;
            }
            float nx = 0.0f;
            float ny = 0.0f;
            // Summing the 3 by 3 neighbourhood smooths the directions between pixels; neighbours
            // outside the buffer are skipped.
            for (int oy = -1; oy <= 1; ++oy)
            {
                for (int ox = -1; ox <= 1; ++ox)
                {
                    int const qx = int(x) + ox;
                    int const qy = int(y) + oy;
                    if (qx >= 0 && qy >= 0 && qx < int(width) && qy < int(height))
                    {
                        nx += vectorX[size_t(qy) * width + qx];
                        ny += vectorY[size_t(qy) * width + qx];
                    }
                }
            }
            float const length = std::sqrt(nx * nx + ny * ny);
            // Directions that cancel out exactly stay at zero, which makes w negative and clears
            // the pixel.
            if (length > 0.0f)
            {
                nx /= length;
                ny /= length;
            }
            // Picks the side of the glyph to shade. With direction 0 this is -nx - 0.125: a pixel
            // beside a right-hand edge has nx = -1 and gets 0.875, while one beside a left-hand
            // edge is negative and is cleared.
            float const w = sinT * ny - cosT * nx - kNormalSlack;
            if (w <= 0.0f)
            {
                sample = kEmptySample;
                continue;
            }
            float const b = std::clamp(dist / depth, 0.0f, 1.0f);
            // The slope is steepest at the edge and levels out with depth: at distance 1 of 4, c
            // is 0.75 and the upright part is sqrt(1 - 0.5625), about 0.66, times the strength.
            // More strength thus means a flatter surface.
            float const c = 1.0f - b;
            float sx = nx * c;
            float sy = ny * c;
            float sz = levels.m_strength * std::sqrt(std::max(1.0f - c * c, 0.0f));
            float const surface = std::sqrt(sx * sx + sy * sy + sz * sz);
            if (surface > 0.0f)
            {
                sx /= surface;
                sy /= surface;
                sz /= surface;
            }
            // One minus the cosine between surface and light direction: the further a surface
            // turns away from the light, the more coverage it gets, limited to 255 below.
            float const lit = 1.0f - (cosT * cosF * sx - sinT * cosF * sy + sinF * sz);
            float const light = std::clamp(lit * 255.0f, 0.0f, 255.0f);
            // Fades towards the inner limit: 0.75 pixels before the full depth this is 0.5, and
            // squaring makes it 0.25.
            float const edge = std::min(std::max(depth - dist, 0.0f), kEdgeFade) / kEdgeFade;
            u32 const coverage = u32(edge * edge * std::min(2.0f * w, 1.0f) * light);
            // Capped by the original coverage, so the bevel can't fill in the glyph's soft
            // outline.
            sample = Sample(std::min(coverage, Coverage(before[p])));
        }
    }
}

} // namespace Vantle
