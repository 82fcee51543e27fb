#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/ReferenceCounter.h"
#include "core/math/Colour.h"
#include "text/fonts/BakedStringTTF.h"
#include "text/layout/FancyBakedString.h"
#include "ui/components/InvokeJob.h"

#include <string>

namespace Vantle
{

class BakedStringBox;
class ComponentText;
class FontCacheObjectTTF;

namespace ComponentTextInternals
{

/// Everything a fancy string is built from, copied so that a worker can build it.
struct FancyBakedStringAsyncData
{
    std::string m_text;
    /// From "MaxArcDegrees".
    int m_maxArcDegrees = 0;
    Colour m_colour = Colour(Colour::White);
    bool m_useGradient = false;
    Colour m_gradientFirst = Colour(Colour::White);
    Colour m_gradientSecond = Colour(Colour::White);
    bool m_useMetallic = false;
    Colour m_metallic[4] = {Colour(Colour::White), Colour(Colour::White), Colour(Colour::White), Colour(Colour::White)};
    /// Not owned: fonts belong to the font interface.
    FontCacheObjectTTF* m_font = nullptr;
    BakedStringTTF::GlyphTransformDelegate m_transform;
    FancyBakedStringDefinition m_definition;
};

namespace InvokeTargets
{

namespace BakedBox
{

/// The record of one asynchronous text-box build: the worker lays the box out, the completion
/// hands it to the component on the main thread. Detaching the component (Clear) makes both
/// steps do nothing.
class WorkingData : public virtual ReferenceCounter
{
public:
    /// The box is owned from now on.
    WorkingData(ComponentText* component, BakedStringBox* box);
    ~WorkingData() override;

    /// Forgets the component and deletes the box the record still owns.
    void Clear();
    /// Queues the layout on a worker and the hand-over on the UI's next update.
    void InvokeLater();
    void OnInvoke();
    void OnFinished(QuoinUI::Async::InvokeJobEventParameters& parameters);

private:
    /// Guards the two fields below.
    CriticalSection m_lock;
    /// Not owned; null once detached.
    ComponentText* m_component;
    /// Owned until handed over.
    BakedStringBox* m_box;
};

} // namespace BakedBox

namespace FancyString
{

/// The record of one asynchronous fancy-string build, as the text-box record.
class WorkingData : public virtual ReferenceCounter
{
public:
    WorkingData(ComponentText* component, FancyBakedStringAsyncData const& data);
    ~WorkingData() override;

    void Clear();
    void InvokeLater();
    void OnInvoke();
    void OnFinished(QuoinUI::Async::InvokeJobEventParameters& parameters);

private:
    CriticalSection m_lock;
    /// Not owned; null once detached.
    ComponentText* m_component;
    FancyBakedStringAsyncData m_data;
    /// Owned until handed over; null until built.
    FancyBakedString* m_fancy;
};

} // namespace FancyString

} // namespace InvokeTargets
} // namespace ComponentTextInternals
} // namespace Vantle
