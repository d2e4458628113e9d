/*
 * The Sql namespace gives single entry points for queries (consulta, percorrer, Cursor, exec,
 * scalar, rows, records) and for transactions (transacaoExec, emTransacao, Leitura). Each
 * dispatches on Fb::ehFirebird to the Firebird client or to the QSqlQuery path. Firebird
 * statements are also noted in the thread's current Gravacao, with their row counts added as rows
 * arrive. Qt transactions are flattened per connection name through a mutex-guarded map, so only
 * the outermost call begins and commits. Failures surface as DbError carrying the SQL.
 */
#include "ground/sql.h"
#include "ground/gravacao.h"
#include "ground/fbclient.h"
#include "ground/zuverror.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

namespace Sql {

// The database's own message is preferred; the driver's text is used only when the database gave
// none.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        return driver;
    return text;
}

// For example, ordemSemIndice("NOME") gives "COALESCE(NOME, NOME)".
QString ordemSemIndice(const QString &coluna)
{
    // An expression has no index to walk; this one keeps the value and its type.
    return QStringLiteral("COALESCE(%1, %1)").arg(coluna);
}

// The match is a lowercase substring test on the database's text only; the driver text is not
// consulted.
bool isUpdateConflict(const QSqlError &error)
{
    const QString t = error.databaseText().toLower();
    return t.contains(QLatin1String("update conflicts with concurrent update"))
        || t.contains(QLatin1String("deadlock"));
}

namespace {

// SQLite through Qt's driver.
Resultado consultaQt(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                     const Receptor &receptor = {})
{
    // Parameters are bound by position in list order. A failed prepare or exec throws DbError with
    // the SQL. With a receptor, rows are handed over one by one and not kept in the result.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw DbError(errorText(q.lastError()), sql);
    Resultado r;
    // The driver only counts rows of data statements (and warns on the others).
    static const QRegularExpression dml(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // For other statements, afetadas keeps the value Resultado starts with.
    if (dml.match(sql).hasMatch())
        r.afetadas = q.numRowsAffected();
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            // Only the name and type come from the driver; the other two fields are filled with 0
            // and false.
            r.colunas << Coluna{f.name(), QMetaType::Type(f.metaType().id()), 0, false};
        }
        const int n = rec.count();
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << (receptor && q.isNull(i) ? QVariant() : q.value(i));
            if (receptor)
                receptor(row);
            else
                r.linhas << std::move(row);
        }
    }
    q.finish();
    return r;
}

// Keyed by connection name. An entry means a Qt transaction is open on that connection;
// transacaoQt never stores a value other than 1.
QHash<QString, int> &profundidadesQt()
{
    static QHash<QString, int> h;
    return h;
}

QMutex &mutexQt()
{
    static QMutex m;
    return m;
}

// A nested call on a connection that already has a transaction just runs its work inside the outer
// one. Only the outermost call begins, commits, or rolls back on an exception, which is then
// rethrown.
void transacaoQt(const QSqlDatabase &db, const std::function<void()> &work)
{
    const QString nome = db.connectionName();
    {
        QMutexLocker l(&mutexQt());
        if (profundidadesQt().value(nome) > 0) {
            // The lock is released before work runs, so nested transacaoQt or emTransacao calls
            // can take the non-recursive mutex again.
            l.unlock();
            work();
            return;
        }
        profundidadesQt()[nome] = 1;
    }
    const auto sair = [&] {
        QMutexLocker l(&mutexQt());
        profundidadesQt().remove(nome);
    };
    QSqlDatabase c = db;
    if (!c.transaction()) {
        sair();
        throw DbError(errorText(c.lastError()));
    }
    try {
        work();
    } catch (...) {
        c.rollback();
        sair();
        throw;
    }
    // The entry is removed before commit, so it is gone even when the commit fails and DbError is
    // thrown.
    sair();
    if (!c.commit()) {
        const QSqlError e = c.lastError();
        c.rollback();
        throw DbError(errorText(e));
    }
}

} // namespace

// The top of this thread's stack of recordings; each Gravacao saves the previous top and restores
// it.
thread_local Gravacao *t_gravacao = nullptr;

struct GravacaoAcesso
{
    // The place of a statement in the recording of this thread; -1 when none.
    static qsizetype anotar(const QString &sql, const QVariantList &params)
    {
        if (!t_gravacao)
            return -1;
        // The row count starts at 0 and grows through linhas() as rows are read.
        t_gravacao->m_comandos.push_back({sql, params, 0});
        return qsizetype(t_gravacao->m_comandos.size()) - 1;
    }
    static void linhas(qsizetype i, qint64 n)
    {
        // An index of -1 (no recording) or one outside the list is ignored.
        if (t_gravacao && i >= 0 && i < qsizetype(t_gravacao->m_comandos.size()))
            t_gravacao->m_comandos[size_t(i)].linhas += n;
    }
};

// Recordings nest per thread, so they must be destroyed in reverse order of creation on the thread
// that made them.
Gravacao::Gravacao() : m_anterior(t_gravacao)
{
    t_gravacao = this;
}

Gravacao::~Gravacao()
{
    t_gravacao = m_anterior;
}

// Only Firebird statements are recorded: noted before execution, and given the number of returned
// rows afterwards. The Qt path is not recorded.
Resultado consulta(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    if (Fb::ehFirebird(db)) {
        const qsizetype g = GravacaoAcesso::anotar(sql, params);
        Resultado r = Fb::executar(db, sql, params);
        GravacaoAcesso::linhas(g, r.linhas.size());
        return r;
    }
    return consultaQt(db, sql, params);
}

