/*
 * Holds one flip-book animation's settings and turns its frame-order text into a list of frame
 * numbers. SetupProperty ties the members to named properties and then parses the text, and later
 * changes to "FrameOrder" reach the same parser through FrameOrderChanged. The parser leaves at
 * least one frame in the list and a count equal to its size, and text it cannot read is flagged
 * for IsDrawable.
 */
#include "SpriteAnimationProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/base/GamePropertyTexture.h"

VANTLE_PROPERTY_CLASS_REGISTER(SpriteAnimationProperties, GamePropertyTemplate)

const char* const SpriteAnimationProperties::kTypeName = "SpriteAnimationProperties";

namespace
{
namespace SpriteAnimationPropertiesLocal
{
const int kFrameNumberMask = 0xFFFF;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Appends the run after the list's last number up or down to `to`; the plain number when the
/// list is still empty (a hyphen before the first number has nothing to run from).
void AppendRange(std::vector<u16>& list, u16 to)
{
    if (list.empty())
    {
        list.push_back(to);
        return;
    }
    // The start of the run is already in the list, so only what follows is added: "3-6" appends 4,
    // 5, 6, "6-3" appends 5, 4, 3, and "4-4" appends nothing.
    const int from = list.back();
    const int step = to > from ? 1 : -1;
    for (int frame = from; frame != to;)
    {
        frame += step;
        list.push_back(static_cast<u16>(frame));
    }
}
} // namespace SpriteAnimationPropertiesLocal
} // namespace

SpriteAnimationProperties::SpriteAnimationProperties()
    : m_fps(kDefaultFps), m_frameWidth(1), m_frameHeight(1), m_looping(false), m_frameOrder("0"), m_frameList(1, 0),
      m_frameCount(1), m_frameOrderKnown(true)
{
}

SpriteAnimationProperties::~SpriteAnimationProperties() = default;

void SpriteAnimationProperties::SetupProperty()
{
    DeclareLinkedProperty(this, m_fps, "FPS", kDefaultFps);
    DeclareLinkedProperty(this, m_frameWidth, "frameWidth", 1);
    DeclareLinkedProperty(this, m_frameHeight, "frameHeight", 1);
    DeclareLinkedProperty(this, m_looping, "looping", false);
    m_texture = DeclareTextureProperty(this, "Texture");
    DeclareLinkedProperty(this, m_frameOrder, "FrameOrder", Vantle::AsciiString("0"),
                          &SpriteAnimationProperties::FrameOrderChanged);
    LoadFrameList(m_frameOrder._GetPtr());
}

void SpriteAnimationProperties::FrameOrderChanged(GameProperty*)
{
    LoadFrameList(m_frameOrder._GetPtr());
}

void SpriteAnimationProperties::LoadFrameList(char const* text)
{
    using namespace SpriteAnimationPropertiesLocal;
    m_frameList.clear();
    m_frameOrderKnown = true;
    bool rangePending = false;
    for (char const* cursor = text != nullptr ? text : ""; *cursor != '\0';)
    {
        if (IsSeparator(*cursor))
        {
            ++cursor;
            continue;
        }
        if (*cursor == '-')
        {
            // The flag outlasts separators, so "2 - 5" reads like "2-5"; a hyphen with no number
            // after it has no effect.
            rangePending = true;
            ++cursor;
            continue;
        }
        if (!IsDigit(*cursor))
        {
            m_frameOrderKnown = false;
            break;
        }
        int number = 0;
        for (; IsDigit(*cursor); ++cursor)
        {
            // Masking after each digit keeps a long number from overflowing the int: 65537 comes
            // out as 1.
            number = (number * 10 + (*cursor - '0')) & kFrameNumberMask;
        }
        if (rangePending)
        {
            AppendRange(m_frameList, static_cast<u16>(number));
        }
        else
        {
            m_frameList.push_back(static_cast<u16>(number));
        }
        rangePending = false;
    }
    if (!m_frameOrderKnown || m_frameList.empty())
    {
        // Frames read before a bad character are dropped as well: "1,2,x" gives {0}, not {1, 2}.
        m_frameList.assign(1, 0);
    }
    m_frameCount = static_cast<i32>(m_frameList.size());
}
