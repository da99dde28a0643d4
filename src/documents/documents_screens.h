#pragma once

#include "platform/deployment.h"

#include <QList>

/// Registers the screens of the electronic documents (the document issue view) with the screen
/// registry.
void RegisterDocumentsScreens();

/// The deployment settings the document screens read, and a check of their values that throws
/// platform::DeploymentError for a malformed one.
QList<platform::DeploymentKey> DocumentsDeploymentKeys();
void CheckDocumentsDeployment(const platform::Deployment &deployment);
