#pragma once
#include "ground/sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>

// Firebird through its client library, on the attachment that Qt opened: statements
// prepared once per connection and run again in later transactions, reads in
// read-committed read-only transactions, writes in short read-committed transactions
// that wait for a lock at most a set time and run again on an update conflict.
// Only the data layer (Sql, the data sets) calls it.
namespace Fb {

// The client library's status vector (ISC_STATUS) as text, one message a line.
QString textoStatus(const intptr_t *status);

bool ehFirebird(const QSqlDatabase &db);

// Runs one statement with its values bound, inside the connection's open write
// transaction when there is one, else in a transaction of its own (a read-only one
// for a SELECT, a write one, re-run on conflict, for anything else).
// With a receiver, each row read goes to it as it comes (nothing is kept) and the
// result holds only the columns.
Sql::Resultado executar(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                        const Sql::Receptor &receptor = {});

// See Sql::transacaoExec.
void transacao(const QSqlDatabase &db, const std::function<void()> &work);
bool emTransacao(const QSqlDatabase &db);

// Keeps one read-only transaction for the reads made until the matching fimLeitura
// (the re-queries of one user action); nested calls share it.
void inicioLeitura(const QSqlDatabase &db);
void fimLeitura(const QSqlDatabase &db);

// How long a write waits for a row locked at another workstation, in seconds.
void definirEspera(const QString &connectionName, int segundos);
int espera(const QString &connectionName);

// Frees the connection's statements and forgets it; called before Qt detaches.
void liberar(const QString &connectionName);

// A SELECT read a few rows at a time (see Sql::Cursor). A lost connection is told
// as Sql::ConexaoPerdida; opening finds it lost and opens it again first.
class Cursor
{
public:
    Cursor(const QSqlDatabase &db, const QString &sql, const QVariantList &params);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;
    const QList<Sql::Coluna> &colunas() const;
    bool ler(int n, const Sql::Receptor &receptor);
    bool aberto() const;
    void fechar();

    struct Estado;

private:
    void abrir(const QSqlDatabase &db, const QString &sql, const QVariantList &params);

    QString m_conexao;   // by name: a cursor left open does not keep the connection in use
    std::shared_ptr<Estado> m_estado;
};

// Statements prepared and kept for the connection (for tests and benchmarks).
int comandosPreparados(const QSqlDatabase &db);

// The engine's plan of a statement, prepared and not run: the indexes it reads or
// walks (for tests and benchmarks).
QString plano(const QSqlDatabase &db, const QString &sql);

} // namespace Fb
