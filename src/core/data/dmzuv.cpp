/*
 * Builds the main data module and drives its connection. The constructor creates every data set on
 * the Firebird connection, either from SQL or from a table name, and a named source for each one.
 * It then links details to their masters, sets the concurrency columns and the
 * post-only-by-command flag, and applies field formats through defineFields before the rules are
 * bound. DataModuleCreate runs Conectar, which reads the network settings, and then
 * AbrirBaseDados. That upgrades the schema inside one shared read, opens the start-up sets and
 * rewrites the SQL that depends on the date or on CONFIG. FecharArquivos undoes all of this in
 * reverse, and both it and Conectar emit conexaoAlterada.
 */
#include "core/data/dmzuv.h"
#include "ground/acessoarquivo.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/data/upgrade.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

// The destructor resets this to null only while it still points at the dying instance.
TdmZUV *dmZUV = nullptr;

// A function-local static, built on the first call and returned by reference; the constructor
// gives it to tbPedido and tbPedidoAvulso.
const QStringList &ColunasConcorrenciaPedido()
{
    static const QStringList c{"RECEBIDO", "VALORPAGO", "STATUS", "VALORACRESCIMO", "VALORDESCONTO"};
    return c;
}

// Given to tbPagto in the constructor.
const QStringList &ColunasConcorrenciaParcela()
{
    static const QStringList c{"VALOR", "VALORDESCONTO", "VALORACRESCIMO", "VALORTOTAL", "VALORPAGO", "RECEBIDO", "LANCADOCAIXA"};
    return c;
}

// Given to qryCaixa in the constructor.
const QStringList &ColunasConcorrenciaCaixa()
{
    // Every column a correction may change but the stamp of the write itself.
    static const QStringList c{"DATALANCAMENTO", "DATAVENCIMENTO", "CLIENTEFORNECEDOR", "NUMPARCELA", "NUMDOCTO",
                               "TIPODOCTO", "CATEGORIA", "HISTORICO", "TIPOLANCAMENTO", "VALORCREDITO", "VALORDEBITO",
                               "SITUACAO", "OBSERVACAO", "ESTORNADO", "NOMEBANCO", "IDPEDIDO", "IDPAGTO"};
    return c;
}

// Shown by DataModuleCreate each time Sql::RegistroEmUso reaches it; the \r characters break lines
// in the prompt.
const QString TdmZUV::TextoAtualizacaoBloqueada = QStringLiteral(
    "O banco de dados precisa ser atualizado para esta versão do programa, mas outra estação está "
    "gravando nas tabelas a atualizar.\r\r"
    "Conclua ou feche o que estiver aberto nas outras estações e clique em Repetir. "
    "Em Cancelar, o programa fica sem acesso aos dados até ser iniciado novamente.");

