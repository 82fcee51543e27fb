#pragma once

#include "core/base/SmartPtr.h"
#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/fonts/FontAlignment.h"
#include "text/fonts/TextColourisation.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/StringSource.h"
#include "uimath/UIConvexHull.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class BakedStringBox;
class DrawEffectContainer;
class FancyBakedString;
class FontCacheObjectTTF;
class StringTable;

namespace ComponentTextInternals
{
struct FancyBakedStringAsyncData;
namespace InvokeTargets
{
namespace BakedBox
{
class WorkingData;
} // namespace BakedBox
namespace FancyString
{
class WorkingData;
} // namespace FancyString
} // namespace InvokeTargets
} // namespace ComponentTextInternals

/// The UI component every screen shows text with: it resolves its string (literal text, a
/// string-table key, a string override or a formatted number), builds a text box (or, on an arc,
/// a fancy string) from its properties, keeps it up to date through dirty flags consumed once a
/// frame, sizes itself to it on request, clips it against its ancestors and draws it into the
/// layer's batch. Main thread, except the worker step of an asynchronous build.
class ComponentText : public ComponentVisual
{
public:
    typedef BakedStringTTF::GlyphTransformDelegate GlyphTransformDelegate;

    /// The box states.
    enum BoxState : i32
    {
        BOXSTATE_NONE = 0,
        BOXSTATE_BUILDING = 1,
        BOXSTATE_READY = 2,
    };

    /// "< use parent screen >": the table of the enclosing screen.
    static AsciiString const s_tableNameUseParent;
    /// "< use default >": the UI's default table.
    static AsciiString const s_tableNameUseDefault;

    /// The type record "ComponentText" (category 1, draws, parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentText();
    ~ComponentText() override;

