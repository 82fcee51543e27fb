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

/// What both build records share: the worker builds the block (OnInvoke), the completion hands it
/// to the component on the main thread. Detaching the component (Clear) makes both steps do
/// nothing.
template <typename Block>
class BuildRecord : public virtual ReferenceCounter
{
public:
    ~BuildRecord() override;

    /// Forgets the component and deletes the block the record still owns.
    void Clear();
    /// Queues the build on a worker and the hand-over on the UI's next update.
    void InvokeLater();
    /// The worker step.
    virtual void OnInvoke() = 0;
    void OnFinished(QuoinUI::Async::InvokeJobEventParameters& parameters);

protected:
    /// The block is owned from now on.
    BuildRecord(ComponentText* component, Block* block);

    /// Guards the component and the block.
    CriticalSection m_lock;
    /// Not owned; null once detached.
    ComponentText* m_component;
    /// Owned until handed over.
    Block* m_block;
};

// Defined once, with the build code, for the two blocks a text component builds.
extern template class BuildRecord<BakedStringBox>;
extern template class BuildRecord<FancyBakedString>;

namespace BakedBox
{

/// The record of one asynchronous text-box build: the worker lays the box out.
class WorkingData : public BuildRecord<BakedStringBox>
{
public:
    /// The box is owned from now on.
    WorkingData(ComponentText* component, BakedStringBox* box);

    void OnInvoke() override;
};

} // namespace BakedBox

namespace FancyString
{

/// The record of one asynchronous fancy-string build: the worker builds the string from a copy
/// of the build data; the block is null until built.
class WorkingData : public BuildRecord<FancyBakedString>
{
public:
    WorkingData(ComponentText* component, FancyBakedStringAsyncData const& data);

    void OnInvoke() override;

private:
    FancyBakedStringAsyncData m_data;
};

} // namespace FancyString

} // namespace InvokeTargets
} // namespace ComponentTextInternals
} // namespace Vantle
