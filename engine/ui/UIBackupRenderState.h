#pragma once

#include "core/math/Matrix44.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/TextureSamplerSettings.h"

namespace Vantle
{

/// The render state one UI draw changes, saved before it and put back after it, so that the
/// game's own drawing goes on as it left it.
struct UIBackupRenderState
{
    float m_fontVerticalSign = 1.0f;
    VantleCullMode m_cullMode = VANTLECULL_NONE;
    TextureSamplerSettings::TEXTURE_WRAP_TYPES m_wrapS = TextureSamplerSettings::WRAP_REPEAT;
    TextureSamplerSettings::TEXTURE_WRAP_TYPES m_wrapT = TextureSamplerSettings::WRAP_REPEAT;
    bool m_depthTest = false;
    bool m_depthWrite = false;
    VantleComparison m_depthFunc = VANTLECOMPARISON_LESSEQUAL;
    bool m_alphaBlend = false;
    VantleBlendMode m_srcBlend = VANTLEBLEND_NONE;
    VantleBlendMode m_destBlend = VANTLEBLEND_NONE;
    VantleBlendMode m_srcBlendAlpha = VANTLEBLEND_NONE;
    VantleBlendMode m_destBlendAlpha = VANTLEBLEND_NONE;
    /// The matrix manager's current matrices, by stack.
    _Matrix44<float> m_matrices[MatrixManager::MATRIXSTACK_COUNT];
};

} // namespace Vantle