namespace {

// An editable calculated field is one a window types into (its rules store it).
struct CalcDef { const char *name; FieldType type; int size; bool editable = false; };
// dataSet names the main set by its objectName. required applies to it alone, while money and
// formats also apply to every sameTable set of it. calculated applies to it and, among the others,
// only to qryItem and tbItemAvulso.
struct FieldDefs {
    const char *dataSet;
    std::vector<const char *> required;
    std::vector<const char *> money;
    std::vector<std::pair<const char *, const char *>> formats;
    std::vector<CalcDef> calculated;
};

// Required, money and calculated columns of each table, by its main data set.
const std::vector<FieldDefs> &fieldDefs()
{
    // Each name must match a set created in the constructor (case is ignored), because
    // defineFields uses the looked-up pointer without a check.
    static const std::vector<FieldDefs> defs = {
    {"tbCadastro", {"IDCADASTRO", "NOME"}, {"LIMITECREDITO", "SALDO"}, {}, {}},
    {"tbPedido", {"IDPEDIDO"}, {"VALORPEDIDO", "VALORMATERIAL", "VALORACRESCIMO", "VALORDESCONTO", "VALORTOTAL", "VALORPAGO", "SALDO", "VALORPARCELA", "VALORCONTRATO", "COMISSAOENTREGADOR"}, {}, {}},
    {"tbItem", {"IDITEM"}, {"VALORUNITARIO"}, {{"QUANTIDADE", "###,##0.####"}}, {{"Anexo", FieldType::Boolean, 0}, {"ValorTotal", FieldType::Currency, 0}}},
    {"tbPagto", {"IDPAGTO"}, {"VALOR", "VALORDESCONTO", "VALORACRESCIMO", "VALORTOTAL", "VALORPAGO"}, {}, {}},
    {"qryCaixa", {"IDCAIXA"}, {}, {}, {}},
    {"tbHistoricoCaixa", {"IDHISTCAIXA"}, {}, {}, {}},
    {"tbEmpresa", {"IDEMPRESA"}, {}, {}, {{"EmailDec", FieldType::String, 200, true}}},
    {"tbBanco", {"IDBANCO"}, {"SALDOINICIAL"}, {}, {}},
    {"tbFornecedor", {"IDFORNECEDOR"}, {}, {}, {}},
    {"tbFuncionario", {"IDFUNCIONARIO"}, {"SALARIO"}, {}, {}},
    {"tbFolhaPagto", {"IDFOLHAPAG"}, {"VLRSALARIOBASE", "VLRHORAEXTRA", "VLRADICIONAL", "VLRGRATIFICACAO", "VLROUTROSPAG", "VLRFALTAS", "VLRINSS", "VLRIRRF", "VLRFGTS", "VLROUTROSDESC"}, {}, {{"TotalPagtos", FieldType::Currency, 0}, {"TotalDescontos", FieldType::Currency, 0}, {"VlrLiqPagto", FieldType::Currency, 0}}},
    {"tbEstoque", {"IDESTOQUE"}, {"VALORCUSTONF", "VALORVENDA", "PRECOAPRAZO", "PRECOVAREJO", "PRECOATACADO", "IMPOSTOS", "VUNTRIB"}, {}, {{"quantidadevendida", FieldType::Float, 0}, {"totalvendido", FieldType::Currency, 0}}},
    {"tbItemEstoque", {"IDITEMESTOQUE"}, {}, {{"QUANTIDADEUTILIZADA", "###,##0.####"}}, {{"NumItem", FieldType::Integer, 0}}},
    {"tbMateriaPrima", {"IDMATERIAPRIMA"}, {"VALORCUSTO"}, {}, {}},
    {"tbCategoria", {"IDCATEGORIA"}, {}, {}, {}},
    {"tbContrato", {"IDCONTRATO"}, {}, {}, {}},
    {"tbClausula", {"IDCLAUSULA"}, {}, {}, {}},
    {"tbCompra", {"IDCOMPRA"}, {"VALORTOTAL"}, {}, {}},
    {"tbItemCompra", {"IDITEMCOMPRA"}, {"VALORUNITARIO"}, {}, {{"ValorTotal", FieldType::Currency, 0}}},
    {"tbCaixaDiario", {"IDCAIXADIARIO"}, {}, {}, {}},
    {"tbContato", {"IDCONTATO"}, {}, {}, {}},
    {"qryLogs", {"IDLOG"}, {}, {}, {}},
    {"dbUsers", {}, {}, {}, {}},
    {"dbUserAccess", {}, {}, {}, {}},
    {"dbGroups", {}, {}, {}, {}},
    {"dbGroupAccess", {}, {}, {}, {}},
    {"dbGroupMembership", {}, {}, {}, {}},
    {"dbPermissions", {}, {}, {}, {}},
    };
    return defs;
}

// Data sets that read the same table as a main one take its formats (not its checks).
const std::vector<std::pair<const char *, const char *>> &sameTable()
{
    // Pairs of (other set, main set): the other set gets the main's display formats and number
    // rules when defineFields walks that main entry.
    static const std::vector<std::pair<const char *, const char *>> list = {
        {"tbPedidoAvulso", "tbPedido"}, {"qryPedido", "tbPedido"}, {"qryRecibo", "tbPedido"},
        {"qryPedidosPendentes", "tbPedido"}, {"tbItemAvulso", "tbItem"}, {"qryItem", "tbItem"},
        {"qryCadastro", "tbCadastro"}, {"qryPagto", "tbPagto"},
    };
    return list;
}

// Builds a quoted literal that is pasted straight into SQL text rather than bound: day and month
// with two digits, then the four-digit year, separated by dots.
QString dataSql(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

// The display format of every money column in fieldDefs.
const QString kMoneyFormat = QStringLiteral("R$ #,##0.00");

} // namespace

// The order matters. Sets come before sources because source() needs the set, sources before
// setMasterSource, and defineFields after all sets because it finds them by name.
TdmZUV::TdmZUV(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmZUV"));
    // The customer's few orders are sorted: walking the index of the order date would
    // pass every order of the shop.
    const QStringList pedidosDoCliente{"SELECT * FROM pedidos", "WHERE IDCADASTRO = :IDCADASTRO",
                                       "ORDER BY " + Sql::ordemSemIndice(QStringLiteral("DATAPEDIDO")) + " DESC"};
    const QStringList itensDoPedido{"SELECT * FROM itenspedido", "WHERE IDPEDIDO = :IDPEDIDO"};

    // AbrirBaseDados replaces this SQL with one that matches no row (IDCADASTRO = -1) before
    // opening it.
    tbCadastro = query("tbCadastro", QStringLiteral("SELECT * FROM cadastro ORDER BY nome"));
    qryCadastro = query("qryCadastro", QStringLiteral("SELECT * FROM cadastro"));
    tbPedido = query("tbPedido", pedidosDoCliente.join('\n'));
    tbItem = query("tbItem", itensDoPedido.join('\n'));
    tbPagto = query("tbPagto", QStringLiteral("SELECT * FROM pagtos\nWHERE IDPEDIDO = :IDPEDIDO"));
    // Only a placeholder: AbrirBaseDados sets the real SQL with a date cutoff before the set is
    // used.
    tbPedidoAvulso = query("tbPedidoAvulso", QStringLiteral("SELECT * FROM pedidos\nWHERE IDCADASTRO IS NULL\nORDER BY IDPEDIDO DESC"));
    tbItemAvulso = query("tbItemAvulso", itensDoPedido.join('\n'));
    qryPedido = query("qryPedido", QStringLiteral("select * from PEDIDOS\nwhere IDCADASTRO = :IDCADASTRO"));
    qryItem = query("qryItem", itensDoPedido.join('\n'));
    qryRecibo = query("qryRecibo", QStringLiteral("SELECT * FROM pedidos\nWHERE IDCADASTRO = :IDCADASTRO"));
    qryPedidosPendentes = query("qryPedidosPendentes", QStringLiteral("SELECT * FROM pedidos"));
    // An empty SQL skips setSQL in query(); the SQL is given to this set later.
    qryCalendario = query("qryCalendario", QString());
    qryPagto = query("qryPagto", QStringLiteral("SELECT * FROM pagtos"));
    qryCaixa = query("qryCaixa", QStringLiteral("SELECT * FROM caixa"));
    // table() binds the set to a table name instead of to SQL.
    tbHistoricoCaixa = table("tbHistoricoCaixa", "HISTCAIXA");
    tbConfig = table("tbConfig", "CONFIG");
    tbConfig->setSingleRowTable(true);
    tbEmpresa = table("tbEmpresa", "EMPRESA");
    tbBanco = table("tbBanco", "BANCOS");
    tbFornecedor = table("tbFornecedor", "FORNECEDORES");
    tbFuncionario = table("tbFuncionario", "FUNCIONARIOS");
    tbFolhaPagto = query("tbFolhaPagto", QStringLiteral("SELECT * FROM folhapag f\nWHERE f.idfuncionario = :idfuncionario"));
    // AbrirBaseDados picks between this order and ordering by codigo, following
    // CONFIG.ORDEMESTOQUE.
    tbEstoque = query("tbEstoque", QStringLiteral("SELECT * FROM estoque\nORDER by descricaoproduto"));
    tbItemEstoque = query("tbItemEstoque", QStringLiteral("SELECT * FROM itemestoque\nWHERE IDESTOQUE = :IDESTOQUE"));
    tbMateriaPrima = table("tbMateriaPrima", "MATERIAPRIMA");
    tbCategoria = table("tbCategoria", "CATEGORIA");
    tbContrato = table("tbContrato", "CONTRATO");
    tbClausula = query("tbClausula", QStringLiteral("SELECT * FROM clausula c\nWHERE c.IDCONTRATO = :IDCONTRATO\norder by NUMERO"));
    qryLogs = query("qryLogs", QStringLiteral("select * from logs"));
    dbUsers = table("dbUsers", "USERS");
    dbUserAccess = table("dbUserAccess", "USERACCESS");
    dbGroups = table("dbGroups", "GROUPS");
    dbGroupAccess = table("dbGroupAccess", "GROUPACCESS");
    dbGroupMembership = table("dbGroupMembership", "GROUPMEMBERS");
    dbPermissions = table("dbPermissions", "PERMISSIONS");
    qrySQL = query("qrySQL", QString());
    qryLog = query("qryLog", QString());
    qryLancar = query("qryLancar", QString());
    qryPesquisa = query("qryPesquisa", QString());
    tbCompra = query("tbCompra", QStringLiteral("SELECT * FROM compra"));
    tbItemCompra = query("tbItemCompra", QStringLiteral("SELECT * FROM itemcompra\nWHERE IDCOMPRA = :IDCOMPRA"));
    tbCaixaDiario = query("tbCaixaDiario", QStringLiteral("select * from caixadiario"));
    tbContato = query("tbContato", QStringLiteral("select * from contatos"));

    // Sources keep the names that windows pass to dataSource().
    dsCadastro = source("dsCadastro", tbCadastro);
    dsQryCadastro = source("dsQryCadastro", qryCadastro);
    dsPedido = source("dsPedido", tbPedido);
    dsItem = source("dsItem", tbItem);
    dsPagto = source("dsPagto", tbPagto);
    dsPedidoAvulso = source("dsPedidoAvulso", tbPedidoAvulso);
    dsItemAvulso = source("dsItemAvulso", tbItemAvulso);
    dsQryPedido = source("dsQryPedido", qryPedido);
    dsQryItem = source("dsQryItem", qryItem);
    dsQryRecibo = source("dsQryRecibo", qryRecibo);
    dsPedidosPendentes = source("dsPedidosPendentes", qryPedidosPendentes);
    dsCalendario = source("dsCalendario", qryCalendario);
    dsQryPagto = source("dsQryPagto", qryPagto);
    dsCaixa = source("dsCaixa", qryCaixa);
    dsHistoricoCaixa = source("dsHistoricoCaixa", tbHistoricoCaixa);
    dsConfig = source("dsConfig", tbConfig);
    dsEmpresa = source("dsEmpresa", tbEmpresa);
    dsBanco = source("dsBanco", tbBanco);
    dsFornecedor = source("dsFornecedor", tbFornecedor);
    dsFuncionario = source("dsFuncionario", tbFuncionario);
    dsFolhaPagto = source("dsFolhaPagto", tbFolhaPagto);
    dsEstoque = source("dsEstoque", tbEstoque);
    dsItemEstoque = source("dsItemEstoque", tbItemEstoque);
    dsMateriaPrima = source("dsMateriaPrima", tbMateriaPrima);
    dsCategoria = source("dsCategoria", tbCategoria);
    dsContrato = source("dsContrato", tbContrato);
    dsClausula = source("dsClausula", tbClausula);
    dsLogs = source("dsLogs", qryLogs);
    dsUsers = source("dsUsers", dbUsers);
    dsUserAccess = source("dsUserAccess", dbUserAccess);
    dsGroups = source("dsGroups", dbGroups);
    dsGroupAccess = source("dsGroupAccess", dbGroupAccess);
    dsGroupMembership = source("dsGroupMembership", dbGroupMembership);
    dsPermissions = source("dsPermissions", dbPermissions);
    dsSQL = source("dsSQL", qrySQL);
    dsCompra = source("dsCompra", tbCompra);
    dsItemCompra = source("dsItemCompra", tbItemCompra);
    dsCaixaDiario = source("dsCaixaDiario", tbCaixaDiario);
    dsContato = source("dsContato", tbContato);

    // Ties tbPedido to the current row of dsCadastro by IDCADASTRO, the same name its SQL takes as
    // a parameter; the detail links below follow the same pattern.
    tbPedido->setMasterSource(dsCadastro, {QStringLiteral("IDCADASTRO")});
    tbItem->setMasterSource(dsPedido, {QStringLiteral("IDPEDIDO")});
    tbPagto->setMasterSource(dsPedido, {QStringLiteral("IDPEDIDO")});
    // Instalments come ordered by due date.
    tbPagto->setIndexFieldNames(QStringLiteral("DATAVENCTO"));
    tbItemAvulso->setMasterSource(dsPedidoAvulso, {QStringLiteral("IDPEDIDO")});
    // An item's stock follows its quantity and product: a change or removal of an
    // item applies only to the row as this workstation read it.
    for (DataSet *itens : {tbItem, tbItemAvulso})
        itens->setConcurrencyFields({QStringLiteral("QUANTIDADE"), QStringLiteral("CODIGOPRODUTO")});
    // Rows that hold money or state are written only where they are still as this
    // workstation read them (a receipt elsewhere, a correction of the same cash row).
    for (DataSet *pedidos : {tbPedido, tbPedidoAvulso})
        pedidos->setConcurrencyFields(ColunasConcorrenciaPedido());
    // On top of the key, an update of an instalment also matches these columns as they were read.
    tbPagto->setConcurrencyFields(ColunasConcorrenciaParcela());
    // On top of the key, an update of a cash row also matches these columns as they were read.
    qryCaixa->setConcurrencyFields(ColunasConcorrenciaCaixa());
    // Their writes carry rules: a pending item or instalment is written by its own
    // command only, never by a move or a close on the way.
    for (DataSet *ds : {tbItem, tbItemAvulso, tbPagto})
        ds->setPostOnlyByCommand(true);
    // qryItem follows the order that is current in dsQryPedido.
    qryItem->setMasterSource(dsQryPedido, {QStringLiteral("IDPEDIDO")});
    tbFolhaPagto->setMasterSource(dsFuncionario, {QStringLiteral("IDFUNCIONARIO")});
    tbItemEstoque->setMasterSource(dsEstoque, {QStringLiteral("IDESTOQUE")});
    // NumItem is the calculated field that defineFields adds to tbItemEstoque.
    tbItemEstoque->setIndexFieldNames(QStringLiteral("NumItem"));
    tbMateriaPrima->setIndexFieldNames(QStringLiteral("MATERIAPRIMA"));
    tbClausula->setMasterSource(dsContrato, {QStringLiteral("IDCONTRATO")});
    tbItemCompra->setMasterSource(dsCompra, {QStringLiteral("IDCOMPRA")});
    // Runs after every set exists, since it finds them through dataSet() by name.
    defineFields();
    // Runs last, once every set, source and field definition is in place.
    LigarRegras();
}

TdmZUV::~TdmZUV()
{
    // On the way out nothing may throw (a server gone would end the program in an abort).
    try {
        // This can close the connection to the server, which may throw.
        DataModuleDestroy();
    } catch (const std::exception &e) {
        qWarning("TdmZUV: %s", e.what());
    }
    // Clears the global only if it still points here, so a newer instance stays set.
    if (dmZUV == this)
        dmZUV = nullptr;
}

DataSet *TdmZUV::query(const char *name, const QString &sql)
{
    // Each set is a child of this module, so Qt deletes it with the module. m_dataSets keeps the
    // creation order that FecharArquivos and dataSet() walk.
    auto *ds = new DataSet(QString::fromLatin1(name), this);
    ds->setConnectionName(QString::fromLatin1(ConnectionName));
    // Sets created with an empty SQL get their statement later.
    if (!sql.isEmpty())
        ds->setSQL(sql);
    m_dataSets << ds;
    return ds;
}

DataSet *TdmZUV::table(const char *name, const char *tableName)
{
    auto *ds = new DataSet(QString::fromLatin1(name), this);
    ds->setConnectionName(QString::fromLatin1(ConnectionName));
    ds->setTableName(QString::fromLatin1(tableName));
    m_dataSets << ds;
    return ds;
}

DataSource *TdmZUV::source(const char *name, DataSet *ds)
{
    // Each source is a child of the module and is registered for lookup by dataSource().
    auto *src = new DataSource(QString::fromLatin1(name), ds, this);
    m_sources << src;
    return src;
}

void TdmZUV::defineFields()
{
    // For tbPedido the targets are tbPedido, tbPedidoAvulso, qryPedido, qryRecibo and
    // qryPedidosPendentes. Only tbPedido gets IDPEDIDO as required, and all five get the money
    // formats.
    for (const FieldDefs &d : fieldDefs()) {
        QList<DataSet *> targets{dataSet(QString::fromLatin1(d.dataSet))};
        for (const auto &[other, main] : sameTable())
            if (qstrcmp(main, d.dataSet) == 0)
                targets << dataSet(QString::fromLatin1(other));
        for (DataSet *ds : targets) {
            // The main set is always the first target.
            const bool main = ds == targets.first();
            for (const char *r : d.required)
                if (main)
                    ds->setFieldRequired(QString::fromLatin1(r), true);
            for (const char *m : d.money) {
                ds->setFieldDisplayFormat(QString::fromLatin1(m), kMoneyFormat);
                // Balances may be below zero; every other amount is typed positive.
                const bool saldo = qstrcmp(m, "SALDO") == 0 || qstrcmp(m, "SALDOINICIAL") == 0;
                RegraNumero regra = saldo ? RegraNumero::MoedaComSinal() : RegraNumero::Moeda();
                // The DECIMAL(10,2) columns hold less than the double ones.
                if (qstrcmp(m, "VALORCUSTO") == 0 || qstrcmp(m, "VUNTRIB") == 0 || qstrcmp(m, "COMISSAOENTREGADOR") == 0)
                    regra.limite = Money::fromCents(9999999999);
                ds->setFieldRegraNumero(QString::fromLatin1(m), regra);
            }
            for (const auto &[f, fmt] : d.formats)
                ds->setFieldDisplayFormat(QString::fromLatin1(f), QString::fromUtf8(fmt));
            for (const CalcDef &c : d.calculated)
                if (main || ds == qryItem || ds == tbItemAvulso)
                    ds->addCalculatedField(QString::fromLatin1(c.name), c.type, c.size, c.editable);
        }
    }
}

DataSet *TdmZUV::dataSet(const QString &name) const
{
    // A linear scan that ignores case and returns the first match, or nullptr when no set has the
    // name.
    for (DataSet *ds : m_dataSets)
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

DataSource *TdmZUV::dataSource(const QString &name) const
{
    for (DataSource *s : m_sources)
        if (s->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

QSqlDatabase TdmZUV::zcFirebird() const
{
    // The false argument returns the registered handle without trying to open it.
    return QSqlDatabase::database(QString::fromLatin1(ConnectionName), false);
}

bool TdmZUV::conectado() const
{
    // contains is checked first, so a connection that was never registered answers false.
    return QSqlDatabase::contains(QString::fromLatin1(ConnectionName)) && zcFirebird().isOpen();
}

void TdmZUV::DataModuleCreate()
{
    // The loop repeats only when the user picks Retry after a blocked upgrade. Success, Cancel or
    // any other ZuvError leaves it.
    for (;;) {
        try {
            // An open connection is reused; only AbrirBaseDados runs again on a retry.
            if (!conectado())
                Conectar();
            AbrirBaseDados();
            return;
        } catch (const Sql::RegistroEmUso &) {
            // Only the upgrade writes while opening: another workstation's open write
            // holds what it changes. Said plainly, and tried again when asked.
            if (Prompt::ask(Prompt::Kind::Warning, TextoAtualizacaoBloqueada, Prompt::Retry | Prompt::Cancel, {}, {},
                            Prompt::Retry)
                != Prompt::Retry)
                return;
        } catch (const ZuvError &e) {
            // The error is shown and not rethrown, so the caller goes on with the data closed.
            Prompt::error(e.message());
            return;
        }
    }
}

void TdmZUV::DataModuleDestroy()
{
    // Sets and connection are closed first, then the connection name is removed.
    FecharArquivos();
    if (QSqlDatabase::contains(QString::fromLatin1(ConnectionName)))
        RemoverConexaoFirebird(QString::fromLatin1(ConnectionName));
}

void TdmZUV::Conectar()
{
    ConexaoFirebird c;
    c.database = LerIni(QStringLiteral("Rede"), QStringLiteral("Config"), QStringLiteral("Database"));
    c.host = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"));
    // No built-in credentials: a server role takes them from the network settings.
    c.user = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("User"));
    c.password = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Pass"));
    // A path of only blanks counts as missing and stops before any connection attempt.
    if (c.database.trimmed().isEmpty())
        throw DbError(QStringLiteral("O caminho do banco de dados não está configurado (rede.ini)."));
    // Only an embedded connection is checked on disk; a server path is left to the server.
    if (c.embedded() && !QFileInfo::exists(c.database)) {
        // A moved file or an unmounted disk must not get a new empty database in its
        // place; a creation that did not finish is started again. A link whose target
        // is gone is a database all the same: nothing is made over it.
        const QString motivo = MotivoInacessivel(c.database);
        // Throws when the path is unreachable for a reason, or when creation is not allowed and no
        // creation-in-progress file exists. Otherwise it goes on to create the database.
        if (!motivo.isEmpty() || (!CriarBancoSeFaltar && !QFileInfo::exists(ArquivoCriacaoBanco(c.database))))
            throw DbError(QStringLiteral("Banco de dados não encontrado:\r%1%2\r\r"
                                         "Verifique se o arquivo foi movido ou se o disco está acessível, "
                                         "ou corrija a configuração da rede.")
                              .arg(QDir::toNativeSeparators(c.database),
                                   motivo.isEmpty() ? QString() : QStringLiteral("\r(") + motivo + QLatin1Char(')')));
        CriarBancoNovo(c);
    }
    try {
        AbrirConexaoFirebird(QString::fromLatin1(ConnectionName), c);
    } catch (const DbError &e) {
        // The engine of another program here has the file (a backup copying it, a
        // restore replacing it): said plainly, the engine's words kept below.
        if (!c.embedded() || !ArquivoTravadoPorProcesso(c.database))
            throw;
        // The plain message comes first, with the engine's message appended after a blank line.
        throw DbError(QStringLiteral("O banco de dados %1 está em uso por outro programa neste computador (um backup "
                                     "ou uma restauração em andamento, ou outro programa ZUV aberto).\r"
                                     "Aguarde o outro programa terminar e abra o banco de dados novamente.\r\r")
                          .arg(QDir::toNativeSeparators(c.database))
                      + e.message());
    }
    // Emitted only after the connection opened.
    emit conexaoAlterada();
}

int TdmZUV::DiasPedidoAvulso()
{
    bool ok = false;
    // For example "30" gives 30, "0" gives 1, "500" gives 370, and an empty or non-numeric value
    // gives 10.
    const int n = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("ConsultaPedidoAvulso")).trimmed().toInt(&ok);
    if (!ok)
        return 10;
    return qBound(1, n, 370);
}

void TdmZUV::AbrirBaseDados()
{
    // Lets AbrirBaseDados be called on its own, without DataModuleCreate.
    if (!conectado())
        Conectar();
    // One updater serves the check, the upgrade steps, the raw-material check and the triggers.
    AtualizadorEsquema atualizador(zcFirebird());
    // Not a database of the program (or one left half made): said plainly, not by the
    // engine's failure on the first upgrade statement.
    if (!atualizador.TabelaExiste(QStringLiteral("CONFIG")))
        throw DbError(QStringLiteral("O banco de dados %1 está incompleto: falta a tabela de configurações (CONFIG).\r\r"
                                     "Restaure uma cópia de segurança (backup) dos dados ou, numa instalação nova "
                                     "ainda sem dados, apague esse arquivo e o arquivo rede.ini da pasta do programa "
                                     "e inicie o programa novamente, para que um banco de dados novo seja criado.")
                          .arg(QDir::toNativeSeparators(zcFirebird().databaseName())));
    {
        // The opening's reads share one read transaction.
        const Sql::Leitura leitura(zcFirebird());
        // Runs before any set opens, so the sets read the upgraded schema. A blocked write here
        // raises the Sql::RegistroEmUso that DataModuleCreate handles.
        atualizador.ExecutarPassos();

        // CONFIG must be open before ORDEMESTOQUE is read below.
        tbConfig->open();
        tbEmpresa->open();

        tbCadastro->setSQL(QStringLiteral("SELECT * FROM cadastro WHERE IDCADASTRO = -1"));
        tbCadastro->open();

        // An empty CONFIG, or any value other than exactly CÓDIGO, keeps ordering by description.
        const QString ordem = tbConfig->isEmpty() ? QString() : tbConfig->fieldByName(QStringLiteral("ORDEMESTOQUE"))->asString();
        tbEstoque->setSQL(ordem == QStringLiteral("CÓDIGO") ? QStringLiteral("SELECT * FROM estoque ORDER by codigo")
                                                            : QStringLiteral("SELECT * FROM estoque ORDER by descricaoproduto"));

        const QDate hoje = QDate::currentDate();
        // With the default of 10 days, the cutoff is the date 10 days before today. The set is not
        // opened here.
        tbPedidoAvulso->setSQL(QStringLiteral("SELECT * FROM pedidos WHERE (IDCADASTRO IS NULL) AND DATAPEDIDO >= ")
                               + dataSql(hoje.addDays(-DiasPedidoAvulso())) + QStringLiteral(" ORDER BY IDPEDIDO DESC"));

        // The security tables are open before AtualizarLoginsUsuarios refreshes two of them.
        for (DataSet *ds : {dbGroups, dbGroupAccess, dbGroupMembership, dbUsers, dbUserAccess, dbPermissions})
            ds->open();

        // Any value other than "1", a missing key included, runs the login upgrade.
        if (LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("UserAtualizado")) != QLatin1String("1")) {
            AtualizarLoginsUsuarios();
            // A zuv.ini that cannot be written (damaged, told at start-up) must not stop
            // the opening: the upgrade, which changes nothing twice, runs again next time.
            try {
                GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("UserAtualizado"), QStringLiteral("1"));
            } catch (const ZuvError &e) {
                qWarning("%s", qPrintable(e.message()));
            }
        }

        // From the first to the last day of the current month; in a 30-day month that is day 1 to
        // day 30.
        const QDate inicio(hoje.year(), hoje.month(), 1);
        const QDate fim(hoje.year(), hoje.month(), hoje.daysInMonth());
        // Only the SQL is set here; the cash set is not opened.
        qryCaixa->setSQL(QStringLiteral("SELECT * FROM Caixa WHERE (DataVencimento >= ") + dataSql(inicio) + QStringLiteral(") ")
                         + QStringLiteral("AND (DataVencimento <= ") + dataSql(fim) + QStringLiteral(") ")
                         + QStringLiteral("ORDER BY DataVencimento"));

        atualizador.VerificarMateriaPrima();
    }
    // Counts the other attachments afresh at each try: outside the shared read.
    if (!atualizador.ExecutarGatilhos()) {
        FecharArquivos();
        throw ZuvError(QStringLiteral("O banco de dados não foi atualizado e não foi aberto.\r"
                                      "Feche o ZUV nas outras estações e abra o banco de dados novamente."));
    }

