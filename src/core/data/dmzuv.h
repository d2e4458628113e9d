#pragma once
#include "ground/money.h"
#include "platform/dataset/datasource.h"

#include <QObject>
#include <QSqlDatabase>

class AtualizadorEsquema;
namespace LivroCaixa { struct Lancamento; }

// The main data module: the one Firebird connection of the program and the data
// sets of the main database that windows bind to by name.
class TdmZUV : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "zcFirebird";

    explicit TdmZUV(QObject *parent = nullptr);
    ~TdmZUV() override;

    // Connects and opens the database; a failure is shown and leaves the data closed.
    // An upgrade blocked by another workstation's open write says so and offers to
    // try again.
    void DataModuleCreate();
    static const QString TextoAtualizacaoBloqueada;
    void DataModuleDestroy();

    // Only the first start, which has just written the default network settings,
    // may create a missing single-machine database; otherwise it is reported.
    bool CriarBancoSeFaltar = false;
    void Conectar();
    void AbrirBaseDados();
    void FecharArquivos();
    bool conectado() const;
    QSqlDatabase zcFirebird() const;

    // Probes of the live database.
    bool ColunaExiste(const QString &tabela, const QString &coluna) const;
    int TamanhoColuna(const QString &tabela, const QString &coluna) const;
    bool TriggerExiste(const QString &nome) const;
    void CriarTrigger(const QString &nome, const QString &tabela, const QString &gerador, const QString &chave);
    void VerificarTriggers();
    void AtualizarLoginsUsuarios();

    // Days back that the counter-sale list shows (zuv.ini), within 1 to 370.
    static int DiasPedidoAvulso();

    // Audit record: written only when auditing is on and someone is logged in.
    void LancarLog(const QString &autor, const QString &acao, const QString &registro,
                   const QString &tabela, int id);

    // Searches: each rebuilds its query's SQL with bound values and opens it.
    enum TipoPesquisa { PesquisaExata = 0, PesquisaInicio = 1, PesquisaQualquerLugar = 2 };
    bool PesquisarCliente(const QString &ACampo, const QString &AValor, int ATipoPesquisa);
    void TodosOsClientes();
    bool PesquisarPedido(const QString &ACampo, const QString &AValor);
    bool PesquisarPedidoAvulso(const QString &ACampo, const QString &AValor);
    bool PesquisarPagamento(const QString &ACampo, const QString &AValor);
    void AbrirPedidosPendentes();
    int TotalClientesCadastrados();
    Money TotalizarItens();

    // Payroll: posts the current payslip of tbFolhaPagto into the cash book as a
    // paid debit and marks it posted, both in one transaction. False (after
    // telling the user, or on the user's No) when nothing was posted.
    bool PagarFolhaPagto();
    // Marks the payslip posted and writes its cash row, in one transaction; false when
    // it was posted meanwhile (or, posting again, when it is gone): nothing written then.
    static bool LancarFolhaNoCaixa(const QSqlDatabase &db, int idFolha, bool deNovo, const LivroCaixa::Lancamento &caixa);

    DataSet *dataSet(const QString &name) const;
    DataSource *dataSource(const QString &name) const;
    QList<DataSet *> dataSets() const { return m_dataSets; }

    // Data sets, by the names windows use.
    DataSet *tbCadastro, *qryCadastro, *tbPedido, *tbItem, *tbPagto, *tbPedidoAvulso, *tbItemAvulso;
    DataSet *qryPedido, *qryItem, *qryRecibo, *qryPedidosPendentes, *qryCalendario, *qryPagto, *qryCaixa;
    DataSet *tbHistoricoCaixa, *tbConfig, *tbEmpresa, *tbBanco, *tbFornecedor, *tbFuncionario, *tbFolhaPagto;
    DataSet *tbEstoque, *tbItemEstoque, *tbMateriaPrima, *tbCategoria, *tbContrato, *tbClausula, *qryLogs;
    DataSet *dbUsers, *dbUserAccess, *dbGroups, *dbGroupAccess, *dbGroupMembership, *dbPermissions;
    DataSet *qrySQL, *qryLog, *qryLancar, *qryPesquisa;
    DataSet *tbCompra, *tbItemCompra, *tbCaixaDiario, *tbContato;

    DataSource *dsCadastro, *dsQryCadastro, *dsPedido, *dsItem, *dsPagto, *dsPedidoAvulso, *dsItemAvulso;
    DataSource *dsQryPedido, *dsQryItem, *dsQryRecibo, *dsPedidosPendentes, *dsCalendario, *dsQryPagto, *dsCaixa;
    DataSource *dsHistoricoCaixa, *dsConfig, *dsEmpresa, *dsBanco, *dsFornecedor, *dsFuncionario, *dsFolhaPagto;
    DataSource *dsEstoque, *dsItemEstoque, *dsMateriaPrima, *dsCategoria, *dsContrato, *dsClausula, *dsLogs;
    DataSource *dsUsers, *dsUserAccess, *dsGroups, *dsGroupAccess, *dsGroupMembership, *dsPermissions;
    DataSource *dsSQL, *dsCompra, *dsItemCompra, *dsCaixaDiario, *dsContato;

    // The access-level guards of every data set (the lookup lists' too): show the
    // fixed message, then throw OperationAborted.
    static void GuardaLeitura();    // below level 2: no insert or save
    static void GuardaExclusao();   // below level 3: no delete

