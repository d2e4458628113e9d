#pragma once

#include "orders/caixa/caixa_regras.h"

#include <QObject>

class DataSet;
class DataSource;

// The cash book's own query over CAIXA on the main connection, with its rules:
// keys from the generator, the access-level guards, the operator and moment
// stamped on every post, and an audit row after each post and delete.
class TCaixaDados : public QObject
{
    Q_OBJECT
public:
    explicit TCaixaDados(QObject *parent = nullptr);

    DataSet *qryCaixa;
    DataSource *dsCaixa;

    // Closes the query and opens it on the listing's statement.
    void Listar(const FiltroCaixa &filtro, const QDate &hoje);
    // Opens the empty selection when the query is closed (before a new entry).
    void AbrirParaInclusao();
    // Repeats the current (posted) row n times in one transaction and shows the
    // copies; a user who may not insert is told and nothing happens.
    QList<int> RepetirAtual(int n, const QString &periodo);

    // The listing's totals, as read with its rows and count; once a correction,
    // a delete or a new entry here changed the rows, the listing is read again.
    TotaisCaixa Totais();

    // The guards, also for what is written outside the query.
    static void GuardaInclusao();
    static void GuardaExclusao();

private:
    bool m_somasLidas = false;   // the sums read with the rows still match them
    void Auditar(const QString &acao, const QString &registro, int id);
    void LigarRegras();
};
