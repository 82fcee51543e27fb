/*
 * Draws the frame, as the loading screen until the game is loaded and as the states and UI
 * afterwards, and holds two helpers for the world's picture: the creation of its render target and
 * the debug switch for collision shapes. The loading screen works in window units around the
 * middle of the screen and paints from back to front: splash, texts, progress bar, logo. It sets
 * up its own matrices and resets them at the end for what is drawn next.
 */
#include "game/app/Prototype.h"

#include "core/runtime/Event.h"
#include "game/base/DebugEnums.h"
#include "game/entities/EntityManager.h"
#include "game/entities/IEntity.h"
#include "game/entities/IEntityBuilder.h"
#include "gamecore/shapes/ABCollision2D.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/mesh/Mesh.h"
#include "text/layout/BakedStringBox.h"
#include "ui/UserInterfaceManager.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace PrototypeDrawLocal
{
const float kSplashDepth = -90.0f;
const float kLogoDepth = -1.0f;
const float kBarBackDepth = -55.0f;
const float kBarFillDepth = -50.0f;
const float kNear = -1.0f;
const float kFar = -100.0f;
const Colour kBarFill(0xFF444B4Fu);
const Colour kBarBack(0xFF172025u);
// "Loading..." hangs from this share of the window's height above the bottom edge. The text's
// bounds run downward, so their height is negative: the bar's middle lies a third of the text's
// height below its foot, and the bar is a third of the text's height tall.
const float kLoadingTextRaiseDivisor = 7.3f;
const float kBarHeightDivisor = 3.0f;
const float kLogoWidthDivisor = 8.0f;
const float kLogoMarginDivisor = 60.0f;
const char* const kRenderWebViewsEvent = "renderWebViews";

/// The smallest power of two not below the value, on 16-bit values.
unsigned int NextPowerOfTwo(unsigned int value)
{
    unsigned int power = 1;
    // 540 gives 1024, 512 stays 512 and 0 gives 1. The limit stops the doubling at 32768, which
    // larger values get too; without it a value above the highest 32-bit power would shift the bit
    // out to 0 and loop forever.
    while (power < value && power < 0x8000u)
    {
        power <<= 1;
    }
    return power;
}
} // namespace PrototypeDrawLocal
} // namespace

void Prototype::Draw(float frameTime)
{
    if (IsLoaded())
    {
        Game::Draw(frameTime);
        // The UI's debug layer lies over the states and their popups.
        if (Vantle::UserInterfaceManager::IsInstanceValid())
        {
            Vantle::UserInterfaceManager::GetInstance()->DrawComponentBounds();
        }
        // Web views draw over the finished frame.
        Vantle::Event(PrototypeDrawLocal::kRenderWebViewsEvent).Trigger();
        return;
    }
    DrawLoadingScreen();
}

