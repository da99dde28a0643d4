#pragma once

#include "platform/deployment.h"

#include <QByteArray>
#include <QString>

namespace testing_support {

/// Writes `content` to the file at `path`, replacing what was there and making its folder;
/// adds a test failure naming the file and returns false when it cannot.
bool WriteFile(const QString &path, const QByteArray &content);

/// Writes `content` as `deployment.ini` in `folder` and loads it (platform::Deployment::Load).
platform::Deployment WriteDeployment(const QString &folder, const QByteArray &content);

/// WriteDeployment, made the deployment settings of the process (Deployment::SetInstance).
void UseDeployment(const QString &folder, const QByteArray &content);

} // namespace testing_support