    // Opened last with its final ORDER BY, and before tbItemEstoque, whose master it is.
    tbEstoque->open();
    tbItemEstoque->open();
}

void TdmZUV::FecharArquivos()
{
    // Every pending edit goes first: a master closed before its detail would
    // otherwise have the detail write its edit on the way.
    for (DataSet *ds : std::as_const(m_dataSets))
        if (ds->active() && ds->isEditing())
            ds->cancel();
    // Sets close in creation order once no edit is pending.
    for (DataSet *ds : std::as_const(m_dataSets))
        if (ds->active())
            ds->close();
    if (QSqlDatabase::contains(QString::fromLatin1(ConnectionName))) {
        QSqlDatabase db = zcFirebird();
        if (db.isOpen()) {
            // Only an open connection is closed and announced, so a second call emits nothing.
            FecharConexaoFirebird(db.connectionName());
            emit conexaoAlterada();
        }
    }
}

bool TdmZUV::ColunaExiste(const QString &tabela, const QString &coluna) const
{
    // Each probe builds a fresh updater on the current connection.
    return AtualizadorEsquema(zcFirebird()).ColunaExiste(tabela, coluna);
}

int TdmZUV::TamanhoColuna(const QString &tabela, const QString &coluna) const
{
    return AtualizadorEsquema(zcFirebird()).TamanhoColuna(tabela, coluna);
}

bool TdmZUV::TriggerExiste(const QString &nome) const
{
    return AtualizadorEsquema(zcFirebird()).TriggerExiste(nome);
}

void TdmZUV::CriarTrigger(const QString &nome, const QString &tabela, const QString &gerador, const QString &chave)
{
    AtualizadorEsquema(zcFirebird()).CriarTrigger(nome, tabela, gerador, chave);
}

void TdmZUV::VerificarTriggers()
{
    AtualizadorEsquema(zcFirebird()).VerificarTriggers();
}

void TdmZUV::AtualizarLoginsUsuarios()
{
    // Renames the logins in the database first, then refreshes the open security sets.
    AtualizadorEsquema(zcFirebird()).AtualizarLoginsUsuarios();
    // The open security tables show the new names.
    for (DataSet *ds : {dbUsers, dbUserAccess})
        if (ds->active())
            ds->refresh();
}
