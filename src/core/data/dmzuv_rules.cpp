// Binding of the business rules to the data sets, and what every rule shares:
// the access-level guards, keys from generators, user stamps, GIDs and audit rows.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "core/util/gid.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QDebug>
#include <memory>

namespace {

// Key column -> its generator. Only these names ever reach the SQL text.
struct Gerador { const char *chave; const char *gerador; };
// GerarChave scans every entry without stopping and matches the key case-insensitively, so
// "idpedido" finds IDPEDIDO's generator; a key column with no entry here makes GerarChave throw.
constexpr Gerador kGeradores[] = {
    {"IDCADASTRO", "CADASTRO_IDCADASTRO_GEN"},
    {"IDPEDIDO", "PEDIDOS_IDPEDIDO_GEN"},
    {"IDITEM", "ITENSPEDIDO_IDITEM_GEN"},
    {"IDPAGTO", "PAGTOS_IDPAGTO_GEN"},
    {"IDCAIXA", "CAIXA_IDCAIXA_GEN"},
    {"IDHISTCAIXA", "HISTCAIXA_IDHISTCAIXA_GEN"},
    {"IDEMPRESA", "EMPRESA_IDEMPRESA_GEN"},
    {"IDBANCO", "BANCOS_IDBANCO_GEN"},
    {"IDFORNECEDOR", "FORNECEDORES_IDFORNECEDOR_GEN"},
    {"IDFUNCIONARIO", "FUNCIONARIOS_IDFUNCIONARIO_GEN"},
    {"IDFOLHAPAG", "FOLHAPAG_IDFOLHAPAG_GEN"},
    {"IDESTOQUE", "ESTOQUE_IDESTOQUE_GEN"},
    {"IDITEMESTOQUE", "ITEMESTOQUE_IDITEMESTOQUE_GEN"},
    {"IDMATERIAPRIMA", "MATERIAPRIMA_IDMATERIAPRIMA_GEN"},
    {"IDCATEGORIA", "CATEGORIA_IDCATEGORIA_GEN"},
    {"IDCONTRATO", "CONTRATO_IDCONTRATO_GEN"},
    {"IDCLAUSULA", "CLAUSULA_IDCLAUSULA_GEN"},
    {"IDCOMPRA", "COMPRA_IDCOMPRA_GEN"},
    {"IDITEMCOMPRA", "ITEMCOMPRA_IDITEMCOMPRA_GEN"},
    {"IDCAIXADIARIO", "CAIXADIARIO_IDCAIXADIARIO_GEN"},
    {"IDCONTATO", "CONTATOS_IDCONTATO_GEN"},
    {"USERID", "GEN_USERID"},
    {"ID", "GEN_USERACCESSID"},
    {"GROUPID", "GEN_GROUPID"},
};

} // namespace

// The shared handlers are assigned first and the per-table binders after, so any handler a binder
// sets replaces the shared one, and AuditarInclusao/AuditarExclusao wrap whatever handler is in
// place when they are called.
void TdmZUV::LigarRegras()
{
    // One access policy for every data set of business data, also the read queries,
    // and for the security tables (the work queries only run plain SQL).
    const QList<DataSet *> negocio{
        tbCadastro, qryCadastro, tbPedido, tbItem, tbPagto, tbPedidoAvulso, tbItemAvulso,
        qryPedido, qryItem, qryRecibo, qryPedidosPendentes, qryCalendario, qryPagto, qryCaixa,
        tbHistoricoCaixa, tbConfig, tbEmpresa, tbBanco, tbFornecedor, tbFuncionario, tbFolhaPagto,
        tbEstoque, tbItemEstoque, tbMateriaPrima, tbCategoria, tbContrato, tbClausula,
        tbCompra, tbItemCompra, tbCaixaDiario, tbContato,
        dbGroups, dbGroupAccess, dbGroupMembership, dbUsers, dbUserAccess, dbPermissions};
    // Each guard throws OperationAborted when the level is too low, which stops the insert, post
    // or delete before anything is written.
    for (DataSet *ds : negocio) {
        ds->beforeInsert = [](DataSet &) { GuardaLeitura(); };
        ds->beforePost = [](DataSet &) { GuardaLeitura(); };
        ds->beforeDelete = [](DataSet &) { GuardaExclusao(); };
    }

    // Data sets whose new records only take a key.
    const QList<QPair<DataSet *, const char *>> soChave{
        {qryCaixa, "IDCAIXA"}, {tbHistoricoCaixa, "IDHISTCAIXA"}, {tbEmpresa, "IDEMPRESA"},
        {tbBanco, "IDBANCO"}, {tbFornecedor, "IDFORNECEDOR"}, {tbFuncionario, "IDFUNCIONARIO"},
        {tbFolhaPagto, "IDFOLHAPAG"}, {tbItemEstoque, "IDITEMESTOQUE"}, {tbMateriaPrima, "IDMATERIAPRIMA"},
        {tbCategoria, "IDCATEGORIA"}, {tbContrato, "IDCONTRATO"}, {tbClausula, "IDCLAUSULA"},
        {tbCompra, "IDCOMPRA"}, {tbItemCompra, "IDITEMCOMPRA"}, {tbCaixaDiario, "IDCAIXADIARIO"},
        {tbContato, "IDCONTATO"}, {dbUserAccess, "ID"}, {dbGroups, "GROUPID"}};
    for (const auto &[ds, chave] : soChave) {
        const QString c = QString::fromLatin1(chave);
        // The key is taken when the record is created, so an insert that is later cancelled still
        // uses up a generator value.
        ds->onNewRecord = [this, c](DataSet &d) { GerarChave(d, c); };
    }

    // These must stay after the shared bindings: run before them, the shared guards would
    // overwrite the table-specific rules.
    LigarRegrasCadastro();
    LigarRegrasPedidos();
    LigarRegrasEstoque();
    LigarRegrasRegistros();
    LigarRegrasSeguranca();
}

