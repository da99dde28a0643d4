#pragma once

#include <QObject>
#include <QString>

namespace platform {

/// A module of the client that holds the code over one heavy library (the web engine, FTP, the
/// SIP stack and audio, ZIP), so that the client maps that library and everything it pulls in
/// only when a feature first needs it, not at every start. The interface the module implements
/// stays in the library that owns the feature; the module implements it in a Qt plugin.
///
/// The file is looked for beside the executable, then in ../lib/backdesk beside it (where an
/// installed client keeps it), then, for a program of the build tree alone (tests, benchmarks),
/// in the tree's folder of the modules; an environment variable of the module's own names the
/// file instead. Each file is loaded at most once per process, from any thread, and never
/// unloaded: the objects and threads a module makes may live as long as the process.
class BackendPlugin
{
public:
    /// `fileName` is the module's file name as built (backdesk_ftp.so), `pathVariable` the
    /// environment variable that names the file instead of the search, and `feature` the feature
    /// in words for the failure text ("FTP support").
    BackendPlugin(QString fileName, QString pathVariable, QString feature);

    /// The module's file: the environment variable when it is set, else the first that exists
    /// of the search; empty when none exists.
    QString Path() const;
    QString FileName() const { return fileName; }

    /// The module's instance as `Interface`, or null. Then `failure`, when given, says why in
    /// words that name the file: it is missing, it cannot be loaded (with the loader's reason,
    /// such as a library it needs that is not installed) or it is not this module.
    template<class Interface> Interface *Load(QString *failure = nullptr) const
    {
        return qobject_cast<Interface *>(
            LoadInstance(qobject_interface_iid<Interface *>(), failure));
    }

    /// The module's instance as `Interface`; when there is none, throws `Failure` with
    /// `message`, whose %1 takes why (Load's failure).
    template<class Interface, class Failure> Interface &Require(const QString &message) const
    {
        QString failure;
        Interface *instance = Load<Interface>(&failure);
        if (!instance) {
            throw Failure(message.arg(failure));
        }
        return *instance;
    }

private:
    QObject *LoadInstance(const char *interfaceId, QString *failure) const;

    QString fileName;
    QString pathVariable;
    QString feature;
};

} // namespace platform