signals:
    // The connection opened or closed (windows re-read what they show).
    void conexaoAlterada();

private:
    DataSet *query(const char *name, const QString &sql);
    DataSet *table(const char *name, const char *tableName);
    DataSource *source(const char *name, DataSet *ds);
    void defineFields();
    // Binds the business rules to the data sets' events.
    void LigarRegras();

    QList<DataSet *> m_dataSets;
    QList<DataSource *> m_sources;

private:
    // ---- Dataset rules (dmzuv_rules*.cpp) -------------------------------------
    void LigarRegrasCadastro();
    void LigarRegrasPedidos();
    void LigarRegrasEstoque();
    void LigarRegrasRegistros();
    void LigarRegrasSeguranca();

    [[noreturn]] static void Recusar(const QString &mensagem);
    // The next value of the key column's generator (fixed list) into the new record.
    void GerarChave(DataSet &ds, const QString &chave);
    // Stamps the logged-in user into the column (only when empty unless sempre).
    static void CarimbarUsuario(DataSet &ds, const QString &coluna, bool sempre);
    static void NovoGID(DataSet &ds, const QString &coluna, bool somenteSeVazio);
    // Audit rows never make the operation fail.
    void Auditar(const QString &acao, const QString &registro, const QString &tabela, int id) noexcept;
    // "incluir" after an insert is posted; call after beforePost is bound.
    void AuditarInclusao(DataSet *ds, const QString &tabela, const std::function<QString(DataSet &)> &texto,
                         const QString &chave, const std::function<bool()> &quando = {});
    // "excluir" after the delete succeeded; call after beforeDelete is bound.
    void AuditarExclusao(DataSet *ds, const QString &tabela, const std::function<QString(DataSet &)> &texto,
                         const QString &chave);
    QString NomeClienteDoPedido(DataSet &pedido) const;

    void tbCadastroNewRecord(DataSet &ds);
    void tbCadastroBeforePost(DataSet &ds);
    void tbCadastroBeforeDelete(DataSet &ds);
    void tbPedidoNewRecord(DataSet &ds);
    void tbPedidoBeforePost(DataSet &ds);
    void tbPedidoAvulsoNewRecord(DataSet &ds);
    void tbPedidoAvulsoBeforePost(DataSet &ds);
    void tbItemNewRecord(DataSet &ds);
    void tbItemBeforePost(DataSet &ds);
    static void tbItemCalcFields(DataSet &ds);
    static void tbItemAvulsoCalcFields(DataSet &ds);
    void tbPagtoNewRecord(DataSet &ds);
    void tbPagtoBeforePost(DataSet &ds);
    void qryCaixaBeforePost(DataSet &ds);
    static void qryCalendarioCalcFields(DataSet &ds);
    void tbEstoqueNewRecord(DataSet &ds);
    void tbEstoqueBeforePost(DataSet &ds);
    static void tbEstoqueCalcFields(DataSet &ds);
    static bool tbEstoqueFilterRecord(DataSet &ds);
    void tbFuncionarioAfterInsert(DataSet &ds);
    void tbFuncionarioBeforeDelete(DataSet &ds);
    static void tbFolhaPagtoCalcFields(DataSet &ds);
    void tbBancoBeforePost(DataSet &ds);
    void tbEmpresaBeforePost(DataSet &ds);
    static void tbEmpresaCalcFields(DataSet &ds);
    void dbUsersNewRecord(DataSet &ds);
    void dbUsersBeforePost(DataSet &ds);
    // ---- end of dataset rules -------------------------------------------------
};

// The one instance, created at start-up.
extern TdmZUV *dmZUV;

// The columns an update of an order (or counter sale), an instalment or a cash row
// also matches on: the row is written only while they are as this workstation read them.
const QStringList &ColunasConcorrenciaPedido();
const QStringList &ColunasConcorrenciaParcela();
const QStringList &ColunasConcorrenciaCaixa();

// The company's e-mail as typed (EmailDec), from EMPRESA.EMAIL as stored.
QString EmailDecodificado(const QString &emailGravado);
