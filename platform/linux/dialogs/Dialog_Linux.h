#pragma once

#include "core/device/Dialog.h"

namespace Vantle
{

class DialogManager_Linux;

/// A dialog that shows itself through its manager's alert views.
class Dialog_Linux : public Dialog
{
public:
    /// The manager outlives its dialogs.
    explicit Dialog_Linux(DialogManager_Linux& manager);

    void Show() override;

private:
    DialogManager_Linux& m_manager;
};

} // namespace Vantle
