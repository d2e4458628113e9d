/*
 * Runs a private Firebird server in a temporary folder through a shell script. The constructor
 * starts the server, reads the port from the last line the script printed and the SYSDBA password
 * from a file the script wrote, and sets ok only when both are present. matar, iniciar and parar
 * run the same script with another command against the same folder. Every failure leaves its
 * reason in m_erro. conexao builds connection settings from the port, the password and the folder.
 */
#include "support/servidorproprio.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kScript = QStringLiteral(ZUV_SCRIPTS_DIR "/fbserver.sh");

} // namespace

ServidorProprio::ServidorProprio() : m_pasta(QStringLiteral("/tmp/zuv-servidor-XXXXXX"))
{
    if (!m_pasta.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return;
    }
    // QTemporaryDir creates the folder owner-only. This call keeps full access for the owner and
    // adds read and traverse for group and others.
    QFile::setPermissions(m_pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QString porta;
    if (!script(QStringLiteral("start"), &porta))
        return;
    // Only the last line counts as the port, so earlier output lines are allowed. For example,
    // "starting\n3051\n" gives "3051".
    m_porta = porta.trimmed().split(QLatin1Char('\n')).last().trimmed();
    QFile senha(m_pasta.path() + QStringLiteral("/sysdba.password"));
    // A port that is not a positive number, or a missing password file, fails the setup.
    if (m_porta.toInt() <= 0 || !senha.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("the server script gave no port or password (%1)").arg(porta);
        return;
    }
    m_senha = QString::fromUtf8(senha.readAll()).trimmed();
    m_ok = true;
}

ServidorProprio::~ServidorProprio()
{
    // An empty port means start never reported one. Otherwise the server is stopped even when the
    // password file was missing.
    if (!m_porta.isEmpty())
        parar();
}

bool ServidorProprio::script(const QString &comando, QString *saida)
{
    if (!QFileInfo(kScript).isFile()) {
        m_erro = QStringLiteral("no %1").arg(kScript);
        return false;
    }
    QProcess p;
    p.setProgram(QStringLiteral("bash"));
    p.setArguments({kScript, comando, m_pasta.path()});
    // Standard input comes from the null device, so the script cannot wait on input.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // Each command gets two minutes. A script that has not finished by then is killed and reaped.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        m_erro = QStringLiteral("%1 %2 did not finish").arg(kScript, comando);
        return false;
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (saida)
        *saida = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // A non-zero exit stores the script's error output in m_erro. Standard output has already
        // been handed to the caller.
        m_erro = QStringLiteral("%1 %2: %3").arg(kScript, comando, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool ServidorProprio::matar()
{
    return script(QStringLiteral("kill"));
}

bool ServidorProprio::iniciar()
{
    return script(QStringLiteral("start"));
}

bool ServidorProprio::parar()
{
    return script(QStringLiteral("stop"));
}

ConexaoFirebird ServidorProprio::conexao(const QString &nome) const
{
    ConexaoFirebird c;
    c.host = QStringLiteral("127.0.0.1/") + m_porta;
    c.user = QStringLiteral("SYSDBA");
    c.password = m_senha;
    c.database = m_pasta.path() + QStringLiteral("/data/") + nome;
    return c;
}
