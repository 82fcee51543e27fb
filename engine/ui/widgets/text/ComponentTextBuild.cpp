/*
 * Builds and refreshes the block a text component draws: a text box for straight text, a fancy
 * string when the radius is not zero. Every build starts in BeginBlockBuild, which moves the state
 * to building, and ends either in ReceiveBuiltBlock, which installs the block and makes it ready,
 * or back at none. An asynchronous build reads the component's properties on the calling thread,
 * leaves the layout to a job, and installs the result when the job finishes. PostUpdate consumes
 * the pending flags in a fixed order: rebuild, text, auto-size, clipping.
 */
#include "ui/widgets/text/ComponentText.h"

#include "core/base/CriticalSection.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"
#include "text/layout/BakedStringBox.h"
#include "text/layout/BakedStringBoxSettings.h"
#include "text/layout/FancyBakedString.h"
#include "ui/UserInterfaceManager.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentTextInternals.h"

#include <algorithm>
#include <cmath>

namespace Vantle
{

// Radii and sizes closer to zero than this count as zero.
static const float kZeroTolerance = 0.0001f;
// The box width or height used while the text sizes the component.
static const int kAutoSizeExtent = 2048;
// The bevel light never rises past this (just short of a right angle).
static const float kMaxBevelZenith = 1.570795f;
static const float kPi = 3.14159265f;
static const float kDegreesToRadians = kPi / 180.0f;
static const u32 kAlignTextBox = 0x20;
static const u32 kAlignLineMetrics = 0x40;
// Covers the two bits 4 and 8. CreateBakedBox clears both when line metrics take the place of the
// mesh bounds.
static const u32 kVerticalBits = 12;
static const u8 kOpaque = 255;
// The load-content flags that let invisible and disabled components through.
static const u32 kIncludeInvisible = 2;
static const u32 kIncludeDisabled = 4;

using ComponentTextInternals::FancyBakedStringAsyncData;
using ComponentTextInternals::InvokeTargets::BakedBox::WorkingData;
// Both build namespaces call their record WorkingData, so this one needs an alias to be used
// beside the text box's.
typedef ComponentTextInternals::InvokeTargets::FancyString::WorkingData FancyWorkingData;

// ---------------------------------------------------------------------------------------------
// Fonts and sizes.

AsciiString ComponentText::GetFontDisplayGroupID() const
{
    // An empty ID results when there is no enclosing screen, or when its "fontDisplayGroup" is
    // absent or not a string. The type test has to come before the cast, because the entry is only
    // known by its generic base.
    Component* screen = const_cast<ComponentText*>(this)->GetParentScreen();
    if (screen == nullptr)
        return AsciiString();
    UIPropertyMapEntryGeneric* entry = screen->GetPropertyPtr(AsciiString("fontDisplayGroup"));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_string)
        return AsciiString();
    return static_cast<UIPropertyMapEntry<AsciiString>*>(entry)->GetCachedValue();
}

AsciiString ComponentText::GetFinalFontName() const
{
    // A name of nothing but spaces counts as unset, yet the lookup uses the name untrimmed. An
    // unset or unknown name falls back to the default font of the screen's display group, so a
    // component without a font of its own follows its screen.
    AsciiString const& name = m_fontName.first->GetCachedValue();
    if (!name.IsEmpty() && !name.Trim().IsEmpty() && FontInterface::GetInstance()->GetFontExists(name))
        return name;
    return FontInterface::GetInstance()->GetDisplayGroup(GetFontDisplayGroupID())->GetDefaultFontName();
}

bool ComponentText::CheckFontExists() const
{
    // The name is tested again here because the display group's default font, unlike the
    // component's own, comes back from GetFinalFontName without an existence check.
    AsciiString const name = GetFinalFontName();
    return !name.IsEmpty() && FontInterface::GetInstance()->GetFontExists(name);
}

FontCacheObjectTTF* ComponentText::GetFontCache(AsciiString const& fontName) const
{
    if (fontName.IsEmpty())
        return nullptr;
    return FontInterface::GetInstance()->LoadFontCacheObject(fontName, GetFontDisplayGroupID());
}

