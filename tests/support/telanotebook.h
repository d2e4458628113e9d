#pragma once
// The offscreen platform with one screen as large as a laptop's free area
// (1366 x 768 less a desktop panel), for tests of what fits on it.

#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

inline const QSize kTelaNotebook(1366, 728);

// Call before the application is made; `pasta` must outlive it.
inline void UsarTelaNotebook(const QTemporaryDir &pasta)
{
    const QString plataforma = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && plataforma != QLatin1String("offscreen"))
        return;
    const QString config = pasta.filePath(QStringLiteral("tela.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"notebook\", \"x\": 0, \"y\": 0, \"width\": %1, "
                               "\"height\": %2, \"logicalDpi\": 96}]}")
                    .arg(kTelaNotebook.width())
                    .arg(kTelaNotebook.height())
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}
