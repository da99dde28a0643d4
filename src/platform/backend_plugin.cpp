#include "backend_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>
#include <QStringList>
#include <QThread>

#include <mutex>

namespace platform {

namespace {

// The outcome of loading the module at one path: its instance, or why there is none.
struct LoadedModule
{
    QObject *Instance = nullptr;
    QString Failure;
};

// Each path is tried once per process, whichever thread asks first; the others wait for it.
std::mutex &LoadLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, LoadedModule> &Loaded()
{
    static QHash<QString, LoadedModule> loaded;
    return loaded;
}

LoadedModule LoadModule(const QString &path)
{
    LoadedModule module;
    // Never unloaded: the loader stays, and with it the module.
    auto *loader = new QPluginLoader(path);
    module.Instance = loader->instance();
    if (!module.Instance) {
        module.Failure = loader->errorString();
        return module;
    }
    // A module first needed on a worker thread (a download, an archive search) still gives an
    // instance that lives as long as the process, on the thread that outlives every worker.
    if (QCoreApplication *application = QCoreApplication::instance(); application
        && module.Instance->thread() != application->thread()
        && module.Instance->thread() == QThread::currentThread()) {
        module.Instance->moveToThread(application->thread());
    }
    return module;
}

} // namespace

BackendPlugin::BackendPlugin(QString fileName, QString pathVariable, QString feature)
    : fileName(std::move(fileName))
    , pathVariable(std::move(pathVariable))
    , feature(std::move(feature))
{
}

QString BackendPlugin::Path() const
{
    const QByteArray variable = pathVariable.toLocal8Bit();
    if (qEnvironmentVariableIsSet(variable.constData())) {
        return qEnvironmentVariable(variable.constData());
    }
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath());
    QStringList folders { beside, beside + QStringLiteral("/../lib/backdesk") };
    // The build tree's folder only for programs of that build tree (tests, benchmarks): an
    // installed client never loads code from wherever it happened to be built.
    if (beside.startsWith(QDir::cleanPath(QStringLiteral(BACKDESK_BUILD_TREE)) + u'/')) {
        folders.append(QStringLiteral(BACKDESK_PLUGIN_BUILD_DIR));
    }
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir::cleanPath(folder + u'/' + fileName);
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

QObject *BackendPlugin::LoadInstance(const char *interfaceId, QString *failure) const
{
    const QString path = Path();
    LoadedModule module;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        module.Failure = QStringLiteral("the file %1 is missing")
                             .arg(QDir::toNativeSeparators(path.isEmpty() ? fileName : path));
    } else {
        const std::lock_guard guard(LoadLock());
        auto found = Loaded().constFind(path);
        if (found == Loaded().cend()) {
            found = Loaded().insert(path, LoadModule(path));
        }
        module = *found;
    }
    if (module.Instance && !module.Instance->qt_metacast(interfaceId)) {
        module.Instance = nullptr;
        module.Failure = QStringLiteral("%1 is not the client's %2")
                             .arg(QDir::toNativeSeparators(path), feature);
    }
    if (failure) {
        *failure = module.Failure;
    }
    return module.Instance;
}

} // namespace platform
