#pragma once

#include "uimath/UILerpFunctionMemoryLookup.h"

namespace Vantle
{
namespace UILerp
{

// The five hand-shaped easing curves, each a table of 100 byte samples. They share this file:
// each is only a constructor that fills its table.

class LerpFunctionEaseOutEaseIn : public UILerpFunctionMemoryLookup
{
public:
    LerpFunctionEaseOutEaseIn();
};

class LerpFunctionEaseOutHardIn : public UILerpFunctionMemoryLookup
{
public:
    LerpFunctionEaseOutHardIn();
};

class LerpFunctionEaseOutLinearIn : public UILerpFunctionMemoryLookup
{
public:
    LerpFunctionEaseOutLinearIn();
};

class LerpFunctionHardOutEaseIn : public UILerpFunctionMemoryLookup
{
public:
    LerpFunctionHardOutEaseIn();
};

class LerpFunctionLinearOutEaseIn : public UILerpFunctionMemoryLookup
{
public:
    LerpFunctionLinearOutEaseIn();
};

} // namespace UILerp
} // namespace Vantle
