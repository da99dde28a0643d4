#pragma once

// Reading and making archives with Python's zipfile, so that the tests see the archive store's
// file as another program sees it.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;

// One entry as Python's zipfile reads it.
struct ZipEntry
{
    QString name;
    QString text;
    bool utf8Name = false;
};

// Reads the archive with Python's zipfile, so that the file is a ZIP archive that another
// program reads, not only libzip.
inline QList<ZipEntry> ReadWithPython(const QString &path)
{
    QProcess python;
    python.start(u"python3"_s,
                 { u"-c"_s,
                   u"import json, sys, zipfile\n"
                   "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                   "    print(json.dumps([[i.filename, z.read(i).decode('utf-8'),"
                   " bool(i.flag_bits & 0x800)] for i in z.infolist()]))\n"_s,
                   path });
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<ZipEntry> entries;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        const QJsonArray entry = value.toArray();
        entries.append({ entry[0].toString(), entry[1].toString(), entry[2].toBool() });
    }
    return entries;
}

inline QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes an archive of the given entries with Python, which libzip has not touched.
inline void MakeWithPython(const QString &path, const QJsonObject &entries)
{
    QProcess python;
    python.start(
        u"python3"_s,
        { u"-c"_s,
          u"import json, sys, zipfile\n"
          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
          "    for name, text in json.loads(sys.argv[2]).items(): z.writestr(name, text)\n"_s,
          path, QString::fromUtf8(QJsonDocument(entries).toJson()) });
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

} // namespace testing_support
