#pragma once
#include "platform/dataset/datasource.h"

#include <QObject>
#include <QSqlDatabase>

// The lookup data module: the SQLite file of short pick lists beside the program
// (auxiliar.db) and one data set per list. The program never creates the file
// nor a table in it; a new installation gets a copy of the one the build ships.
class TdmAux : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "zcSQLite";
    static constexpr const char *NomeArquivo = "auxiliar.db";

    explicit TdmAux(QObject *parent = nullptr);
    ~TdmAux() override;

    // Connects and opens the start-up lists; a failure is shown and leaves the lists closed.
    void DataModuleCreate();
    void DataModuleDestroy();

    // Throws ZuvError when the file is missing or cannot be read. Text that older
    // files hold in Latin-1 is rewritten as UTF-8 here, once.
    void Conectar();
    void AbrirBaseDados();
    // Closes every list and disconnects (backup and restore copy the file meanwhile).
    void FecharArquivos();
    bool conectado() const;
    QSqlDatabase zcSQLite() const;

    // The program folder + auxiliar.db (a copy named in other capitals is accepted).
    static QString CaminhoArquivo();
    // The new installation's file, which the build puts beside the program's file.
    static QString ArquivoDistribuido();
    // Copies the shipped file into the program folder when that holds none (in any
    // capitals); an existing file is never replaced. Answers whether it copied.
    static bool InstalarArquivoDistribuido(const QString &origem);
    // Why a file cannot serve as the lookup file (not SQLite, damaged, a list missing);
    // empty when it can. The file is only read.
    static QString ProblemaArquivo(const QString &path);

    DataSet *dataSet(const QString &name) const;
    DataSource *dataSource(const QString &name) const;
    QList<DataSet *> dataSets() const { return m_dataSets; }

    DataSet *tbCatCaixa, *tbFormaPagto, *tbDivulga, *tbServicos, *tbStatusPedido, *tbMaterial;
    DataSet *tbFormato, *tbCores, *tbUnidade, *tbAcabamento, *tbHorarios, *qrySQL;

    DataSource *dsCatCaixa, *dsFormaPagto, *dsDivulga, *dsServicos, *dsStatusPedido, *dsMaterial;
    DataSource *dsFormato, *dsCores, *dsUnidade, *dsAcabamento, *dsHorario, *dsSQL;

signals:
    void conexaoAlterada();

private:
    DataSet *query(const char *name, const QStringList &sql);
    DataSource *source(const char *name, DataSet *ds);
    void ConverterTextoLatin1();

    QList<DataSet *> m_dataSets;
    QList<DataSource *> m_sources;
};

// The one instance, created at start-up after dmZUV.
extern TdmAux *dmAux;
