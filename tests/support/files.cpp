/*
 * Writes files for tests and turns them into deployment settings, each function building on the
 * one before: write the file, load it, install the result for the process.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testing_support {

bool WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, since write returns the number of bytes taken, or -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(content) != content.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": "
                      << file.errorString().toStdString();
        return false;
    }
    return true;
}

platform::Deployment WriteDeployment(const QString &folder, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(QStringLiteral("deployment.ini"));
    // The result is not needed here: a failed write has already marked the test as failed, and
    // loading goes ahead regardless.
    WriteFile(path, content);
    return platform::Deployment::Load(path);
}

void UseDeployment(const QString &folder, const QByteArray &content)
{
    platform::Deployment::SetInstance(WriteDeployment(folder, content));
}

} // namespace testing_support
