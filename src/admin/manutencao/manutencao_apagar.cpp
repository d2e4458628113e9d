/*
 * Defines the areas of "Apagar banco de dados" and carries out their deletion. definirAreas builds
 * the list once, AreasApagar keeps it for the program's lifetime, and DefinicaoAreaApagar picks
 * one area by its enum value. ApagarAreaBancoDados runs the checks and the confirmation, then
 * calls ExecutarApagarArea. That function closes the listed data sets of dmZUV, deletes the rows
 * in one transaction, and only afterwards restarts the generators, touches zuv.ini, refreshes and
 * reopens data sets and logs the action. The only state these share is the passed TdmZUV: its data
 * sets, qrySQL and tbConfig.
 */
#include "admin/manutencao/manutencao.h"

#include "core/data/dmzuv.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/admincheck.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace {

// '\r' is the line break inside the prompt texts.
const QString kAviso = QStringLiteral("\rClique em Sim para confirmar ou Não para sair.\r(ATENÇÃO: Faça backup antes de prosseguir)");

QList<DefinicaoArea> definirAreas()
{
    const QString perguntaTabela = QStringLiteral("Esta opção apagará TODOS os dados da tabela!") + kAviso;
    QList<DefinicaoArea> areas;

    // The fields are filled in declaration order: area, item, legenda, passos, fechar, abrir,
    // pergunta, tabelaAuditoria. The flags keep their default of false unless they are set below.
    DefinicaoArea clientes{AreaApagar::Clientes, "Arquivo_ApagarBancoDeDados_Clientes1", QStringLiteral("Clientes"),
                           {{"CADASTRO", "CADASTRO_IDCADASTRO_GEN"}},
                           {QStringLiteral("tbCadastro"), QStringLiteral("qryCadastro")},
                           {QStringLiteral("tbCadastro")}, perguntaTabela, QStringLiteral("cadastro")};
    // This flag makes ApagarAreaBancoDados refuse the area while PEDIDOS holds any row.
    clientes.exigePedidosVazios = true;
    clientes.zerarCodigoCliente = true;
    areas << clientes;

    // The tables are deleted in the order listed, so PAGTOS and ITENSPEDIDO are emptied before
    // PEDIDOS.
    areas << DefinicaoArea{AreaApagar::Pedidos, "Arquivo_ApagarBancoDeDados_Pedidos1", QStringLiteral("Pedidos"),
                           {{"PAGTOS", "PAGTOS_IDPAGTO_GEN"},
                            {"ITENSPEDIDO", "ITENSPEDIDO_IDITEM_GEN"},
                            {"PEDIDOS", "PEDIDOS_IDPEDIDO_GEN"}},
                           {}, {},
                           QStringLiteral("Esta opção apagará TODOS os dados da tabela Pedidos e seus Itens e Financeiro relacionados!")
                               + kAviso,
                           QStringLiteral("pedidos")};

    // The same three data sets are closed before the work and reopened after it.
    const QStringList estoque{QStringLiteral("tbEstoque"), QStringLiteral("tbItemEstoque"), QStringLiteral("tbMateriaPrima")};
    areas << DefinicaoArea{AreaApagar::Estoque, "Arquivo_ApagarBancoDeDados_Estoque1", QStringLiteral("Estoque"),
                           {{"MATERIAPRIMA", "MATERIAPRIMA_IDMATERIAPRIMA_GEN"},
                            {"ITEMESTOQUE", "ITEMESTOQUE_IDITEMESTOQUE_GEN"},
                            {"ESTOQUE", "ESTOQUE_IDESTOQUE_GEN"}},
                           estoque, estoque, perguntaTabela, QStringLiteral("estoque")};

    areas << DefinicaoArea{AreaApagar::Fornecedores, "Arquivo_ApagarBancoDeDados_Fornecedores1", QStringLiteral("Fornecedores"),
                           {{"FORNECEDORES", "FORNECEDORES_IDFORNECEDOR_GEN"}},
                           {}, {}, perguntaTabela, QStringLiteral("fornecedor")};

    // qryCaixa is closed but not reopened by the area's work.
    areas << DefinicaoArea{AreaApagar::Caixa, "Arquivo_ApagarBancoDeDados_Caixa1", QStringLiteral("Caixa"),
                           {{"CAIXA", "CAIXA_IDCAIXA_GEN"}},
                           {QStringLiteral("qryCaixa")}, {}, perguntaTabela, QStringLiteral("caixa")};

    areas << DefinicaoArea{AreaApagar::Funcionarios, "Arquivo_ApagarBancoDeDados_Funcionarios1", QStringLiteral("Funcionários"),
                           {{"FOLHAPAG", "FOLHAPAG_IDFOLHAPAG_GEN"},
                            {"FUNCIONARIOS", "FUNCIONARIOS_IDFUNCIONARIO_GEN"}},
                           {}, {}, perguntaTabela, QStringLiteral("funcionario")};

    areas << DefinicaoArea{AreaApagar::Logs, "Arquivo_ApagarBancoDeDados_Logs1", QStringLiteral("Logs"),
                           {{"LOGS", "LOGS_IDLOG_GEN"}},
                           {}, {}, perguntaTabela, QStringLiteral("logs")};

    // tbItemEstoque is reopened too: it is the detail of tbEstoque, reopened here.
    DefinicaoArea todos{AreaApagar::TodosOsDados, "Arquivo_ApagarBancoDeDados_TodosOsDados1", QStringLiteral("Todos os dados"),
                        {{"BANCOS", "BANCOS_IDBANCO_GEN"},
                         {"LOGS", "LOGS_IDLOG_GEN"},
                         {"CADASTRO", "CADASTRO_IDCADASTRO_GEN"},
                         {"CAIXA", "CAIXA_IDCAIXA_GEN"},
                         {"CATEGORIA", "CATEGORIA_IDCATEGORIA_GEN"},
                         {"FOLHAPAG", "FOLHAPAG_IDFOLHAPAG_GEN"},
                         {"FUNCIONARIOS", "FUNCIONARIOS_IDFUNCIONARIO_GEN"},
                         {"ITEMESTOQUE", "ITEMESTOQUE_IDITEMESTOQUE_GEN"},
                         {"ESTOQUE", "ESTOQUE_IDESTOQUE_GEN"},
                         {"FORNECEDORES", "FORNECEDORES_IDFORNECEDOR_GEN"},
                         {"MATERIAPRIMA", "MATERIAPRIMA_IDMATERIAPRIMA_GEN"},
                         {"ITENSPEDIDO", "ITENSPEDIDO_IDITEM_GEN"},
                         {"PAGTOS", "PAGTOS_IDPAGTO_GEN"},
                         {"PEDIDOS", "PEDIDOS_IDPEDIDO_GEN"}},
                        {QStringLiteral("tbCadastro"), QStringLiteral("qryCadastro"), QStringLiteral("tbEstoque"),
                         QStringLiteral("tbItemEstoque"), QStringLiteral("tbMateriaPrima")},
                        {QStringLiteral("tbCadastro"), QStringLiteral("tbEstoque"), QStringLiteral("tbItemEstoque"),
                         QStringLiteral("tbMateriaPrima"), QStringLiteral("tbConfig")},
                        QStringLiteral("Esta opção apagará TODO o banco de dados!") + kAviso,
                        QStringLiteral("todos")};
    todos.zerarCodigoCliente = true;
    todos.zerarNumeroCadastroIni = true;
    areas << todos;
    return areas;
}

