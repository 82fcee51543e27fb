#pragma once

#include "renderer/2D/VertBatchBuffer.h"
#include "renderer/mesh/UIDrawQueue.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/window/ComponentWindowUtil.h"

namespace Vantle
{

/// A texture widget drawn as a nine-patch: the image is cut into nine cells by a segmentation
/// read from a meta file; the corners keep their scaled size, the edges stretch along the
/// window's sides and the middle fills the rest, optionally from a texture of its own. Each cell
/// is a clipped fan on the window's draw queue. With "drawninepatch" off it is a texture widget.
class ComponentWindow : public ComponentTexture
{
public:
    /// The type record "ComponentWindow" (draws, parent ComponentTexture).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentWindow();
    ~ComponentWindow() override;

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The texture widget's copy with the segmentations and the middle's texture state.
    GameCore::GameCoreEntity* Clone() const override;
    /// Loads a dirty middle texture after the texture widget's update.
    void Update(float seconds) override;
    void Draw(VertBatchLayer* layer) override;
    bool IsPropertyIncludedInStyle(AsciiString const& propertyName) const override;
    void InitAsync() override;
    /// An edit of "smetafile" reads the file again.
    void OnPropertyEdited(UIPropertyMapEntryGeneric* entry) override;
    void UpdateClipping() override;
    /// Rebuilds the cells when dirty, else recolours them and queues them again.
    void UpdateVertexBuffers() override;

    /// The default segmentation, or the one of "smetafile" through the cache.
    void LoadSegmentation();
    /// As LoadSegmentation, reading the file again rather than taking the cached copy.
    void ReloadSegmentation();
    /// Rebuilds the nine cells' clipped fans when the window can show them.
    void UpdateSegmentationClipping();
    /// Queues the middle, then the edges, then the corners.
    void QueueDrawVertexBuffers();

    ComponentSegmentation const& GetPositionSegmentation() const { return m_position; }
    ComponentSegmentation const& GetUVSegmentation() const { return m_uv; }
    /// Cell i of tl, t, tr, l, m, r, bl, b, br.
    VertBatchBuffer const& GetCellBuffer(unsigned int i) const { return m_cells[i]; }
    QuoinUI::UIDrawQueue const& GetDrawQueue() const { return m_drawQueue; }
    ComponentTextureHandler& GetMainBodyHandler() { return m_mainBody; }
    bool IsSegmentationDirty() const { return m_segmentationDirty; }

    static const unsigned int kCellCount = 9;

private:
    float ReadFloat(char const* name) const;

    PropertyMember<float> m_componentScale;
    PropertyMember<AsciiString> m_metaFile;
    PropertyMember<AsciiString> m_mainBodyName;
    PropertyMember<bool> m_drawNinePatch;
    PropertyMember<bool> m_opaqueMidSection;
    PropertyMember<bool> m_scaleIfTooSmall;

    ComponentSegmentation m_position;
    ComponentSegmentation m_uv;
    ComponentTextureHandler m_mainBody;
    VertBatchBuffer m_cells[kCellCount];
    QuoinUI::UIDrawQueue m_drawQueue;
    bool m_segmentationDirty;
};

/// Makes windows.
class ComponentWindow::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentWindow") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentWindow::GetTypeInfoStatic(); }
};

} // namespace Vantle