void TdmZUV::Recusar(const QString &mensagem)
{
    Prompt::error(mensagem);
    // Callers rely on this never returning: tbCadastroBeforePost reads nome.front() right after
    // the empty-name refusal.
    throw OperationAborted();
}

void TdmZUV::GuardaLeitura()
{
    // Levels 0 and 1 may only read; level 2 and above may insert and post.
    if (NivelAcesso < 2) {
        Prompt::warning(QStringLiteral("Permissão somente para LEITURA!"));
        throw OperationAborted();
    }
}

void TdmZUV::GuardaExclusao()
{
    // Deleting needs level 3 or more, one step above writing.
    if (NivelAcesso < 3) {
        Prompt::warning(QStringLiteral("Este nível de acesso não possui\rpermissão para EXCLUIR registro..."));
        throw OperationAborted();
    }
}

void TdmZUV::GerarChave(DataSet &ds, const QString &chave)
{
    const char *gerador = nullptr;
    for (const Gerador &g : kGeradores)
        if (chave.compare(QLatin1String(g.chave), Qt::CaseInsensitive) == 0)
            gerador = g.gerador;
    if (!gerador)
        throw ZuvError(QStringLiteral("Não há gerador para a chave %1.").arg(chave));
    // GEN_ID with step 1 increments the generator and returns the new value outside any
    // transaction, so a rollback never hands the same key out twice.
    const QString sql = QStringLiteral("SELECT CAST(GEN_ID(%1,1) AS INTEGER) FROM RDB$DATABASE")
                            .arg(QLatin1String(gerador));
    // The value is read on the data set's own connection.
    ds.fieldByName(chave)->setValue(Sql::scalar(ds.database(), sql).toInt());
}

void TdmZUV::CarimbarUsuario(DataSet &ds, const QString &coluna, bool sempre)
{
    const Sessao &s = SessaoAtual();
    if (!s.logado())
        return;
    Field *f = ds.fieldByName(coluna);
    // With sempre false an existing stamp is kept, so a record keeps the user who first saved it;
    // with no one logged in nothing is stamped.
    if (sempre || f->asString().isEmpty())
        f->setValue(s.CurrentUser);
}

void TdmZUV::NovoGID(DataSet &ds, const QString &coluna, bool somenteSeVazio)
{
    Field *f = ds.fieldByName(coluna);
    // With somenteSeVazio false a new GID always replaces the old one, as new records need; with
    // true only a null GID is filled, so an edited record keeps its GID.
    if (!somenteSeVazio || f->isNull())
        f->setValue(GerarGID());
}

void TdmZUV::Auditar(const QString &acao, const QString &registro, const QString &tabela, int id) noexcept
{
    // Every exception stops here, even the ones LancarLog rethrows inside a transaction, so an
    // audit failure never aborts the post or delete that triggered it.
    try {
        // The text is cut to 20 characters here, shorter than the 30 LancarLog would allow.
        LancarLog(SessaoAtual().UserName, acao, registro.left(20), tabela, id);
    } catch (const std::exception &e) {
        qWarning("Registro de auditoria não gravado: %s", e.what());
    } catch (...) {
        qWarning("Registro de auditoria não gravado.");
    }
}

void TdmZUV::AuditarInclusao(DataSet *ds, const QString &tabela, const std::function<QString(DataSet &)> &texto,
                             const QString &chave, const std::function<bool()> &quando)
{
    // The state is only known before the post: remember it for afterPost.
    auto inclusao = std::make_shared<bool>(false);
    // The earlier beforePost is chained, so this must be called after the table's own rules are
    // assigned; a later assignment would drop the state capture.
    DataSet::Event regras = ds->beforePost;
    ds->beforePost = [inclusao, regras](DataSet &d) {
        *inclusao = d.state() == DataSetState::Insert;
        if (regras)
            regras(d);
    };
    // afterPost is replaced, not chained.
    ds->afterPost = [this, inclusao, tabela, texto, chave, quando](DataSet &d) {
        if (!*inclusao)
            return;
        *inclusao = false;
        if (quando && !quando())
            return;
        QString registro;
        int id = 0;
        // If the text or key cannot be read, the audit row is still written, with an empty text or
        // id 0.
        try {
            registro = texto(d);
            id = d.fieldByName(chave)->asInteger();
        } catch (const std::exception &) {
        }
        Auditar(QStringLiteral("incluir"), registro, tabela, id);
    };
}

void TdmZUV::AuditarExclusao(DataSet *ds, const QString &tabela, const std::function<QString(DataSet &)> &texto,
                             const QString &chave)
{
    // The deleted record is gone by afterDelete: take its text once the rules let it go.
    struct Pendente { bool ativo = false; QString registro; int id = 0; };
    auto pendente = std::make_shared<Pendente>();
    DataSet::Event regras = ds->beforeDelete;
    ds->beforeDelete = [pendente, regras, texto, chave](DataSet &d) {
        // Cleared before the rules run, so a delete they refuse by throwing leaves nothing for
        // afterDelete to record.
        pendente->ativo = false;
        if (regras)
            regras(d);
        // Read only after the rules accepted the delete, while the record is still current.
        pendente->registro = texto(d);
        pendente->id = d.fieldByName(chave)->asInteger();
        pendente->ativo = true;
    };
    ds->afterDelete = [this, pendente, tabela](DataSet &) {
        if (!pendente->ativo)
            return;
        pendente->ativo = false;
        Auditar(QStringLiteral("excluir"), pendente->registro, tabela, pendente->id);
    };
}