// Names without a data set in dm are skipped. Data sets that are already open are left as they
// are.
void abrirSeFechado(TdmZUV &dm, const QStringList &nomes)
{
    for (const QString &n : nomes)
        if (DataSet *ds = dm.dataSet(n); ds && !ds->active())
            ds->open();
}

} // namespace

const QList<DefinicaoArea> &AreasApagar()
{
    // The local static is built on the first call. Every later call returns the same list, which
    // lives until the program exits.
    static const QList<DefinicaoArea> areas = definirAreas();
    return areas;
}

const DefinicaoArea &DefinicaoAreaApagar(AreaApagar area)
{
    for (const DefinicaoArea &d : AreasApagar())
        if (d.area == area)
            return d;
    // Reached only for a value that has no entry. Each of the eight enum values has one in
    // definirAreas.
    throw ZuvError(QStringLiteral("Área desconhecida."));
}

void ExecutarApagarArea(TdmZUV &dm, AreaApagar area)
{
    const DefinicaoArea &d = DefinicaoAreaApagar(area);
    const QSqlDatabase db = dm.zcFirebird();

    // QPointer reads as null if a data set is deleted in the meantime, instead of dangling.
    QList<QPointer<DataSet>> fechados;
    for (const QString &n : d.fechar) {
        DataSet *ds = dm.dataSet(n);
        if (ds && ds->active()) {
            // Only the data sets that were open are remembered, so a failure reopens exactly
            // those.
            ds->close();
            fechados << ds;
        }
    }
    dm.qrySQL->close();

    // All of the area goes or none of it: a failing statement leaves every row.
    try {
        Sql::transacao(db, [&] {
            for (const PassoApagar &p : d.passos)
                Sql::exec(db, QStringLiteral("DELETE FROM ") + QLatin1String(p.tabela));
            if (d.zerarCodigoCliente)
                Sql::exec(db, QStringLiteral("UPDATE CONFIG SET NUMERACAOCOD = 0"));
        });
    } catch (...) {
        // Errors while reopening are swallowed so that the bare throw below rethrows the
        // deletion's own error.
        for (const auto &ds : fechados)
            if (ds && !ds->active()) {
                try {
                    ds->open();
                } catch (const std::exception &) {
                }
            }
        throw;
    }

    // The rows are gone now: whatever fails below is reported once the rest,
    // the audit row included, has been done.
    std::optional<ZuvError> falha;
    // Keeps the first ZuvError and lets the remaining steps run. Exceptions of any other type are
    // not caught here and leave the function at once.
    auto tentar = [&falha](const std::function<void()> &passo) {
        try {
            passo();
        } catch (const ZuvError &e) {
            if (!falha)
                falha = e;
        }
    };
    // Generators are not transactional: restarted only once the rows are gone.
    for (const PassoApagar &p : d.passos)
        tentar([&] { Sql::exec(db, QStringLiteral("SET GENERATOR %1 TO 0").arg(QLatin1String(p.gerador))); });
    if (d.zerarNumeroCadastroIni)
        tentar([] {
            GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("NumeroCadastro"), QStringLiteral("0"));
        });
    // Refreshed only when open, so the settings data set shows NUMERACAOCOD = 0.
    if (d.zerarCodigoCliente && dm.tbConfig->active())
        tentar([&] { dm.tbConfig->refresh(); });
    tentar([&] { abrirSeFechado(dm, d.abrir); });

    // The audit row is written even when a step above failed. The failure is thrown only
    // afterwards.
    dm.LancarLog(SessaoAtual().CurrentUser, QStringLiteral("apagar"), QStringLiteral("Todos"), d.tabelaAuditoria, 0);
    dm.qrySQL->close();
    if (falha)
        throw *falha;
}

