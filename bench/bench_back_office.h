#pragma once

// An embedded back office for a benchmark: installed without the demo into a folder that lasts
// as long as the program, then filled by the benchmark's own statements.

#include "backoffice_resources.h"

#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

/// The address of a new back office, dated as on the demo's own day, in which `fill` has run.
inline QString MakeBenchBackOffice(const QString &fill)
{
    static std::unique_ptr<QTemporaryDir> folder;
    static int made = 0;
    if (!folder) {
        InitBackOfficeResources();
        folder = std::make_unique<QTemporaryDir>();
    }
    const QString address = QStringLiteral("sqlite://")
        + folder->filePath(QStringLiteral("bench-%1.sqlite").arg(++made));
    brenlow::BackOfficeInstaller().Install(address, false, QDate(2026, 3, 9));
    brenlow::detail::Connection connection(brenlow::BackOfficeUrl::Parse(address));
    connection.RunScript(fill, QStringLiteral("bench data"));
    return address;
}