QList<Coluna> percorrer(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                        const Receptor &receptor)
{
    if (Fb::ehFirebird(db)) {
        const qsizetype g = GravacaoAcesso::anotar(sql, params);
        // With no recording active, the receptor goes straight to the client without a counting
        // wrapper.
        if (g < 0)
            return Fb::executar(db, sql, params, receptor).colunas;
        qint64 n = 0;
        const QList<Coluna> colunas = Fb::executar(db, sql, params, [&](QVariantList &linha) {
            ++n;
            receptor(linha);
        }).colunas;
        GravacaoAcesso::linhas(g, n);
        return colunas;
    }
    return consultaQt(db, sql, params, receptor).colunas;
}

// Firebird keeps its cursor open; other drivers hand over the rows read at once.
struct Cursor::Dados
{
    std::unique_ptr<Fb::Cursor> fb;
    Resultado lido;
    // The index of the next row of `lido` to hand out; used only on the non-Firebird path.
    qsizetype proxima = 0;
    qsizetype gravado = -1;   // its place in a recording
};

// On other drivers the whole query runs here. Rows are collected through the receptor path, so
// NULLs arrive as invalid QVariants.
Cursor::Cursor(const QSqlDatabase &db, const QString &sql, const QVariantList &params) : d(std::make_unique<Dados>())
{
    if (Fb::ehFirebird(db)) {
        d->gravado = GravacaoAcesso::anotar(sql, params);
        d->fb = std::make_unique<Fb::Cursor>(db, sql, params);
    } else
        d->lido.colunas =
            consultaQt(db, sql, params, [this](QVariantList &linha) { d->lido.linhas << std::move(linha); }).colunas;
}

Cursor::~Cursor() = default;

const QList<Coluna> &Cursor::colunas() const
{
    return d->fb ? d->fb->colunas() : d->lido.colunas;
}

// Hands out up to n rows and answers whether more remain. For example, with 5 buffered rows,
// ler(3) gives 3 and true; the next ler(3) gives 2, false, and frees the buffer.
bool Cursor::ler(int n, const Receptor &receptor)
{
    if (d->fb && d->gravado >= 0) {
        qint64 lidas = 0;
        const bool mais = d->fb->ler(n, [&](QVariantList &linha) {
            ++lidas;
            receptor(linha);
        });
        GravacaoAcesso::linhas(d->gravado, lidas);
        return mais;
    }
    if (d->fb)
        return d->fb->ler(n, receptor);
    for (; n > 0 && d->proxima < d->lido.linhas.size(); --n)
        receptor(d->lido.linhas[d->proxima++]);
    if (d->proxima < d->lido.linhas.size())
        return true;
    fechar();
    return false;
}

bool Cursor::aberto() const
{
    // On the buffered path, a cursor is open while unread rows remain.
    return d->fb ? d->fb->aberto() : d->proxima < d->lido.linhas.size();
}

void Cursor::fechar()
{
    if (d->fb)
        d->fb->fechar();
    else
        d->lido = Resultado();
    d->proxima = 0;
}

int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    return consulta(db, sql, params).afetadas;
}

// Answers the first column of the first row, or an invalid QVariant when there are no rows or no
// columns.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    const Resultado r = consulta(db, sql, params);
    if (r.linhas.isEmpty() || r.linhas.first().isEmpty())
        return QVariant();
    return r.linhas.first().first();
}

QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    return consulta(db, sql, params).linhas;
}

// Keys are upper-cased column names; a repeated name keeps the later column's value. A short row
// stops at its own length.
QList<QVariantMap> records(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    const Resultado r = consulta(db, sql, params);
    QStringList nomes;
    for (const Coluna &c : r.colunas)
        nomes << c.nome.toUpper();
    QList<QVariantMap> out;
    out.reserve(r.linhas.size());
    for (const QVariantList &linha : r.linhas) {
        QVariantMap row;
        for (int i = 0; i < nomes.size() && i < linha.size(); ++i)
            row.insert(nomes[i], linha[i]);
        out << row;
    }
    return out;
}

// The "\r" is a line break that Prompt::displayText turns into "\n" when shown.
RegistroEmUso::RegistroEmUso(const QString &sql)
    : DbError(QStringLiteral("O registro está em uso em outra estação de trabalho.\r"
                             "Aguarde alguns instantes e tente novamente."), sql)
{
}

RegistroAlterado::RegistroAlterado(const QString &sql)
    : DbError(QStringLiteral("O registro não foi encontrado: foi alterado ou excluído em outra estação."), sql)
{
}

RegistroAlterado::RegistroAlterado(const QString &mensagem, const QString &sql) : DbError(mensagem, sql)
{
}

void transacaoExec(const QSqlDatabase &db, const std::function<void()> &work)
{
    if (Fb::ehFirebird(db))
        Fb::transacao(db, work);
    else
        transacaoQt(db, work);
}

// On other drivers, this answers whether transacaoQt has an entry for the connection's name.
bool emTransacao(const QSqlDatabase &db)
{
    if (Fb::ehFirebird(db))
        return Fb::emTransacao(db);
    QMutexLocker l(&mutexQt());
    return profundidadesQt().value(db.connectionName()) > 0;
}

// The Firebird flag is taken once here, so the destructor calls fimLeitura only if inicioLeitura
// was called, even if the connection closes meanwhile.
Leitura::Leitura(const QSqlDatabase &db) : m_db(db), m_firebird(Fb::ehFirebird(db) && db.isOpen())
{
    if (m_firebird)
        Fb::inicioLeitura(m_db);
}

Leitura::~Leitura()
{
    if (m_firebird)
        Fb::fimLeitura(m_db);
}

} // namespace Sql
