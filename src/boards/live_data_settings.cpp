#include "live_data_settings.h"

#include "boards_texts.h"

#include "platform/deployment.h"

LiveDataSettings LiveDataSettings::Load(const platform::Deployment &deployment)
{
    LiveDataSettings settings;
    for (int number = 1; number <= BoardsTexts::PageScriptCount; ++number) {
        settings.PageScripts.append(
            deployment.Text(BoardsTexts::PageScriptSetting + QString::number(number)).trimmed());
    }
    return settings;
}

LiveDataSettings LiveDataSettings::Current()
{
    return Load(platform::Deployment::Instance());
}

QList<platform::DeploymentKey> LiveDataSettings::DeploymentKeys()
{
    QList<platform::DeploymentKey> keys;
    for (int number = 1; number <= BoardsTexts::PageScriptCount; ++number) {
        keys.append({ BoardsTexts::PageScriptSetting + QString::number(number) });
    }
    return keys;
}
