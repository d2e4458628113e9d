#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <type_traits>

#include "ground/zuverror.h"

// The one way to run SQL: values always travel as bound parameters ('?' placeholders),
// every failure becomes a DbError, and SELECT results are read fully before returning
// (an open Firebird cursor keeps its transaction alive). Firebird connections run on
// the client library (fbclient.h); SQLite ones on Qt's driver.
namespace Sql {

// A result column: its name (the alias), the type of its values and, for text,
// its size in characters (0 when unknown).
struct Coluna {
    QString nome;
    QMetaType::Type tipo = QMetaType::QString;
    int tamanho = 0;
    bool textoLongo = false;   // a text blob (values arrive as UTF-8 bytes)
};

struct Resultado {
    QList<Coluna> colunas;
    QList<QVariantList> linhas;
    int afetadas = 0;           // rows inserted, updated or deleted
};

// Runs any statement and answers its columns, its rows and the rows it changed.
Resultado consulta(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Receives the rows of a SELECT one at a time; it may move the values out. Its
// nulls are plain null QVariants, without the column's type.
using Receptor = std::function<void(QVariantList &linha)>;

// Runs a SELECT and hands each row to `receptor` as it is read, keeping none
// (lists of any length); answers the columns.
QList<Coluna> percorrer(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                        const Receptor &receptor);

// A SELECT read a few rows at a time, for lists of any length. Its transaction
// (read-only, read-committed: the engine counts it as committed from the start, so
// it holds back nothing at other workstations) and its cursor live until the last
// row was read or the cursor is closed; it is not the Leitura of the user action.
class Cursor
{
public:
    Cursor(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const QList<Coluna> &colunas() const;
    // Reads up to n more rows into `receptor`; false once the last row was read
    // (the cursor is then closed). Throws ConexaoPerdida when the connection was
    // lost (or opened again) before the last row: a new cursor is needed.
    bool ler(int n, const Receptor &receptor);
    bool aberto() const;
    void fechar();

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// Runs a statement that returns no rows; answers the number of rows affected.
int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Every row as a list of values in column order.
QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Every row as a map keyed by upper-case column name.
QList<QVariantMap> records(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// An ORDER BY term that the engine sorts instead of walking the column's index,
// in the same order as the column. The engine walks an index of the ORDER BY
// whenever there is one: through every entry when the condition keeps few rows
// (a customer's orders), or fetching a data page per row in the index's order
// when it keeps many or cannot use an index; a sort of what the condition keeps
// reads each page once.
QString ordemSemIndice(const QString &coluna);

// Text of a driver error, the server's own words first.
QString errorText(const QSqlError &error);

// True when the error is Firebird's update conflict (another attachment changed the row).
bool isUpdateConflict(const QSqlError &error);

// A lock held at another workstation outlasted the lock time-out: nothing was written.
class RegistroEmUso : public DbError
{
public:
    explicit RegistroEmUso(const QString &sql = QString());
};

// The row is no longer as this workstation read it: removed or changed at another
// one meanwhile, or no longer open to the change asked. Nothing was written.
class RegistroAlterado : public DbError
{
public:
    explicit RegistroAlterado(const QString &sql = QString());
    // With the refusal's own text ("Não é possível incluir itens em um pedido já recebido!").
    RegistroAlterado(const QString &mensagem, const QString &sql);
};

// Runs `work` as one short write transaction of the connection, committed when it returns.
// Every Sql call and data-set post made inside joins that transaction, so the writes of one
// user operation (the row, its stock, its cash row, its flags) happen all or none.
// On an update conflict or deadlock the transaction is rolled back and `work` runs again,
// a bounded number of times: `work` must only read and write the database (no prompts,
// no changes to data sets that a second run would repeat). A lock still held elsewhere
// after the lock time-out throws RegistroEmUso. A nested call joins the outer transaction.
void transacaoExec(const QSqlDatabase &db, const std::function<void()> &work);

template <class F>
auto transacao(const QSqlDatabase &db, F &&work) -> std::invoke_result_t<F &>
{
    using R = std::invoke_result_t<F &>;
    if constexpr (std::is_void_v<R>) {
        transacaoExec(db, [&] { work(); });
    } else {
        R result{};
        transacaoExec(db, [&] { result = work(); });
        return result;
    }
}

// True while a write transaction of transacao() is open on the connection.
bool emTransacao(const QSqlDatabase &db);

// Reads made while one lives share one read-committed read-only transaction
// (a master and the re-queries of its details); Leituras that follow within half
// a second use it again. Reads outside a Leitura each have their own.
class Leitura
{
public:
    explicit Leitura(const QSqlDatabase &db);
    ~Leitura();
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;

private:
    QSqlDatabase m_db;
    bool m_firebird;
};

} // namespace Sql