void Prototype::DrawLoadingScreen()
{
    using namespace PrototypeDrawLocal;
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr)
    {
        return;
    }
    float const w = static_cast<float>(display->GetWindowWidth());
    float const h = static_cast<float>(display->GetWindowHeight());
    // With the depth buffer off, the order of the draw calls below decides what covers what, so
    // the splash has to come first.
    display->SetDepthBuffer(false);
    display->SetDepthBufferWrite(false);
    display->SetAlphaBlend(true);
    MatrixManager::ResetAllStacks();
    MatrixManager::SetupLookAt(_Vector3<float>(0.0f, 0.0f, 1.0f), _Vector3<float>(0.0f, 1.0f, 0.0f),
                               _Vector3<float>(0.0f, 0.0f, 0.0f), nullptr);
    // The origin is the middle of the window with y upward: a 1920 by 1080 window runs from -960
    // to 960 across and from -540 to 540 up. The positions below count on this.
    MatrixManager::SetupOrtho(h / 2.0f, -h / 2.0f, -w / 2.0f, w / 2.0f, kNear, kFar, nullptr);

    Vantle::SmartPtr<Vantle::Texture> const& splash = GetLaunchTexture();
    // The size checks also guard the divisions below, since the original sizes fall back to these
    // when they are 0.
    if (splash && splash->GetInfo().width > 0 && splash->GetInfo().height > 0)
    {
        // The picture's own shape: the texture is stretched to powers of two, which would squash it.
        Vantle::TextureInfo::DataInfo const& info = splash->GetInfo();
        float const tw = static_cast<float>(info.originalWidth > 0 ? info.originalWidth : info.width);
        float const th = static_cast<float>(info.originalHeight > 0 ? info.originalHeight : info.height);
        // A portrait picture is turned to lie across the landscape screen.
        bool const portrait = th > tw;
        // The picture fills the window's width and its height follows from its shape. A 1000 by
        // 2000 portrait on a window 2000 wide gets a quad of 1000 by 2000, which the quarter turn
        // lays 2000 across and 1000 high.
        _Vector3<float> const size = portrait ? _Vector3<float>(w * tw / th, w, 1.0f) : _Vector3<float>(w, w * th / tw, 1.0f);
        Vantle::Mesh::DrawQuad(Colour::White, splash, _Vector3<float>(0.0f, 0.0f, kSplashDepth), size,
                               portrait ? 90.0f : 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    }
    else
    {
        // Without a usable splash a black quad covers the whole window, so nothing of an earlier
        // frame shows behind the texts.
        Vantle::Mesh::DrawQuad(Colour::Black, Vantle::SmartPtr<Vantle::Texture>(),
                               _Vector3<float>(0.0f, 0.0f, kSplashDepth), _Vector3<float>(w, h, 1.0f), 0.0f, 0.0f, 1.0f,
                               0.0f, 1.0f, nullptr);
    }

    Vantle::BakedStringBox* loading = GetLoadingText();
    Vantle::BakedStringBox* legal = GetLegalText();
    // The bar takes its width and place from the loading text, so it is drawn only together with
    // the texts, and these only when both exist.
    if (loading != nullptr && legal != nullptr)
    {
        loading->Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, false);
        legal->Draw(_Vector2<float>(1.0f, 1.0f), 0.0f, false);
        Vantle::VantleRectangleT<int> const bounds = loading->GetBounds();
        float const textWidth = static_cast<float>(bounds.Width());
        float const textHeight = static_cast<float>(bounds.Height());
        // With h = 730 and a text height of -30, the text's foot lies at -365 + 100 - 30 = -295
        // and the bar's middle 10 lower, at -305. The bar is 10 tall, so a gap of 5 stays between
        // them.
        _Vector2<float> const centre(0.0f, -h / 2.0f + h / kLoadingTextRaiseDivisor + textHeight +
                                               textHeight / kBarHeightDivisor);
        // fabs turns the negative text height into a positive bar height, and trunc keeps it a
        // whole number.
        _Vector2<float> const size(textWidth, std::trunc(std::fabs(textHeight) / kBarHeightDivisor));
        DrawLoadingBar(centre, size, GetLoadingProgress(), kBarFill, kBarBack);
    }

    Vantle::SmartPtr<Vantle::Texture> const& logo = GetLogoTexture();
    // Only the width is checked, as it is the divisor for the logo's shape.
    if (logo && logo->GetInfo().width > 0)
    {
        float const lw = w / kLogoWidthDivisor;
        float const lh = lw * static_cast<float>(logo->GetInfo().height) / static_cast<float>(logo->GetInfo().width);
        float const margin = h / kLogoMarginDivisor;
        // The logo sits in the bottom right corner, the same margin from both edges. At 1920 by
        // 1080 it is 240 wide with a margin of 18, so its centre is at x = 960 - 120 - 18 = 822
        // and its right edge at 942.
        Vantle::Mesh::DrawQuad(Colour::White, logo,
                               _Vector3<float>(w / 2.0f - lw / 2.0f - margin, -h / 2.0f + lh / 2.0f + margin, kLogoDepth),
                               _Vector3<float>(lw, lh, 1.0f), 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    }
    // The states and the UI draw from the identity matrices.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
}

