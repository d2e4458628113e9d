/*
 * Backs up and restores Firebird databases by running the gbak command-line tool, and talks to a
 * database directly to count other connections, check it opens, or drop it. Backup and restore
 * both go through executarGbak. It passes the user name and password to the child process in the
 * ISC_USER and ISC_PASSWORD environment variables. It streams the merged output lines to the
 * caller's progress callback and turns a failed run into a ZuvError. OutrasConexoes and
 * VerificarBanco borrow a uniquely named Qt SQL connection through comConexao. ApagarBanco
 * attaches through the Firebird client API so it can call isc_drop_database.
 */
#include "core/shell/backup_gbak.h"
#include "core/data/sql.h"
#include "core/util/zuverror.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <ibase.h>

namespace {

QString usuario(const ConexaoFirebird &c)
{
    // An empty or blank user falls back to SYSDBA; any other user is used trimmed, so " ana "
    // becomes "ana".
    return c.user.trimmed().isEmpty() ? QStringLiteral("SYSDBA") : c.user.trimmed();
}

// Runs gbak and waits, handing each output line on. Fails with the tool's last words.
void executarGbak(const QStringList &argumentos, const ConexaoFirebird &c, const AndamentoGbak &andamento,
                  const QString &contexto)
{
    QProcess processo;
    processo.setProgram(CaminhoGbak());
    processo.setArguments(argumentos);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), usuario(c));
    // An empty password removes any ISC_PASSWORD inherited from this program's own environment, so
    // gbak never picks up a stale password from the parent.
    if (c.password.isEmpty())
        ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    else
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), c.password);
    processo.setProcessEnvironment(ambiente);
    // Merging stderr into stdout puts gbak's error lines in the same stream as its progress, so
    // they end up among the kept last lines.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start();
    // The process gets 30 seconds to start; if it doesn't, the message names the program path and
    // Qt's error text.
    if (!processo.waitForStarted(30000))
        throw ZuvError(contexto + QStringLiteral("\rNão foi possível executar %1: %2")
                                      .arg(QDir::toNativeSeparators(processo.program()), processo.errorString()));

    // Holds at most the 8 most recent non-empty lines; they become the error message if gbak
    // fails.
    QStringList ultimas;
    // Bytes after the last newline seen, that is, a partial line waiting for the rest of its text.
    QByteArray pendente;
    auto consumir = [&](bool fim) {
        pendente += processo.readAll();
        int quebra;
        // Takes every complete line; with fim true it also flushes a trailing fragment that has no
        // newline. For example, with "a\nb" pending, fim=false hands on "a" and keeps "b", and
        // fim=true then hands on "b".
        while ((quebra = pendente.indexOf('\n')) >= 0 || (fim && !pendente.isEmpty())) {
            const QByteArray linha = quebra >= 0 ? pendente.left(quebra) : pendente;
            pendente.remove(0, quebra >= 0 ? quebra + 1 : pendente.size());
            const QString texto = QString::fromLocal8Bit(linha).trimmed();
            if (texto.isEmpty())
                continue;
            ultimas << texto;
            if (ultimas.size() > 8)
                ultimas.removeFirst();
            if (andamento)
                andamento(texto);
        }
    };
    // Polls in 100 ms steps rather than one blocking wait, so progress lines reach the callback
    // while gbak is still running.
    while (processo.state() != QProcess::NotRunning) {
        processo.waitForFinished(100);
        consumir(false);
    }
    // A last pass after exit picks up output read after the final poll and any line without a
    // trailing newline.
    consumir(true);
    // Both a crash and a non-zero exit code count as failure.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        // Only the error lines matter to the user; verbose lines are progress.
        QStringList erros;
        for (const QString &l : std::as_const(ultimas))
            if (l.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) || l.contains(QLatin1String("Exiting")))
                erros << l;
        // When none of the kept lines look like errors, all of them are reported, so the message
        // is never just the context.
        throw ZuvError(contexto + QLatin1Char('\r') + (erros.isEmpty() ? ultimas : erros).join(QLatin1Char('\r')));
    }
}

