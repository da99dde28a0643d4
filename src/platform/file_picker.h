#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace platform {

/// Lets the user choose existing files in a window-modal file dialog, awaited without a nested
/// event loop.
class FilePicker
{
public:
    FilePicker() = delete;

    /// One file; nullopt when the user cancels or the window closes. `nameFilters` are Qt name
    /// filters such as "XML files (*.xml)"; empty shows every file. The dialog is modal to
    /// `parent`'s window, by default the active window or the main window.
    static QCoro::Task<std::optional<QString>>
    PickAsync(QString title, QStringList nameFilters = {}, QWidget *parent = nullptr);

    /// Several files; an empty list when the user cancels or the window closes.
    static QCoro::Task<QStringList> PickMultipleAsync(QString title, QStringList nameFilters = {},
                                                      QWidget *parent = nullptr);
};

} // namespace platform
