/*
 * Keeps track of which display manager is current and turns the engine's filter, wrap and blend
 * numbers into GL constants. Each manager puts itself in front when constructed and hands the
 * place back when destroyed; GetInstance falls back to the platform manager when none is in front.
 * Shader work passes through a table of function pointers, which does nothing until it is
 * installed. The instance pointers and render thread record are atomics, so they can be read
 * without the display lock.
 */
#include "renderer/DisplayManager.h"

#include <GLES2/gl2.h>

namespace
{
namespace DisplayManagerLocal
{
const int kDefaultViewportWidth = 640;
const int kDefaultViewportHeight = 480;
// Display size classes: this system runs on desktops, never in the tablet class (4).
const int kDisplaySizeClassPhone = 2;
// The blend values passed through unchanged between the two numberings.
const int kFirstTranslatedBlendMode = 2;
const int kLastTranslatedBlendMode = 13;

// Indexed directly by the VantleBlendMode number, so the order must follow that enumeration. Modes
// 12 and 13 have no entry and fall to GL_ZERO in TranslateBlendModeToGL.
const unsigned int kGLBlendFactors[] = {
    GL_ZERO,                // 0: no factor
    GL_ZERO,                // 1
    GL_ONE,                 // 2
    GL_SRC_COLOR,           // 3
    GL_ONE_MINUS_SRC_COLOR, // 4
    GL_SRC_ALPHA,           // 5
    GL_ONE_MINUS_SRC_ALPHA, // 6
    GL_DST_ALPHA,           // 7
    GL_ONE_MINUS_DST_ALPHA, // 8
    GL_DST_COLOR,           // 9
    GL_ONE_MINUS_DST_COLOR, // 10
    GL_SRC_ALPHA_SATURATE,  // 11
};
const int kGLBlendFactorCount = static_cast<int>(sizeof(kGLBlendFactors) / sizeof(kGLBlendFactors[0]));

// Indexed by the numeric filter type in both GetPlatformMinFilter overloads, so the order must
// match the numbering of the filter types.
const unsigned int kGLMinFilters[] = {
    GL_NEAREST,
    GL_LINEAR,
    GL_NEAREST_MIPMAP_NEAREST,
    GL_LINEAR_MIPMAP_NEAREST,
    GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_LINEAR,
};
const int kGLMinFilterCount = static_cast<int>(sizeof(kGLMinFilters) / sizeof(kGLMinFilters[0]));

unsigned int PlatformWrap(Vantle::TextureSamplerSettings::TEXTURE_WRAP_TYPES type)
{
    return type != Vantle::TextureSamplerSettings::WRAP_REPEAT ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}
} // namespace DisplayManagerLocal
} // namespace