    // Overrides.

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual copy, with the alignment flags, font name and settings snapshot; no block.
    GameCore::GameCoreEntity* Clone() const override;
    void SetDataNameValue(AsciiString const& text) override;
    /// Marks the clipping dirty when the transform changed since the last look.
    void Update(float seconds) override;
    /// Nothing: the block is clipped in the update and drawn as it stands.
    void PrepareToDraw() override {}
    void Draw(VertBatchLayer* layer) override;
    /// Rebuild, text update and auto-size, as far as they are pending, then the clipping.
    void PostUpdate() override;
    AsciiString GetResolvedStringTableName() const override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    /// Offers the ten alignment words for "textAlignment", then the base's entries.
    bool GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                  std::vector<AsciiString>& names) override;
    void DisplayLanguageChanged() override;
    void AllowedFontSizesChanged() override;
    void FinalLoad(u32 flags, TextComponentList& textComponents) override;
    void FinishFinalLoad(u32 flags) override;
    /// The visual step, then the block is built at once.
    void InitAsync() override;
    void OnReset() override;
    void OnAbsoluteColourChanged() override;
    void UpdateClipping() override;
    /// The client rectangle with UVs from (0, 1) spanning (1, -1).
    void GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const override;

    // Operations this class adds.

    /// Brings the block and the auto-sized width and height up to date at once.
    virtual void ForceUpdateAutoSizing();
    /// The string laid out; the text-entry widget overrides it.
    virtual std::string GetDisplayedString();
    /// The resolved string: override, else the translated "text", formatted by "valueType".
    virtual std::string GetString();
    GlyphTransformDelegate const& GetGlyphTransformDelegate() const { return m_glyphTransform; }
    /// Stores the delegate and hands it to the current block; later blocks receive it too.
    virtual void SetGlyphTransformDelegate(GlyphTransformDelegate const& transform);
    /// The text for a key: the key itself unless localised and a table is found.
    virtual std::string TranslateString(AsciiString const& key, bool localise) const;

    /// Shows the source's text in place of "text"; null removes the override.
    void SetStringOverride(StringSourcePtr const& source);
    StringSourcePtr const& GetStringOverride() const { return m_stringOverride; }
    /// The table this component reads keys from, or null.
    StringTable* GetStringTable() const;
    /// The table name the component's "stringtable" value stands for.
    static AsciiString GetResolvedStringTableName(Component const* component, AsciiString const& name);
    /// Number formatting for "Integer" and "Decimal"; other types copy the text. The result may
    /// be the same object as the text.
    static void ConvertStringToDesiredType(std::string const& text, AsciiString const& valueType, int decimalPlaces,
                                           std::string& result);
    /// Derives the alignment flags from "alignment" and the auto-size switches, and asks for a
    /// rebuild.
    void UpdateAlignment();
    FontAlignment::Type GetAlignmentFlags() const { return m_alignmentFlags; }

    // Building and layout.

    /// The text box while the block is ready, else null.
    BakedStringBox* GetBakedStringBox() const;
    /// The fancy string while the block is ready, else null.
    FancyBakedString* GetFancyBakedString() const;
    BoxState GetBoxState() const { return m_boxState; }
    bool IsRebuildPending() const { return m_rebuildPending != 0; }
    bool IsTextDirty() const { return m_textDirty != 0; }
    /// The shown string is resolved again at the next post-update.
    void MarkTextDirty() { m_textDirty = 1; }
    void RecreateTextBox();
    void ForceRecreateTextBox();
    /// Builds the block synchronously; nothing while a build runs.
    void PerformCreateTextBoxNow();
    void UpdateText();
    void UpdateAutoSizing();
    /// -1 with "autoSizeWidthToText"; else width less the side margins, at least 1.
    float GetTextBoxWidth() const;
    /// -1 with "autoSizeHeightToText"; else height less the top and bottom margins, at least 1.
    float GetTextBoxHeight() const;
    float GetClampedFontSize() const;
    std::vector<float> GetAllowedFontSizes() const;
    /// The entry nearest to the size (the later one on a tie); the size itself for an empty list.
    static float GetClosestAllowedFontSize(float size, std::vector<float> const& sizes);
    FontCacheObjectTTF* GetFontCache(AsciiString const& fontName) const;
    AsciiString GetFontDisplayGroupID() const;
    AsciiString GetFinalFontName() const;
    bool CheckFontExists() const;
    void UnloadBakedBox();
    void SetBakedBox(BakedStringBox* box);
    void SetBakedBox(FancyBakedString* fancy);

    // Clipping and drawing.

    /// The text box's position in the component's local space.
    _Vector3<float> GetTextboxPosition() const;
    /// Left, top, right, bottom margins.
    VantleRectangleT<int> GetMargins() const;
    /// Text never goes through a render target.
    bool IsUseRenderTargetEnabled() const { return false; }
    /// Has no visible effect: text uses no render target.
    void SetRTTDirty() {}
    bool IsVisibleAfterClipping() const { return m_visibleAfterClipping != 0; }
    bool IsTextClippingDirty() const { return m_clippingDirty != 0; }
    void UpdateTextClipping();
    void PerformDrawTextBox(VertBatchLayer* layer);
    /// Holds a colour-boost effect while "colourBoost" adds some red, green or blue, else none;
    /// every draw of the text goes with it.
    void SetColourBoostToEffect();
    /// Null while no boost is active.
    DrawEffectContainer* GetColourBoostEffect() const { return m_colourBoostEffect.get(); }
    void DrawBoxText(VertBatchLayer* layer, BakedStringBox& box);
    /// The laid-out text's bounds in the component's local space (y down), or false while it
    /// has no lines.
    bool GetDrawnTextLocalBounds(VantleRectangleT<float>& bounds);
    /// Told of every text as it is drawn; a run that reports what a player reads sets it (one
    /// observer; an empty one removes it).
    typedef std::function<void(ComponentText&)> DrawObserver;
    static void SetDrawObserver(DrawObserver observer);
    void DrawFancyBoxText(VertBatchLayer* layer, FancyBakedString& fancy);

    /// Lays a fancy string out from its build data; reads nothing else, so any thread may call it.
    static FancyBakedString* CreateFancyBakedString(ComponentTextInternals::FancyBakedStringAsyncData& data);
    /// Hands the box to the component from a finished build; main thread.
    void ReceiveBuiltBlock(BakedStringBox* box);
    void ReceiveBuiltBlock(FancyBakedString* fancy);

