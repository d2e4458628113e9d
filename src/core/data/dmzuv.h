#pragma once
#include "platform/dataset/datasource.h"

#include <QObject>
#include <QSqlDatabase>

class AtualizadorEsquema;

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
    void DataModuleCreate();
    void DataModuleDestroy();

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
};

// The one instance, created at start-up.
extern TdmZUV *dmZUV;
