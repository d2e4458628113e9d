#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/systemprobes.h"

#include <QDateTime>
#include <QtDebug>
#include <exception>

namespace {

// Column sizes of LOGS: every value is cut to fit, so a long login name or table
// argument can never make the audited operation fail.
constexpr int TamanhoAutor = 20;
constexpr int TamanhoAcao = 10;
constexpr int TamanhoRegistro = 30;
constexpr int TamanhoTabela = 20;
constexpr int TamanhoMaquina = 20;

bool AuditoriaLigada(const DataSet *config)
{
    if (!config || !config->active() || config->isEmpty())
        return false;
    const Field *f = config->findField(QStringLiteral("USARLOG"));
    return f && f->asString() == QLatin1String("True");
}

} // namespace

void TdmZUV::LancarLog(const QString &autor, const QString &acao, const QString &registro,
                       const QString &tabela, int id)
{
    if (!AuditoriaLigada(tbConfig))
        return;
    if (!SessaoAtual().logado())
        return;
    // Inside an operation's transaction the record is part of the operation: a
    // failure undoes both. On its own it is a by-product: noted, never passed on.
    const QSqlDatabase db = zcFirebird();
    const bool naOperacao = Sql::emTransacao(db);
    try {
        Sql::exec(db,
                  QStringLiteral("INSERT INTO Logs (DataHora, Autor, Acao, Registro, Tabela, ID, Maquina) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QDateTime::currentDateTime(), autor.left(TamanhoAutor), acao.toLower().left(TamanhoAcao),
                   registro.left(TamanhoRegistro), tabela.toLower().left(TamanhoTabela), id,
                   EnderecoIPLocal().left(TamanhoMaquina)});
    } catch (const std::exception &e) {
        if (naOperacao)
            throw;
        qWarning("LancarLog: registro de auditoria não gravado: %s", e.what());
    }
}
