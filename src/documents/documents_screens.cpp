/*
 * Ties the document issue view and its deployment settings to the rest of the client through three
 * free functions that share no state.
 */
#include "documents_screens.h"

#include "document_issue_view.h"
#include "documents_texts.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"

#include <limits>

void RegisterDocumentsScreens()
{
    // The lambda ignores the screen arguments and returns a new view on each call.
    home::ScreenRegistry::Instance().Register(
        ScreenNames::DocumentIssue, home::ScreenPlacement::Hosted,
        [](const home::ScreenArguments &) { return new DocumentIssueView; });
}

QList<platform::DeploymentKey> DocumentsDeploymentKeys()
{
    return { { DocumentsTexts::MaxAttachmentBytesSetting },
             { DocumentsTexts::FirstRequestTextSetting },
             { DocumentsTexts::SecondRequestTextSetting } };
}

void CheckDocumentsDeployment(const platform::Deployment &deployment)
{
    // The value read is dropped, since only the throw on a malformed one matters here; the default
    // is 20971520 bytes.
    deployment.Integer(DocumentsTexts::MaxAttachmentBytesSetting,
                       DocumentsTexts::DefaultMaxAttachmentBytes, 1,
                       std::numeric_limits<int>::max());
}