private:
    void RegisterProperties();
    /// Registers one of this class's own properties and remembers it for the style test.
    template <typename T>
    void RegisterOwn(PropertyMember<T>& member, char const* name, T const& defaultValue)
    {
        RegisterProperty(member, name, defaultValue);
        m_ownEntries.push_back(member.first);
    }
    /// Marks a build as running unless one already is; false when one is, or when the font is
    /// missing (both blocks are then unloaded and the state is back to none).
    bool BeginBlockBuild();
    void CreateBakedBox(bool async);
    void CreateFancyString(bool async);
    bool PopulateFancyBakedStringAsyncData(ComponentTextInternals::FancyBakedStringAsyncData& data);
    void UpdateTextInternal(BakedStringBox& box, std::string const& text, float pointSize);
    void UpdateGradientsInternal(BakedStringBox& box);
    void UpdateTextEffectsInternal(BakedStringBox& box);
    void MarkBlockInstalled();
    /// Puts the block in its slot, unloading both blocks first unless it is already there.
    template <typename Block>
    void ReplaceBlock(Block*& slot, Block* block);
    bool IsArcText() const;
    bool IsOneOf(UIPropertyMapEntryGeneric const* entry, std::initializer_list<UIPropertyMapEntryGeneric const*> entries) const;

    /// Not owned: this component's own entries, in registration order.
    std::vector<UIPropertyMapEntryGeneric const*> m_ownEntries;
    PropertyMember<AsciiString> m_text;
    PropertyMember<float> m_radius;
    PropertyMember<AsciiString> m_fontName;
    PropertyMember<float> m_fontSize;
    PropertyMember<int> m_maxLines;
    PropertyMember<Colour> m_insideColour;
    PropertyMember<Colour> m_outsideColour;
    PropertyMember<int> m_verticalSpacing;
    PropertyMember<int> m_horizontalSpacing;
    PropertyMember<int> m_dropShadowStyle;
    PropertyMember<float> m_strokeSize;
    PropertyMember<Colour> m_strokeColour;
    PropertyMember<float> m_softShadowSize;
    PropertyMember<Colour> m_softShadowColour;
    PropertyMember<_Vector3<float>> m_softShadowOffset;
    PropertyMember<float> m_innerGlowSize;
    PropertyMember<Colour> m_innerGlowColour;
    PropertyMember<bool> m_bevelEnabled;
    PropertyMember<float> m_bevelSize;
    PropertyMember<float> m_bevelDepth;
    PropertyMember<float> m_bevelAzimuth;
    PropertyMember<float> m_bevelZenith;
    PropertyMember<Colour> m_bevelColourA;
    PropertyMember<Colour> m_bevelColourB;
    PropertyMember<AsciiString> m_alignment;
    PropertyMember<bool> m_localiseText;
    PropertyMember<bool> m_useGradient;
    PropertyMember<AsciiString> m_clip;
    PropertyMember<bool> m_confineToHeight;
    PropertyMember<bool> m_confineToWidth;
    PropertyMember<int> m_maxArcDegrees;
    PropertyMember<bool> m_useMetallicGradient;
    PropertyMember<Colour> m_metallicColourA;
    PropertyMember<Colour> m_metallicColourB;
    PropertyMember<Colour> m_metallicColourC;
    PropertyMember<Colour> m_metallicColourD;
    PropertyMember<int> m_marginsTop;
    PropertyMember<int> m_marginsBottom;
    PropertyMember<int> m_marginsLeft;
    PropertyMember<int> m_marginsRight;
    PropertyMember<bool> m_alignToFontMeshBounds;
    PropertyMember<AsciiString> m_colourisation;
    PropertyMember<bool> m_autoSizeWidthToText;
    PropertyMember<bool> m_autoSizeHeightToText;
    PropertyMember<int> m_maxAutoSizeWidth;
    PropertyMember<bool> m_snapTextToPixel;
    PropertyMember<bool> m_useRenderTarget;
    PropertyMember<AsciiString> m_stringTable;
    PropertyMember<float> m_secondStrokeSize;
    PropertyMember<Colour> m_secondStrokeColour;
    PropertyMember<_Vector2<float>> m_secondStrokeOffset;
    PropertyMember<AsciiString> m_valueType;
    PropertyMember<int> m_decimalPlaces;
    PropertyMember<bool> m_loadTextAsync;
    PropertyMember<_Vector4<float>> m_colourBoost;

    FontAlignment::Type m_alignmentFlags;
    BoxState m_boxState;
    /// Owned.
    BakedStringBox* m_textBox;
    AsciiString m_builtFontName;
    float m_builtPointSize;
    i32 m_builtWidth;
    i32 m_builtHeight;
    FontAlignment::Type m_builtAlignment;
    i32 m_builtMaxLines;
    i32 m_builtLineSpacing;
    std::string m_lastText;
    /// Owned.
    FancyBakedString* m_fancyString;
    QuoinUI::Clipping::UIConvexHull m_textClipHull;
    QuoinUI::Clipping::UIConvexHull m_shadowClipHull;
    u32 m_visibleAfterClipping;
    u32 m_rebuildPending;
    u32 m_textDirty;
    i32 m_lastTransformChangeTag;
    u32 m_clippingDirty;
    StringSourcePtr m_stringOverride;
    BakedStringTTF::TextColourisation::ColourisationMode m_colourisationMode;
    u32 m_createdAtInitialisation;
    GlyphTransformDelegate m_glyphTransform;
    SmartPtr<ComponentTextInternals::InvokeTargets::BakedBox::WorkingData> m_boxBuild;
    SmartPtr<ComponentTextInternals::InvokeTargets::FancyString::WorkingData> m_fancyBuild;
    std::unique_ptr<DrawEffectContainer> m_colourBoostEffect;
};

/// Makes text components.
class ComponentText::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentText") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentText::GetTypeInfoStatic(); }
};

} // namespace Vantle
