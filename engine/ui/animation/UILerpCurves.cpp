/*
 * Supplies the sample tables behind five easing curves. Each constructor passes its own static
 * table and the inherited m_samples and m_count to FillTable, which gives the object a private
 * heap copy. The static tables stay unchanged and are shared by all instances, so a curve's shape
 * is edited here, while the objects differ only in the bytes they hold. Nothing is interpolated
 * here; that is left to the base class.
 */
#include "ui/animation/UILerpCurves.h"

#include <algorithm>

namespace Vantle
{
namespace UILerp
{

// Sizes the arrays, the allocation, the copy and the reported count together. A longer initialiser
// list fails to compile, but a shorter one compiles and is padded with zeros, so a curve would
// drop to 0 at its end.
static const u16 kSampleCount = 100;

// Starts at 0 and ends at 255, as the other four do. It is steepest around the middle: sample 49
// is 126 and sample 50 is 135.
static const u8 kEaseOutEaseIn[kSampleCount] = {
    0,   0,   0,   1,   2,   2,   3,   3,   4,   5,   6,   7,   7,   9,   10,  11,  12,  13,  15,  16,
    18,  19,  21,  23,  25,  27,  29,  31,  33,  35,  38,  40,  43,  45,  49,  52,  55,  59,  63,  67,
    71,  75,  80,  85,  90,  97,  103, 110, 118, 126, 135, 143, 150, 156, 162, 168, 173, 178, 183, 187,
    191, 195, 199, 202, 205, 208, 211, 214, 217, 219, 222, 224, 227, 229, 231, 233, 234, 235, 237, 239,
    241, 242, 242, 244, 245, 246, 247, 248, 248, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255, 255};

// Stays low for most of its length and climbs late: sample 50 is only 20, and the last step alone
// goes from 223 to 255.
static const u8 kEaseOutHardIn[kSampleCount] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   0,   0,   0,   0,   1,   1,
    1,  1,  2,  2,  3,  3,  3,  3,  4,  5,  5,  6,  6,  7,   7,   8,   8,   9,   10,  10,
    11, 12, 13, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24,  25,  26,  28,  29,  30,  32,
    33, 36, 37, 39, 41, 43, 45, 46, 49, 51, 53, 56, 59, 61,  64,  67,  70,  73,  76,  80,
    83, 87, 91, 95, 100, 105, 109, 115, 121, 126, 133, 140, 147, 156, 166, 176, 189, 203, 223, 255};

static const u8 kEaseOutLinearIn[kSampleCount] = {
    0,   0,   0,   0,   0,   1,   1,   2,   2,   3,   3,   5,   5,   6,   7,   7,   8,   9,   10,  10,
    11,  12,  13,  13,  14,  16,  17,  19,  20,  21,  23,  25,  27,  28,  30,  33,  35,  37,  38,  41,
    43,  44,  47,  49,  52,  55,  58,  61,  63,  67,  71,  75,  78,  82,  86,  90,  93,  97,  101, 105,
    109, 113, 117, 121, 124, 128, 132, 135, 140, 143, 147, 151, 155, 158, 162, 166, 170, 174, 178, 181,
    185, 189, 193, 197, 201, 205, 208, 212, 216, 220, 223, 227, 231, 235, 239, 242, 246, 249, 252, 255};

static const u8 kHardOutEaseIn[kSampleCount] = {
    0,   34,  54,  69,  81,  92,  101, 109, 116, 123, 130, 136, 142, 147, 152, 156, 161, 165, 169, 172,
    176, 179, 183, 186, 188, 191, 194, 197, 200, 202, 204, 207, 209, 211, 213, 215, 216, 219, 220, 222,
    224, 225, 227, 228, 230, 231, 232, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 244, 245,
    245, 246, 247, 248, 248, 249, 249, 249, 250, 250, 250, 251, 252, 252, 253, 253, 253, 253, 254, 254,
    254, 254, 254, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

static const u8 kLinearOutEaseIn[kSampleCount] = {
    0,   4,   8,   12,  16,  20,  24,  27,  31,  35,  39,  43,  47,  50,  54,  58,  62,  66,  69,  73,
    77,  81,  85,  89,  93,  97,  101, 105, 108, 112, 116, 120, 123, 127, 131, 135, 139, 143, 146, 150,
    154, 158, 162, 166, 169, 173, 177, 181, 185, 189, 192, 194, 198, 200, 203, 205, 208, 210, 212, 214,
    216, 219, 221, 222, 224, 225, 228, 229, 231, 232, 233, 235, 236, 237, 238, 240, 241, 242, 243, 244,
    245, 246, 246, 247, 248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 253, 254, 254, 255, 255};

// The source must hold at least kSampleCount bytes, since the copy length is fixed. The count is
// written last, once the buffer it describes is filled.
static void FillTable(std::unique_ptr<u8[]>& samples, u16& count, u8 const* source)
{
    // Any array held before is freed by the reset, so filling twice would not leak.
    samples.reset(new u8[kSampleCount]);
    std::copy(source, source + kSampleCount, samples.get());
    count = kSampleCount;
}

LerpFunctionEaseOutEaseIn::LerpFunctionEaseOutEaseIn()
{
    FillTable(m_samples, m_count, kEaseOutEaseIn);
}

LerpFunctionEaseOutHardIn::LerpFunctionEaseOutHardIn()
{
    FillTable(m_samples, m_count, kEaseOutHardIn);
}

LerpFunctionEaseOutLinearIn::LerpFunctionEaseOutLinearIn()
{
    FillTable(m_samples, m_count, kEaseOutLinearIn);
}

LerpFunctionHardOutEaseIn::LerpFunctionHardOutEaseIn()
{
    FillTable(m_samples, m_count, kHardOutEaseIn);
}

LerpFunctionLinearOutEaseIn::LerpFunctionLinearOutEaseIn()
{
    FillTable(m_samples, m_count, kLinearOutEaseIn);
}

} // namespace UILerp
} // namespace Vantle