bool ApagarAreaBancoDados(TdmZUV &dm, AreaApagar area)
{
    // The area is looked up before the administrator check, so an unknown area throws before
    // anything is asked.
    const DefinicaoArea &d = DefinicaoAreaApagar(area);
    if (!VerificaAdministrador())
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    if (d.exigePedidosVazios
        && Sql::scalar(db, QStringLiteral("SELECT FIRST 1 idpedido FROM pedidos")).isValid()) {
        Prompt::warning(QStringLiteral("Primeiro você deve apagar a tabela de Pedidos\rpara depois excluir a tabela de Clientes."));
        return false;
    }
    // Areas are emptied only when no other workstation is attached: one could
    // otherwise be handed a key again after its generator restarts.
    const auto semOutrasConexoes = [&db] {
        const int outras = OutrasConexoes(db);
        if (outras > 0)
            Prompt::warning(QStringLiteral("Existem outras conexões ao banco de dados (%1).\r"
                                           "Feche o programa nas outras estações antes de apagar os dados.")
                                .arg(outras));
        return outras == 0;
    };
    if (!semOutrasConexoes())
        return false;
    // The default answer is No, so pressing Enter does not delete anything.
    if (!Prompt::question(d.pergunta, QString(), Prompt::No))
        return false;
    // Counted again once answered: a workstation may have started while the question was open.
    if (!semOutrasConexoes())
        return false;
    // Errors from the work reach the caller. true is returned only when the work completes.
    ExecutarApagarArea(dm, area);
    return true;
}
