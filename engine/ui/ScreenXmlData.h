#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <memory>

namespace Vantle
{

class ComponentInstantiationDefinition;
class ComponentScreen;

namespace QuoinUI
{

namespace Async
{
class LoadScreenJob;
} // namespace Async

/// The manager's load record of one screen: created by the first request for its name, it lives
/// until its screen is deleted or the manager goes.
struct ScreenXmlData
{
    enum State : i32
    {
        /// An internal screen built without a file.
        STATE_INTERNAL = 0,
        STATE_REQUESTED = 1,
        STATE_LOADING = 2,
        STATE_LOADED = 3,
        STATE_FAILED = 4,
    };

    typedef Delegate<void(ScreenXmlData&)> Listener;
    typedef EventListenerList<ScreenXmlData&> Listeners;

    ScreenXmlData();
    ~ScreenXmlData();
    ScreenXmlData(ScreenXmlData const&) = delete;
    ScreenXmlData& operator=(ScreenXmlData const&) = delete;

    /// The name as first asked for; empty for an internal screen built without a file.
    AsciiString m_name;
    /// Written by the loading thread without the lock; read once the loaded event has run.
    i32 m_state;
    /// "screens/" + name + ".uiscreen".
    AsciiString m_fileName;
    /// The project's root path + "/" + the file name.
    AsciiString m_cartPath;
    /// Not owned: the screen belongs to the root component.
    ComponentScreen* m_screen;
    /// Held only while the screen is created; internal screens keep theirs.
    std::unique_ptr<ComponentInstantiationDefinition> m_definition;
    /// Set when the record was made by an asynchronous request.
    SmartPtr<Async::LoadScreenJob> m_job;
    u32 m_enableOnLoad;
    /// Called once when loading has finished.
    Listeners m_loadedListeners;
    /// Called once when the screen's in-transition completes.
    Listeners m_transitionInListeners;
    /// Called once when the screen's out-transition completes.
    Listeners m_transitionOutListeners;
};

} // namespace QuoinUI
} // namespace Vantle
