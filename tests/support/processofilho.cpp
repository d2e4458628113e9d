/*
 * Reruns the current test function, with its data row, in a child copy of the test binary. An
 * environment variable marks the child, so that in the child this call returns true and the test
 * carries on there. The parent waits for the child. It turns a hang, a crash or a non-zero exit
 * into a failure that carries the child's output, and passes a child's skip on. It then returns
 * false so the test body does not also run in the parent.
 */
#include "support/processofilho.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {
const char kMarca[] = "ZUV_TESTE_NO_FILHO";
} // namespace

bool ContinuarNoFilho(const QProcessEnvironment &ambiente)
{
    if (qEnvironmentVariableIsSet(kMarca))
        return true;
    QString alvo = QString::fromLatin1(QTest::currentTestFunction());
    // A data row is addressed as "function:tag", the form the test binary accepts on its command
    // line.
    if (const char *linha = QTest::currentDataTag(); linha && *linha)
        alvo += QLatin1Char(':') + QString::fromUtf8(linha);
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the parent's whole environment plus the caller's additions, with caller
    // values overriding.
    env.insert(ambiente);
    env.insert(QString::fromLatin1(kMarca), QStringLiteral("1"));
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {alvo});
    // The child has four minutes before it counts as hung. After a kill it gets ten more seconds
    // to be reaped.
    const bool terminou = filho.waitForFinished(240000);
    if (!terminou) {
        filho.kill();
        filho.waitForFinished(10000);
    }
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    if (!terminou || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0) {
        const QString motivo = !terminou ? QStringLiteral("did not end")
                               : filho.exitStatus() != QProcess::NormalExit
                                   ? QStringLiteral("ended by a fault")
                                   : QStringLiteral("ended with %1").arg(filho.exitCode());
        QTest::qFail(qPrintable(QStringLiteral("the child process %1:\n%2").arg(motivo, saida)), __FILE__, __LINE__);
        return false;
    }
    // A skip is detected in the merged output by the "SKIP   :" prefix, and only the first one is
    // passed on.
    const QRegularExpressionMatch pulo = QRegularExpression(QStringLiteral("SKIP   : ([^\\n]*)")).match(saida);
    if (pulo.hasMatch())
        QTest::qSkip(qPrintable(QStringLiteral("in the child: ") + pulo.captured(1)), __FILE__, __LINE__);
    return false;
}