// A connection of its own, closed and removed when the work is done.
template<typename F>
auto comConexao(const ConexaoFirebird &c, F &&trabalho)
{
    // The counter is static and atomic, so every call, even concurrent ones, gets a distinct
    // connection name.
    static QAtomicInt serie;
    const QString nome = QStringLiteral("zuv-backup-sonda-%1").arg(serie.fetchAndAddRelaxed(1));
    // Remover's destructor runs on return and on exception, including when opening throws. It
    // removes the connection only if it got registered.
    struct Remover {
        QString nome;
        ~Remover()
        {
            if (QSqlDatabase::contains(nome))
                RemoverConexaoFirebird(nome);
        }
    } remover{nome};
    // db is declared after remover, so it is destroyed first and the connection is no longer held
    // when Remover removes it; the work's result is computed before either is destroyed.
    QSqlDatabase db = AbrirConexaoFirebird(nome, c);
    return trabalho(db);
}

QString statusTexto(const ISC_STATUS *status)
{
    QString out;
    char buf[512];
    const ISC_STATUS *p = status;
    // fb_interpret advances p through the status vector and returns zero at its end; each message
    // becomes one line, joined by '\r'.
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!out.isEmpty())
            out += QLatin1Char('\r');
        out += QString::fromUtf8(buf);
    }
    return out;
}

} // namespace

QString CaminhoGbak()
{
    const QString achado = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    // The tool is looked up on PATH first, with a fixed path as the fallback.
    return achado.isEmpty() ? QStringLiteral("/usr/bin/gbak") : achado;
}

QString AlvoFirebird(const ConexaoFirebird &c)
{
    // An embedded connection uses the bare file path; otherwise the target is "host:path". For
    // example, host " srv " and database "/dados/zuv.fdb" give "srv:/dados/zuv.fdb".
    return c.embedded() ? c.database : c.host.trimmed() + QLatin1Char(':') + c.database;
}

void GbakBackup(const ConexaoFirebird &c, const QString &arquivoFbk, const AndamentoGbak &andamento)
{
    // -g: no garbage collection pass, which only slows the backup down.
    executarGbak({QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-v"), AlvoFirebird(c), arquivoFbk}, c,
                 andamento, QStringLiteral("Erro na cópia do banco de dados %1:").arg(c.database));
}

void GbakRestaurar(const QString &arquivoFbk, const ConexaoFirebird &destino, bool substituir,
                   const AndamentoGbak &andamento)
{
    // -rep replaces an existing database at the target; -c only creates a new one.
    executarGbak({substituir ? QStringLiteral("-rep") : QStringLiteral("-c"), QStringLiteral("-v"), arquivoFbk,
                  AlvoFirebird(destino)},
                 destino, andamento, QStringLiteral("Erro na restauração do banco de dados %1:").arg(destino.database));
}

int OutrasConexoes(const ConexaoFirebird &c)
{
    return comConexao(c, [](const QSqlDatabase &db) {
        // Counts user attachments other than this probe's own; MON$SYSTEM_FLAG = 0 leaves out the
        // server's system attachments.
        return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
            .toInt();
    });
}

void VerificarBanco(const ConexaoFirebird &c)
{
    comConexao(c, [](const QSqlDatabase &db) {
        // The count is discarded; the point is opening the connection and running one query
        // against the system tables.
        Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        return 0;
    });
}

void ApagarBanco(const ConexaoFirebird &c)
{
    QByteArray dpb;
    // The parameter block is a version byte followed by tag, one-byte length, value groups; a
    // value longer than 255 bytes is cut to 255 so that its length fits the byte.
    dpb += char(isc_dpb_version1);
    auto adicionar = [&dpb](char marca, const QByteArray &valor) {
        dpb += marca;
        dpb += char(qMin<int>(valor.size(), 255));
        dpb += valor.left(255);
    };
    adicionar(char(isc_dpb_user_name), usuario(c).toUtf8());
    if (!c.password.isEmpty())
        adicionar(char(isc_dpb_password), c.password.toUtf8());
    const QByteArray alvo = AlvoFirebird(c).toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    // A non-zero status means the attach failed; the handle stays 0 and there is nothing to
    // detach.
    if (isc_attach_database(status, 0, alvo.constData(), &db, static_cast<short>(dpb.size()), dpb.constData()))
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados %1:\r%2").arg(c.database, statusTexto(status)));
    // If the drop fails, the handle is still attached, so it is detached, with a separate status
    // array so the drop's error text is the one reported.
    if (isc_drop_database(status, &db)) {
        const QString erro = statusTexto(status);
        ISC_STATUS_ARRAY outro{};
        isc_detach_database(outro, &db);
        throw DbError(QStringLiteral("Não foi possível apagar o banco de dados %1:\r%2").arg(c.database, erro));
    }
}