float Prototype::GetLoadingProgress() const
{
    // Both counts become floats first, as an integer division would give 0 until the last step.
    // With ten steps, step 0 would show 0.1 and step 9 a full bar.
    return std::min(static_cast<float>(GetLoadStep() + 1) / static_cast<float>(kLoadStepCount), 1.0f);
}

void Prototype::DrawLoadingBar(_Vector2<float> const& centre, _Vector2<float> const& size, float progress,
                               Colour const& fill, Colour const& back)
{
    // The two widths add up to the full width, so the quads meet without overlapping. For a width
    // of 200 around 0 and a progress of 0.25, the back is 150 wide around 25 and the fill 50 wide
    // around -75; they touch at -50. Progress is not clamped here and must lie between 0 and 1, or
    // one width turns negative.
    float const backWidth = (1.0f - progress) * size.x;
    float const fillWidth = progress * size.x;
    Vantle::SmartPtr<Vantle::Texture> const none;
    Vantle::Mesh::DrawQuad(back, none,
                           _Vector3<float>(centre.x + size.x / 2.0f - backWidth / 2.0f, centre.y,
                                           PrototypeDrawLocal::kBarBackDepth),
                           _Vector3<float>(backWidth, size.y, 1.0f), 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    Vantle::Mesh::DrawQuad(fill, none,
                           _Vector3<float>(centre.x - size.x / 2.0f + fillWidth / 2.0f, centre.y,
                                           PrototypeDrawLocal::kBarFillDepth),
                           _Vector3<float>(fillWidth, size.y, 1.0f), 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
}

void Prototype::CreateRenderTarget()
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr)
    {
        return;
    }
    // Negative sizes are raised to 0 before the cast, which would otherwise wrap them to huge
    // values. A 1920 by 1080 window halves to 960 by 540, and both sides then become 1024.
    unsigned int const halfWidth = static_cast<unsigned int>(std::max(display->GetWindowWidth(), 0)) / 2;
    unsigned int const halfHeight = static_cast<unsigned int>(std::max(display->GetWindowHeight(), 0)) / 2;
    m_renderTarget = Vantle::Texture2DRenderTarget::CreateRenderTargetAbs(
        PrototypeDrawLocal::NextPowerOfTwo(halfWidth), PrototypeDrawLocal::NextPowerOfTwo(halfHeight));
}

void Prototype::SwitchCollisionDraw(GameProperty* property)
{
    EntityManager* entities = GetEntityManager();
    if (property == nullptr || entities == nullptr)
    {
        return;
    }
    // Starts with no bits set, so the mask is defined before the property's value is copied over
    // it.
    Collision::Flags shown = Collision::CF_NONE;
    property->CopyValueTo(&shown);
    Vantle::GameScene_Hazeland* world = Get3DWorld();
    for (int index = 0; index < entities->GetBuilderCount(); ++index)
    {
        IEntityBuilder* builder = entities->GetBuilderAtIndex(index);
        if (builder == nullptr)
        {
            continue;
        }
        for (IEntity* entity = builder->GetFirst(); entity != builder->GetLast(); entity = entity->GetNext())
        {
            Vantle::ABCollision2D* shape = entity->GetCollisionShape();
            if (shape == nullptr)
            {
                continue;
            }
            // One shared bit is enough: a mask of 6 shows an entity of type 2 but not one of type
            // 1. The other branch is needed because shapes drawn under the previous mask must be
            // switched off. Only entities present during this call are touched.
            if ((static_cast<u32>(shown) & entity->GetCollisionType()) != 0)
            {
                shape->TurnOnDebugDraw(world);
            }
            else
            {
                shape->TurnOffDebugDraw(world);
            }
        }
    }
}
