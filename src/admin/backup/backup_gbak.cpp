#include "admin/backup/backup_gbak.h"
#include "ground/sql.h"
#include "admin/backup/backup_temporarios.h"
#include "ground/zuverror.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// gbak's words when the disk it writes to is full. Writing a backup, it asks for
// the next volume when the disk is full; reading one, when the file ends early.
bool faltouEspaco(const QString &linha, bool restauracao)
{
    return (!restauracao && linha.contains(QLatin1String("Done with volume"), Qt::CaseInsensitive))
        || linha.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
        || linha.contains(QLatin1String("device full"), Qt::CaseInsensitive);
}

bool backupIncompleto(const QString &linha, bool restauracao)
{
    return restauracao
        && (linha.contains(QLatin1String("Done with volume"), Qt::CaseInsensitive)
            || linha.contains(QLatin1String("Backup incomplete"), Qt::CaseInsensitive)
            || linha.contains(QLatin1String("unexpected end of file"), Qt::CaseInsensitive));
}

// Runs gbak and waits, handing each output line on. Fails with the tool's last words,
// or with SemEspaco when the disk of `pastaGravada` filled up.
void executarGbak(const QStringList &argumentos, const ConexaoFirebird &c, const AndamentoGbak &andamento,
                  const QString &contexto, const QString &pastaGravada, bool restauracao)
{
    QProcess processo;
    processo.setProgram(CaminhoGbak());
    processo.setArguments(argumentos);
    // Nothing to read: a question (another volume when the disk is full) ends it
    // with its own error instead of waiting for ever.
    processo.setStandardInputFile(QProcess::nullDevice());
    // It goes with this program: a backup or restore killed midway does not go on alone.
    const pid_t pai = ::getpid();
    processo.setChildProcessModifier([pai] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai)
            ::_exit(1);
    });
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), UsuarioFirebird(c));
    if (c.password.isEmpty())
        ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    else
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), c.password);
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start();
    if (!processo.waitForStarted(30000))
        throw ZuvError(contexto + QStringLiteral("\rNão foi possível executar %1: %2")
                                      .arg(QDir::toNativeSeparators(processo.program()), processo.errorString()));

    QStringList ultimas;
    bool semEspaco = false;
    bool incompleto = false;
    // Stopped with SIGTERM: the engine inside gbak then lets go of the lock table it
    // shares with this program's engine. Killed outright in the middle of a write it
    // may keep that table's mutex, and this program's next database call waits on
    // it for ever. Only a gbak that will not end is killed.
    QElapsedTimer encerrando;
    const auto encerrar = [&] {
        if (!encerrando.isValid()) {
            processo.terminate();
            encerrando.start();
        }
    };
    QByteArray pendente;
    auto consumir = [&](bool fim) {
        pendente += processo.readAll();
        int quebra;
        while ((quebra = pendente.indexOf('\n')) >= 0 || (fim && !pendente.isEmpty())) {
            const QByteArray linha = quebra >= 0 ? pendente.left(quebra) : pendente;
            pendente.remove(0, quebra >= 0 ? quebra + 1 : pendente.size());
            const QString texto = QString::fromLocal8Bit(linha).trimmed();
            if (texto.isEmpty())
                continue;
            if (faltouEspaco(texto, restauracao) && !semEspaco) {
                semEspaco = true;
                encerrar();
            }
            if (backupIncompleto(texto, restauracao) && !incompleto) {
                incompleto = true;
                encerrar();
            }
            ultimas << texto;
            if (ultimas.size() > 8)
                ultimas.removeFirst();
            if (andamento)
                andamento(texto);
        }
    };
    while (processo.state() != QProcess::NotRunning) {
        processo.waitForFinished(100);
        consumir(false);
        if (encerrando.isValid() && encerrando.elapsed() > 15000)
            processo.kill();
    }
    consumir(true);
    const bool falhou = processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0;
    if (incompleto && !semEspaco)
        throw ZuvError(QStringLiteral("O arquivo de backup está incompleto ou danificado: a cópia do banco de "
                                      "dados (%1) termina antes do fim.\rNada foi alterado. Use outro arquivo de "
                                      "backup.")
                           .arg(QFileInfo(argumentos.value(argumentos.size() - 2)).fileName()));
    if (semEspaco || (falhou && !pastaGravada.isEmpty() && DiscoCheio(pastaGravada)))
        throw SemEspaco(pastaGravada, restauracao);
    if (falhou) {
        // Only the error lines matter to the user; verbose lines are progress.
        QStringList erros;
        for (const QString &l : std::as_const(ultimas))
            if (l.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) || l.contains(QLatin1String("Exiting")))
                erros << l;
        throw ZuvError(contexto + QLatin1Char('\r') + (erros.isEmpty() ? ultimas : erros).join(QLatin1Char('\r')));
    }
}

// A connection of its own, closed and removed when the work is done.
template<typename F>
auto comConexao(const ConexaoFirebird &c, F &&trabalho)
{
    static QAtomicInt serie;
    const QString nome = QStringLiteral("zuv-backup-sonda-%1").arg(serie.fetchAndAddRelaxed(1));
    struct Remover {
        QString nome;
        ~Remover()
        {
            if (QSqlDatabase::contains(nome))
                RemoverConexaoFirebird(nome);
        }
    } remover{nome};
    QSqlDatabase db = AbrirConexaoFirebird(nome, c);
    return trabalho(db);
}

} // namespace

QString CaminhoGbak()
{
    const QString achado = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return achado.isEmpty() ? QStringLiteral("/usr/bin/gbak") : achado;
}

QString AlvoFirebird(const ConexaoFirebird &c)
{
    return c.embedded() ? c.database : c.host.trimmed() + QLatin1Char(':') + c.database;
}

void GbakBackup(const ConexaoFirebird &c, const QString &arquivoFbk, const AndamentoGbak &andamento)
{
    // -g: no garbage collection pass, which only slows the backup down.
    executarGbak({QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-v"), AlvoFirebird(c), arquivoFbk}, c,
                 andamento, QStringLiteral("Erro na cópia do banco de dados %1:").arg(c.database),
                 QFileInfo(arquivoFbk).absolutePath(), false);
}

void GbakRestaurar(const QString &arquivoFbk, const ConexaoFirebird &destino, const AndamentoGbak &andamento)
{
    executarGbak({QStringLiteral("-c"), QStringLiteral("-v"), arquivoFbk, AlvoFirebird(destino)}, destino, andamento,
                 QStringLiteral("Erro na restauração do banco de dados %1:").arg(destino.database),
                 QFileInfo(destino.database).absolutePath(), true);
}

int OutrasConexoes(const ConexaoFirebird &c)
{
    return comConexao(c, [](const QSqlDatabase &db) { return OutrasConexoes(db); });
}

void VerificarBanco(const ConexaoFirebird &c)
{
    comConexao(c, [](const QSqlDatabase &db) {
        Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        // gbak activates the indexes last: one still inactive means it stopped short.
        if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1")).toInt() > 0)
            throw DbError(QStringLiteral("O banco de dados tem índices inativos (restauração incompleta)."));
        const bool temConfig =
            Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CONFIG'"))
                .toInt() > 0;
        if (!temConfig || Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt() < 1)
            throw DbError(QStringLiteral("O banco de dados não tem a configuração do programa (tabela CONFIG)."));
        return 0;
    });
}