namespace Vantle
{

std::atomic<DisplayManager*> DisplayManager::s_instance(nullptr);
std::atomic<DisplayManager*> DisplayManager::s_platformInstance(nullptr);
std::atomic<bool> DisplayManager::s_platformInstanceGone(false);
std::atomic<bool> DisplayManager::s_renderThreadSet(false);
std::atomic<AbstractGenericThread::ThreadID> DisplayManager::s_renderThread{AbstractGenericThread::ThreadID{}};
ShaderProgramHooks DisplayManager::s_shaderProgramHooks = {nullptr, nullptr};

// The exchange installs this manager and fetches the one it replaces in a single step.
// m_previousInstance is declared last, so the other members of this base are set before the
// pointer becomes visible.
DisplayManager::DisplayManager()
    : m_clearColour(Colour::Black), m_drawColour(Colour::White),
      m_viewport(0, 0, DisplayManagerLocal::kDefaultViewportWidth, DisplayManagerLocal::kDefaultViewportHeight),
      m_inFrame(false), m_swapping(false), m_displayLock(), m_magFilter(TextureSamplerSettings::FILTER_LINEAR),
      m_minFilter(TextureSamplerSettings::FILTER_LINEAR_MIPMAP_NEAREST), m_wrapS(TextureSamplerSettings::WRAP_REPEAT),
      m_wrapT(TextureSamplerSettings::WRAP_REPEAT), m_generateMipmaps(true), m_nativeWidth(0), m_nativeHeight(0),
      m_previousInstance(s_instance.exchange(this))
{
}

DisplayManager::~DisplayManager()
{
    DisplayManager* self = this;
    // Restores the previous manager only if this one is still in front; a newer one keeps its
    // place. The local copy is needed because a failed exchange writes the current value into it.
    s_instance.compare_exchange_strong(self, m_previousInstance);
    if (s_platformInstance.load() == this)
    {
        s_platformInstanceGone.store(true);
    }
}

DisplayManager* DisplayManager::GetInstance()
{
    DisplayManager* instance = s_instance.load();
    if (instance != nullptr)
    {
        return instance;
    }
    // The platform manager's constructor puts it in front, so later calls return from the test
    // above. Storing its address lets the destructor recognise it and set the gone flag.
    DisplayManager& platform = GetPlatformInstance();
    s_platformInstance.store(&platform);
    return &platform;
}

DisplayManager* DisplayManager::FindLiveInstance()
{
    // Both tests are needed: a manager still in front is returned even after the platform one has
    // gone, and before first use the flag is false, so GetInstance makes the platform manager.
    if (s_instance.load() == nullptr && s_platformInstanceGone.load())
    {
        return nullptr;
    }
    return GetInstance();
}

void DisplayManager::SetShaderProgramHooks(const ShaderProgramHooks& hooks)
{
    s_shaderProgramHooks = hooks;
}

void DisplayManager::LoadBuiltInShaderPrograms()
{
    if (s_shaderProgramHooks.loadBuiltInPrograms != nullptr)
    {
        s_shaderProgramHooks.loadBuiltInPrograms();
    }
}

// GL silently ignores a uniform written to location -1, so a caller can pass the result on
// unchecked.
int DisplayManager::FindBoundProgramUniform(const char* name)
{
    if (s_shaderProgramHooks.findBoundUniform == nullptr)
    {
        return -1;
    }
    return s_shaderProgramHooks.findBoundUniform(name);
}

void DisplayManager::SetNativeResolution(int width, int height)
{
    m_nativeWidth = width;
    m_nativeHeight = height;
    m_viewport = VantleRectangleT<int>(0, 0, width, height);
}

// The parameters come in a different order from the rectangle's: SetWindowSize(0, 480, 0, 640)
// stores (0, 0, 640, 480), which is 640 wide and 480 high.
void DisplayManager::SetWindowSize(int top, int bottom, int left, int right)
{
    // The platform is told the framebuffer size here on systems that size it themselves; this
    // system's shell sizes its own.
    m_viewport = VantleRectangleT<int>(left, top, right, bottom);
}

int DisplayManager::GetDeviceDisplaySize() const
{
    return DisplayManagerLocal::kDisplaySizeClassPhone;
}

// Runs the work on the calling thread before returning and skips an empty delegate. The platform
// subclass overrides this with a queue.
void DisplayManager::RunWithRenderContextAsync(const Delegate<void()>& work)
{
    // A manager without a render context has nothing to wait for.
    if (work)
    {
        work();
    }
}

// GL takes only GL_NEAREST and GL_LINEAR for magnification, so the mipmapped types also end as
// GL_LINEAR.
unsigned int DisplayManager::GetPlatformMagFilter() const
{
    const TEXTURE_FILTER_TYPES type = GetTextureMagFilter();
    return type == TextureSamplerSettings::FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
}

unsigned int DisplayManager::GetPlatformMinFilter() const
{
    const int type = GetTextureMinFilter();
    // A type outside the table gives GL_LINEAR, which samples correctly even from a texture
    // without mipmaps.
    return type >= 0 && type < DisplayManagerLocal::kGLMinFilterCount ? DisplayManagerLocal::kGLMinFilters[type]
                                                                      : GL_LINEAR;
}

unsigned int DisplayManager::GetPlatformWrapS() const
{
    return DisplayManagerLocal::PlatformWrap(m_wrapS);
}

unsigned int DisplayManager::GetPlatformWrapT() const
{
    return DisplayManagerLocal::PlatformWrap(m_wrapT);
}

// Only FILTER_DEFAULT consults the manager, and doing so may create it; an explicit type is
// translated without one.
unsigned int DisplayManager::GetPlatformMagFilter(TEXTURE_FILTER_TYPES type)
{
    if (type == TextureSamplerSettings::FILTER_DEFAULT)
    {
        return GetInstance()->GetPlatformMagFilter();
    }
    return type == TextureSamplerSettings::FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
}

unsigned int DisplayManager::GetPlatformMinFilter(TEXTURE_FILTER_TYPES type)
{
    if (type == TextureSamplerSettings::FILTER_DEFAULT)
    {
        return GetInstance()->GetPlatformMinFilter();
    }
    const int index = type;
    return index >= 0 && index < DisplayManagerLocal::kGLMinFilterCount ? DisplayManagerLocal::kGLMinFilters[index]
                                                                        : GL_LINEAR;
}

VantleBlendMode DisplayManager::TranslateBlendModeToD3D(VantleBlendMode mode) const
{
    return TranslateD3DBlendMode(mode);
}

unsigned int DisplayManager::TranslateBlendModeToGL(VantleBlendMode mode) const
{
    const int index = mode;
    return index >= 0 && index < DisplayManagerLocal::kGLBlendFactorCount ? DisplayManagerLocal::kGLBlendFactors[index]
                                                                          : GL_ZERO;
}

// Mode 1 takes the rejecting branch yet still comes out as 1. So 1 to 13 keep their value, while 0
// or 14 becomes 1.
VantleBlendMode DisplayManager::TranslateD3DBlendMode(int mode) const
{
    if (mode < DisplayManagerLocal::kFirstTranslatedBlendMode || mode > DisplayManagerLocal::kLastTranslatedBlendMode)
    {
        return VANTLEBLEND_ZERO;
    }
    return static_cast<VantleBlendMode>(mode);
}

// Makes no GL call: the type is stored, and GetPlatformWrapS translates it when asked.
void DisplayManager::SetTextureWrapS(unsigned int, TEXTURE_WRAP_TYPES type)
{
    m_wrapS = type;
}

void DisplayManager::SetTextureWrapT(unsigned int, TEXTURE_WRAP_TYPES type)
{
    m_wrapT = type;
}

void DisplayManager::SetRenderThreadID(AbstractGenericThread::ThreadID thread)
{
    // The ID is stored before the flag, so a thread that sees the flag set also sees the ID.
    s_renderThread.store(thread);
    s_renderThreadSet.store(true);
}

bool DisplayManager::IsRenderThread()
{
    // The flag is tested first because a zeroed thread ID is not guaranteed to differ from a real
    // one. Thread IDs are opaque, hence pthread_equal.
    return s_renderThreadSet.load() &&
           pthread_equal(s_renderThread.load(), AbstractGenericThread::GetCurrentThreadID()) != 0;
}

} // namespace Vantle