std::vector<float> ComponentText::GetAllowedFontSizes() const
{
    // The screen's own list is used only when the parent really is a ComponentScreen, which the
    // cast relies on; otherwise the manager's list applies.
    Component* screen = const_cast<ComponentText*>(this)->GetParentScreen();
    if (screen != nullptr && screen->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        return static_cast<ComponentScreen*>(screen)->GetAllowedFontSizes();
    return UserInterfaceManager::GetInstance()->GetAllowedFontSizes();
}

float ComponentText::GetClosestAllowedFontSize(float size, std::vector<float> const& sizes)
{
    // The early return also protects front(), which must not be called on an empty vector. With
    // sizes 12 and 16 and a request of 14, both are 2 away: 12 is taken first, then 16 replaces it
    // because the comparison accepts equality.
    if (sizes.empty())
        return size;
    float best = sizes.front();
    float bestDistance = std::fabs(best - size);
    for (float candidate : sizes)
    {
        float const distance = std::fabs(candidate - size);
        // On equal distances the later entry wins.
        if (distance <= bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

float ComponentText::GetClampedFontSize() const
{
    return GetClosestAllowedFontSize(m_fontSize.first->GetCachedValue(), GetAllowedFontSizes());
}

static float ReadFloatProperty(Component const* component, char const* name)
{
    // The extents are looked up by name, and a missing entry or one of another type reads as 0.
    // TextBoxExtent then still yields 1, provided the margins are not negative.
    UIPropertyMapEntryGeneric* entry = const_cast<Component*>(component)->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_float)
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float>*>(entry)->GetCachedValue();
}

static void WriteFloatProperty(Component* component, char const* name, float value)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry != nullptr && entry->GetType() == UIPropertyType::UIPT_float)
        static_cast<UIPropertyMapEntry<float>*>(entry)->SetValue(value);
}

// The text box's extent along one axis: -1 while the text sizes the component, else the
// component's extent less both margins, at least 1.
static float TextBoxExtent(Component const* component, bool autoSized, char const* extentName, int marginBefore,
                           int marginAfter)
{
    if (autoSized)
        return -1.0f;
    // With a width of 200 and margins of 10 and 15 the box gets 175. With a width of 20 and
    // margins of 15 each the difference is -10, which is raised to 1, so the result cannot be
    // mistaken for the -1 that marks auto-sizing.
    float const extent = ReadFloatProperty(component, extentName) - float(marginBefore) - float(marginAfter);
    return std::max(extent, 1.0f);
}

// Sizes the component along one axis to the text's extent plus both margins, at least 1.
static void SizeToText(Component* component, char const* extentName, int textExtent, int marginBefore, int marginAfter)
{
    // The reverse of TextBoxExtent: text 120 wide with margins of 4 and 6 makes the component 130
    // wide.
    int const extent = textExtent + marginBefore + marginAfter;
    WriteFloatProperty(component, extentName, float(std::max(extent, 1)));
}

float ComponentText::GetTextBoxWidth() const
{
    return TextBoxExtent(this, m_autoSizeWidthToText.first->GetCachedValue(), "width",
                         m_marginsLeft.first->GetCachedValue(), m_marginsRight.first->GetCachedValue());
}

float ComponentText::GetTextBoxHeight() const
{
    return TextBoxExtent(this, m_autoSizeHeightToText.first->GetCachedValue(), "height",
                         m_marginsTop.first->GetCachedValue(), m_marginsBottom.first->GetCachedValue());
}

bool ComponentText::IsArcText() const
{
    // The sign of the radius is ignored here, so -50 is an arc just as 50 is. This test decides
    // which kind of block is built, and UpdateText uses it to choose between changing the text in
    // place and rebuilding.
    return std::fabs(m_radius.first->GetCachedValue()) >= kZeroTolerance;
}

// ---------------------------------------------------------------------------------------------
// Blocks.

BakedStringBox* ComponentText::GetBakedStringBox() const
{
    // During an asynchronous rebuild the previous box stays in m_textBox, but callers get null
    // until the new one is installed. Code that needs the box whatever the state has to read the
    // member.
    return m_boxState == BOXSTATE_READY ? m_textBox : nullptr;
}

FancyBakedString* ComponentText::GetFancyBakedString() const
{
    return m_boxState == BOXSTATE_READY ? m_fancyString : nullptr;
}

void ComponentText::UnloadBakedBox()
{
    // Blocks draw from the glyph atlas; they go under the lock that the UI's textures change under.
    ScopedCriticalSection lock(UserInterfaceManager::GetInstance()->GetCriticalSectionCachedTextures());
    // Both slots are emptied together, which keeps at most one kind of block installed. The state
    // is left alone, so the caller must set it afterwards. A synchronous text box build already
    // holds this lock when it gets here through ReceiveBuiltBlock, so the lock has to allow
    // re-entry by the same thread.
    delete m_fancyString;
    m_fancyString = nullptr;
    delete m_textBox;
    m_textBox = nullptr;
}

template <typename Block>
void ComponentText::ReplaceBlock(Block*& slot, Block* block)
{
    // Without this test, installing the block already in the slot would delete it and then store
    // the dangling pointer. It also means that passing null for an empty slot does nothing: a null
    // fancy string leaves an existing text box in place. Otherwise the component takes ownership
    // of the block.
    if (block == slot)
        return;
    UnloadBakedBox();
    m_clippingDirty = 1;
    slot = block;
}

void ComponentText::SetBakedBox(BakedStringBox* box)
{
    ReplaceBlock(m_textBox, box);
}

void ComponentText::SetBakedBox(FancyBakedString* fancy)
{
    ReplaceBlock(m_fancyString, fancy);
}

void ComponentText::MarkBlockInstalled()
{
    // This is the only step here that ends the building state with success. A new block has not
    // been clipped yet, so the clipping is marked as changed, and PostUpdate sees that and calls
    // UpdateClipping.
    m_boxState = BOXSTATE_READY;
    m_clippingDirty = 1;
    SetClippingChanged(true);
}

void ComponentText::ReceiveBuiltBlock(BakedStringBox* box)
{
    SetBakedBox(box);
    MarkBlockInstalled();
}

void ComponentText::ReceiveBuiltBlock(FancyBakedString* fancy)
{
    SetBakedBox(fancy);
    MarkBlockInstalled();
}

void ComponentText::SetGlyphTransformDelegate(GlyphTransformDelegate const& transform)
{
    m_glyphTransform = transform;
    if (m_fancyString != nullptr)
        m_fancyString->SetTransformDelegate(transform);
    if (m_textBox != nullptr)
        m_textBox->SetTransformDelegate(transform);
}

// ---------------------------------------------------------------------------------------------
// Building a text box.

void ComponentText::UpdateTextInternal(BakedStringBox& box, std::string const& text, float pointSize)
{
    // m_lastText mirrors what the box was last given, so an unchanged string skips SetText. The
    // mirror belongs to one particular box and must be cleared whenever a new box is filled.
    if (text.empty())
    {
        box.SetText("");
        m_lastText.clear();
    }
    else if (text != m_lastText)
    {
        // Emptied first, so that a text equal to the box's own copy still counts as new.
        box.SetText("");
        box.SetText(text.c_str());
        m_lastText = text;
    }
    box.SetFontSize(pointSize);
    if (!m_confineToWidth.first->GetCachedValue())
        box.DisableFitToSize();
    else if (m_confineToHeight.first->GetCachedValue() && !m_autoSizeHeightToText.first->GetCachedValue())
        box.FitIntoVerticalBounds();
}

void ComponentText::UpdateGradientsInternal(BakedStringBox& box)
{
    // The plain gradient wins when both gradient switches are on, and
    // PopulateFancyBakedStringAsyncData keeps the same order for arcs. With neither switch on, the
    // text is white.
    if (m_useGradient.first->GetCachedValue())
        box.SetGradient(m_outsideColour.first->GetCachedValue(), m_insideColour.first->GetCachedValue(), true);
    else if (m_useMetallicGradient.first->GetCachedValue())
        box.SetMetallicGradient(m_metallicColourA.first->GetCachedValue(), m_metallicColourB.first->GetCachedValue(),
                                m_metallicColourC.first->GetCachedValue(), m_metallicColourD.first->GetCachedValue(), true);
    else
        box.SetColour(Colour(Colour::White), true);
}

void ComponentText::UpdateTextEffectsInternal(BakedStringBox& box)
{
    box.SetStroke(m_strokeSize.first->GetCachedValue(), m_strokeColour.first->GetCachedValue());
    box.SetSecondStroke(m_secondStrokeSize.first->GetCachedValue(), m_secondStrokeColour.first->GetCachedValue(),
                        m_secondStrokeOffset.first->GetCachedValue());
    box.SetShadow(m_softShadowSize.first->GetCachedValue(), m_softShadowColour.first->GetCachedValue(),
                  m_softShadowOffset.first->GetCachedValue(), m_dropShadowStyle.first->GetCachedValue());
    box.SetInnerGlow(m_innerGlowSize.first->GetCachedValue(), m_innerGlowColour.first->GetCachedValue());
    if (!m_bevelEnabled.first->GetCachedValue())
    {
        // A disabled bevel is written out as zero sizes and angles rather than skipped, so the box
        // does not depend on whatever bevel values it held before.
        box.SetBevel(0.0f, 0.0f, 0.0f, 0.0f, Colour(Colour::White), Colour(Colour::White));
        return;
    }
    float const zenith = m_bevelZenith.first->GetCachedValue();
    // A zenith of -0.5 becomes 0 and one of 2.0 becomes 1.570795; values in between pass
    // unchanged.
    float const clamped = zenith <= 0.0f ? 0.0f : std::min(zenith, kMaxBevelZenith);
    box.SetBevel(m_bevelSize.first->GetCachedValue(), m_bevelDepth.first->GetCachedValue(),
                 m_bevelAzimuth.first->GetCachedValue(), clamped, m_bevelColourA.first->GetCachedValue(),
                 m_bevelColourB.first->GetCachedValue());
}

bool ComponentText::BeginBlockBuild()
{
    // Only one build may run at a time. Once this returns true, the caller must bring the state
    // out of building on every path, by installing a block or by setting none, because a state
    // left at building would refuse all later builds.
    if (m_boxState == BOXSTATE_BUILDING)
        return false;
    m_boxState = BOXSTATE_BUILDING;
    if (!CheckFontExists())
    {
        UnloadBakedBox();
        m_boxState = BOXSTATE_NONE;
        return false;
    }
    return true;
}

void ComponentText::CreateBakedBox(bool async)
{
    if (!BeginBlockBuild())
        return;
    ScopedCriticalSection lock(UserInterfaceManager::GetInstance()->GetCriticalSectionCachedTextures());
    // The values the box is built with are recorded beside it. For an auto-sized axis the recorded
    // extent is -1, not the extent the settings receive below.
    m_builtFontName = GetFinalFontName();
    float const pointSize = GetClampedFontSize();
    m_builtPointSize = pointSize;
    m_builtWidth = static_cast<i32>(GetTextBoxWidth());
    m_builtHeight = static_cast<i32>(GetTextBoxHeight());
    m_builtAlignment = m_alignmentFlags;
    m_builtMaxLines = m_maxLines.first->GetCachedValue();
    m_builtLineSpacing = m_verticalSpacing.first->GetCachedValue();
    FontCacheObjectTTF* font = GetFontCache(m_builtFontName);
    if (font == nullptr)
    {
        // An earlier block is not unloaded here, but with the state at none the getters return
        // null for it.
        m_boxState = BOXSTATE_NONE;
        return;
    }

    BakedStringBoxSettings settings;
    settings.m_font = font;
    settings.m_pointSize = pointSize;
    settings.m_width = m_builtWidth;
    if (m_autoSizeWidthToText.first->GetCachedValue())
    {
        // An auto-sized width needs a finite layout width: the maximum if it is at least 1, else
        // 2048. A maximum of 300 therefore lets lines grow to 300, and a maximum of 0 lets them
        // grow to 2048.
        int const maxWidth = m_maxAutoSizeWidth.first->GetCachedValue();
        settings.m_width = maxWidth >= 1 ? maxWidth : kAutoSizeExtent;
    }
    settings.m_height = m_autoSizeHeightToText.first->GetCachedValue() ? kAutoSizeExtent : m_builtHeight;
    // Only the copy passed to the box is changed; m_builtAlignment keeps the component's own
    // flags. Without mesh-bounds alignment, flags of 0x2C lose 0x0C and gain 0x40, giving 0x60.
    u32 alignment = u32(m_alignmentFlags);
    if (!m_alignToFontMeshBounds.first->GetCachedValue())
        alignment = (alignment & ~kVerticalBits) | kAlignLineMetrics;
    settings.m_alignment = FontAlignment::Type(alignment);
    settings.m_maxLines = m_builtMaxLines;
    settings.m_verticalSpacing = m_builtLineSpacing;
    FontDisplayGroup* group = font->GetDisplayGroup();
    // The settings point at the group's own list instead of a copy. An empty list is not passed
    // on, so the pointer keeps its default.
    if (group != nullptr && !group->GetAllowedFontSizes().empty())
        settings.m_allowedFontSizes = &group->GetAllowedFontSizes();

    BakedStringBox* box = new BakedStringBox(settings);
    box->SetTransformDelegate(m_glyphTransform);
    box->SetFirstLineTop(true);
    box->SetColourisationEnabled(m_colourisationMode);
    if (m_colourisationMode == BakedStringTTF::TextColourisation::COLOURISATIONMODE_COLOURISE &&
        box->GetColourisation() != nullptr && UserInterfaceManager::IsInstanceValid())
    {
        // The project's colour mappings are the markup's named styles; the markup only reads them.
        QuoinUIProjectConfiguration const& project = UserInterfaceManager::GetInstance()->GetProjectConfiguration();
        box->GetColourisation()->SetNamedStyles(
            const_cast<BakedStringTTF::TextColourisation::NamedStyleList*>(&project.m_colourMappings));
    }
    box->SetHorizontalLineSpacing(m_horizontalSpacing.first->GetCachedValue());
    if ((u32(m_alignmentFlags) & kAlignTextBox) != 0 || !m_confineToWidth.first->GetCachedValue())
        box->DisableFitToSize();

    // The new box is empty, while m_lastText may still hold the same string from the previous box.
    // If it were not cleared, UpdateTextInternal would see no change and leave the new box blank.
    m_lastText.clear();
    UpdateTextInternal(*box, GetDisplayedString(), pointSize);
    // The box has just taken the current string, so a text update still pending would only repeat
    // the work.
    m_textDirty = 0;
    UpdateGradientsInternal(*box);
    UpdateTextEffectsInternal(*box);

    if (async)
    {
        // The box is fully configured before the job starts, which leaves only its Update for the
        // job. The member keeps the record reachable, and the state stays at building until
        // OnFinished installs the box.
        m_boxBuild = SmartPtr<WorkingData>(new WorkingData(this, box));
        m_boxBuild->InvokeLater();
        return;
    }
    box->Update();
    ReceiveBuiltBlock(box);
}

// ---------------------------------------------------------------------------------------------
// Building a fancy string.

bool ComponentText::PopulateFancyBakedStringAsyncData(FancyBakedStringAsyncData& data)
{
    // Everything the layout needs is copied from the component here, on the calling thread, since
    // CreateFancyBakedString sees only this data. A false return means no font could be loaded,
    // and the data is then incomplete.
    data.m_font = GetFontCache(GetFinalFontName());
    if (data.m_font == nullptr)
        return false;
    data.m_text = GetDisplayedString();
    data.m_maxArcDegrees = m_maxArcDegrees.first->GetCachedValue();
    data.m_colour = Colour(Colour::White);
    data.m_useGradient = m_useGradient.first->GetCachedValue();
    if (data.m_useGradient)
    {
        data.m_gradientFirst = m_outsideColour.first->GetCachedValue();
        data.m_gradientSecond = m_insideColour.first->GetCachedValue();
    }
    data.m_useMetallic = m_useMetallicGradient.first->GetCachedValue();
    // The metallic colours are filled in only when they will be used, as the plain gradient takes
    // precedence.
    if (data.m_useMetallic && !data.m_useGradient)
    {
        data.m_metallic[0] = m_metallicColourA.first->GetCachedValue();
        data.m_metallic[1] = m_metallicColourB.first->GetCachedValue();
        data.m_metallic[2] = m_metallicColourC.first->GetCachedValue();
        data.m_metallic[3] = m_metallicColourD.first->GetCachedValue();
    }
    data.m_transform = m_glyphTransform;
    FancyBakedStringDefinition& definition = data.m_definition;
    definition.m_pointSize = GetClampedFontSize();
    definition.m_colour = Colour(Colour::White);
    definition.m_letterSpacing = m_horizontalSpacing.first->GetCachedValue();
    definition.m_circleRadius = m_radius.first->GetCachedValue();
    definition.m_strokeWidth = m_strokeSize.first->GetCachedValue();
    definition.m_strokeColour = m_strokeColour.first->GetCachedValue();
    definition.m_shadowSize = m_softShadowSize.first->GetCachedValue();
    definition.m_shadowColour = m_softShadowColour.first->GetCachedValue();
    definition.m_innerGlowSize = m_innerGlowSize.first->GetCachedValue();
    definition.m_innerGlowColour = m_innerGlowColour.first->GetCachedValue();
    definition.m_shadowStyle = m_dropShadowStyle.first->GetCachedValue();
    definition.m_bevelDepth = m_bevelSize.first->GetCachedValue();
    definition.m_bevelStrength = m_bevelDepth.first->GetCachedValue();
    definition.m_bevelDirection = m_bevelAzimuth.first->GetCachedValue();
    definition.m_bevelElevation = m_bevelZenith.first->GetCachedValue();
    definition.m_bevelLitColour = m_bevelColourA.first->GetCachedValue();
    definition.m_bevelOppositeColour = m_bevelColourB.first->GetCachedValue();
    definition.m_secondStrokeSize = m_secondStrokeSize.first->GetCachedValue();
    definition.m_secondStrokeColour = m_secondStrokeColour.first->GetCachedValue();
    definition.m_secondStrokeOffset = m_secondStrokeOffset.first->GetCachedValue();
    return true;
}

FancyBakedString* ComponentText::CreateFancyBakedString(FancyBakedStringAsyncData& data)
{
    FancyBakedStringDefinition& definition = data.m_definition;
    float const radius = definition.m_circleRadius;
    // Shrinking to the arc needs a real radius, a limit of at least one degree and some text. A
    // limit of 0 or less therefore switches it off.
    if (std::fabs(radius) >= kZeroTolerance && data.m_maxArcDegrees >= 1 && !data.m_text.empty())
    {
        // Arc length is the angle in radians times the radius. A limit of 90 degrees on radius 100
        // allows about 157.1. Text 200 wide at size 40 is then scaled to 40 * 157.1 / 200, about
        // 31.4.
        float const allowed = kDegreesToRadians * float(data.m_maxArcDegrees) * std::fabs(radius);
        AsciiString line(data.m_text.c_str());
        AsciiString rest;
        float width = 0.0f;
        bool forced = false;
        int count = 0;
        BakedStringTTF::FitStringToWidth(data.m_font, line, rest, definition.m_pointSize, definition.m_letterSpacing, -1,
                                         &width, &forced, &count, nullptr, 0);
        if (width > allowed)
        {
            float const oldSize = definition.m_pointSize;
            float const newSize = oldSize * allowed / width;
            definition.m_pointSize = newSize;
            // The radius grows away from zero by the size that was lost, keeping its sign: with
            // size 40 reduced to 31.4, 100 becomes about 108.6 and -100 becomes about -108.6. The
            // font size must be saved before it is overwritten, as the difference is taken from
            // the old value.
            definition.m_circleRadius = radius + std::fabs(oldSize - newSize) * (radius < 0.0f ? -1.0f : 1.0f);
        }
    }
    FancyBakedString* fancy =
        new FancyBakedString(data.m_font, data.m_text.c_str(), definition, 0, data.m_transform);
    if (data.m_useGradient)
        fancy->ApplyGradient(data.m_gradientFirst, data.m_gradientSecond);
    else if (data.m_useMetallic)
        fancy->ApplyMetallicGradient(data.m_metallic[0], data.m_metallic[1], data.m_metallic[2], data.m_metallic[3]);
    else
        fancy->ApplyGradient(data.m_colour);
    fancy->ApplyAlpha(kOpaque);
    return fancy;
}

void ComponentText::CreateFancyString(bool async)
{
    if (!BeginBlockBuild())
        return;
    FancyBakedStringAsyncData data;
    if (!PopulateFancyBakedStringAsyncData(data))
    {
        m_boxState = BOXSTATE_NONE;
        return;
    }
    ScopedCriticalSection lock(UserInterfaceManager::GetInstance()->GetCriticalSectionCachedTextures());
    // The data already holds the current string and properties, so both pending marks are
    // satisfied even though an asynchronous result arrives later. A change made after this point
    // sets them again.
    m_rebuildPending = 0;
    m_textDirty = 0;
    if (async)
    {
        m_fancyBuild = SmartPtr<FancyWorkingData>(new FancyWorkingData(this, data));
        m_fancyBuild->InvokeLater();
        return;
    }
    ReceiveBuiltBlock(CreateFancyBakedString(data));
}

// ---------------------------------------------------------------------------------------------
// Rebuilding, text updates and sizing.

void ComponentText::RecreateTextBox()
{
    // Returning before the flag is cleared keeps a request made during a build alive, and
    // PostUpdate retries it once the build has ended.
    if (m_boxState == BOXSTATE_BUILDING)
        return;
    bool const async = m_loadTextAsync.first->GetCachedValue();
    if (IsArcText())
        CreateFancyString(async);
    else
        CreateBakedBox(async);
    // Cleared whether or not a block came out, so a missing font does not cause a new attempt at
    // every PostUpdate.
    m_rebuildPending = 0;
    SetClippingChanged(true);
    InvalidateLayout();
    InvalidateParentLayout();
}

void ComponentText::ForceRecreateTextBox()
{
    // After an asynchronous start the state is still building, so the sizing below does nothing;
    // PostUpdate calls it again every time and sizes the component once the box is ready.
    RecreateTextBox();
    UpdateAutoSizing();
}

void ComponentText::PerformCreateTextBoxNow()
{
    // Ignores "loadTextAsync" and always lays out on the calling thread. Unlike RecreateTextBox it
    // does not invalidate the layouts.
    if (m_boxState == BOXSTATE_BUILDING)
        return;
    if (IsArcText())
        CreateFancyString(false);
    else
        CreateBakedBox(false);
    m_rebuildPending = 0;
    m_createdAtInitialisation = 1;
}

void ComponentText::UpdateText()
{
    // Leaving early keeps m_textDirty set, so a text changed during a build is applied by the
    // first PostUpdate after the block is installed.
    if (m_boxState != BOXSTATE_READY)
        return;
    if (!IsArcText())
    {
        if (m_textBox != nullptr)
            UpdateTextInternal(*m_textBox, GetDisplayedString(), GetClampedFontSize());
    }
    else
        RecreateTextBox();
    m_textDirty = 0;
    m_clippingDirty = 1;
    SetClippingChanged(true);
    InvalidateLayout();
    InvalidateParentLayout();
}

void ComponentText::UpdateAutoSizing()
{
    bool const autoWidth = m_autoSizeWidthToText.first->GetCachedValue();
    bool const autoHeight = m_autoSizeHeightToText.first->GetCachedValue();
    // Arc text never sizes the component, since a fancy string leaves m_textBox null.
    if (m_boxState != BOXSTATE_READY || (!autoWidth && !autoHeight) || m_textBox == nullptr)
        return;
    // The bounds are only current after Update. The height is top minus bottom because y grows
    // upwards in the box, unlike in the component's local space.
    m_textBox->Update();
    VantleRectangleT<int> const bounds = m_textBox->GetBounds();
    if (autoWidth)
        SizeToText(this, "width", bounds.right - bounds.left, m_marginsLeft.first->GetCachedValue(),
                   m_marginsRight.first->GetCachedValue());
    if (autoHeight)
        SizeToText(this, "height", bounds.top - bounds.bottom, m_marginsTop.first->GetCachedValue(),
                   m_marginsBottom.first->GetCachedValue());
}

void ComponentText::ForceUpdateAutoSizing()
{
    // The rebuild has to come first: a successful one reads the current string and clears
    // m_textDirty, so the text is not laid out a second time by UpdateText.
    if (m_rebuildPending != 0 || (m_textBox == nullptr && m_fancyString == nullptr))
        RecreateTextBox();
    if (m_textDirty != 0)
        UpdateText();
    UpdateAutoSizing();
}

void ComponentText::PostUpdate()
{
    ComponentVisual::PostUpdate();
    if (m_rebuildPending != 0)
        RecreateTextBox();
    if (m_textDirty != 0)
        UpdateText();
    UpdateAutoSizing();
    if (IsClippingChanged())
        UpdateClipping();
}

void ComponentText::FinishFinalLoad(u32 flags)
{
    // With flags of 0 an invisible or disabled component is skipped with its pending marks intact,
    // and a later PostUpdate can still serve them. Flags of 6 let both kinds through.
    if ((flags & kIncludeInvisible) == 0 && !IsVisible())
        return;
    if ((flags & kIncludeDisabled) == 0 && !IsEnabled())
        return;
    bool const wasPending = m_rebuildPending != 0;
    if (wasPending)
        RecreateTextBox();
    if (m_textDirty != 0)
        UpdateText();
    // A box rebuilt just above has already been updated by its build, or is still with its job.
    // Only a box that existed before this call needs its layout brought up to date here.
    if (m_boxState == BOXSTATE_READY && !wasPending && m_textBox != nullptr)
        m_textBox->Update();
}

// ---------------------------------------------------------------------------------------------
// Build records.

namespace ComponentTextInternals
{
namespace InvokeTargets
{

template <typename Block>
BuildRecord<Block>::BuildRecord(ComponentText* component, Block* block) : m_component(component), m_block(block)
{
}

template <typename Block>
BuildRecord<Block>::~BuildRecord()
{
    Clear();
}

template <typename Block>
void BuildRecord<Block>::Clear()
{
    // Taking the lock waits for a work step in progress, since OnInvoke holds it throughout.
    // Afterwards the component is null, so a job step that still runs does nothing. A block not
    // yet handed over belongs to the record and is deleted here.
    ScopedCriticalSection lock(m_lock);
    m_component = nullptr;
    delete m_block;
    m_block = nullptr;
}

template <typename Block>
void BuildRecord<Block>::InvokeLater()
{
    ScopedCriticalSection lock(m_lock);
    // The work runs on the UI job pool and the finish on the UI thread. The delegates hold a
    // reference, so the record stays alive until its job has finished.
    SmartPtr<BuildRecord> self(this);
    UserInterfaceManager::GetInstance()->InvokeAsync(
        QuoinUI::Async::InvokeJob::WorkDelegate([self]() { self->OnInvoke(); }),
        QuoinUI::Async::InvokeJob::FinishedDelegate(
            [self](QuoinUI::Async::InvokeJobEventParameters& parameters) { self->OnFinished(parameters); }));
}

template <typename Block>
void BuildRecord<Block>::OnFinished(QuoinUI::Async::InvokeJobEventParameters&)
{
    ScopedCriticalSection lock(m_lock);
    // A cleared record, or one whose work produced no block, installs nothing.
    if (m_component == nullptr || m_block == nullptr)
        return;
    m_component->ReceiveBuiltBlock(m_block);
    // The component owns the block from here on. Keeping the pointer would make Clear delete it a
    // second time.
    m_block = nullptr;
}

// The template's members are defined in this source file, so the two forms in use are instantiated
// here for other source files to link against.
template class BuildRecord<BakedStringBox>;
template class BuildRecord<FancyBakedString>;

namespace BakedBox
{

WorkingData::WorkingData(ComponentText* component, BakedStringBox* box) : BuildRecord(component, box) {}

void WorkingData::OnInvoke()
{
    // The lock is held for the whole layout, so Clear cannot delete the box while Update is
    // working on it.
    ScopedCriticalSection lock(m_lock);
    if (m_component != nullptr && m_block != nullptr)
        m_block->Update();
}

} // namespace BakedBox

namespace FancyString
{

// The record keeps its own copy of the data because the caller's is a local variable that is gone
// before the job runs. It starts without a block, which OnInvoke then creates.
WorkingData::WorkingData(ComponentText* component, FancyBakedStringAsyncData const& data)
    : BuildRecord(component, nullptr), m_data(data)
{
}

void WorkingData::OnInvoke()
{
    ScopedCriticalSection lock(m_lock);
    // The test for a null block keeps a repeated call from overwriting, and so leaking, a string
    // already made.
    if (m_component != nullptr && m_block == nullptr)
        m_block = ComponentText::CreateFancyBakedString(m_data);
}

} // namespace FancyString
} // namespace InvokeTargets
} // namespace ComponentTextInternals

} // namespace Vantle
