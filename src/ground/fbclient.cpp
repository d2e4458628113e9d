#include "ground/fbclient.h"
#include "ground/avisobanco.h"
#include "ground/zuverror.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>

#include <ibase.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Fb {

QString textoStatus(const ISC_STATUS *status)
{
    QString out;
    char buf[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QString::fromUtf8(buf);
    }
    return out;
}

namespace {

constexpr int kEsperaPadrao = 10;        // seconds a write waits for a locked row
constexpr int kTentativas = 60;          // runs of one transaction on update conflicts
constexpr int kComandosGuardados = 400;  // prepared statements kept per connection
constexpr int kFolgaEspera = 20;         // ms: a wait this close to the time-out reached it
// ms a read transaction is used again by the next reads (starting one costs about as
// much as reading a few rows): one per burst of reads instead of one per move.
constexpr qint64 kReusoLeitura = 500;
constexpr ISC_SHORT kCharsetNone = 0;
constexpr ISC_SHORT kCharsetOctets = 1;
constexpr ISC_SHORT kCharsetUtf8 = 4;

// --- errors ----------------------------------------------------------------------

bool temCodigo(const ISC_STATUS *status, ISC_STATUS codigo)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS tipo = status[i];
        if (tipo == isc_arg_gds && status[i + 1] == codigo)
            return true;
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// An update conflict or deadlock: the transaction is rolled back and run again.
class Conflito : public DbError
{
public:
    using DbError::DbError;
};

// The server went away (stopped, killed, shut the database down) or the link to it broke.
bool semConexao(const ISC_STATUS *status)
{
    for (const ISC_STATUS codigo : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                                    isc_lost_db_connection, isc_att_shutdown, isc_shutdown, isc_net_server_shutdown,
                                    isc_bad_db_handle})
        if (temCodigo(status, codigo))
            return true;
    return false;
}

[[noreturn]] void falhar(const ISC_STATUS *status, const QString &sql = QString())
{
    if (semConexao(status))
        throw Sql::ConexaoPerdida(false, sql);
    if (temCodigo(status, isc_lock_timeout))
        throw Sql::RegistroEmUso(sql);
    // The engine's words for a row that another attachment deleted and committed
    // while this one waited to change it: run again, the row is seen gone.
    const bool apagada = temCodigo(status, isc_random)
                         && textoStatus(status).contains(QLatin1String("cannot update erased record"));
    if (temCodigo(status, isc_update_conflict) || temCodigo(status, isc_deadlock) || apagada)
        throw Conflito(QStringLiteral("O registro foi alterado por outra estação. Tente novamente."), sql);
    throw DbError(textoStatus(status), sql);
}

void verificar(const ISC_STATUS *status, const QString &sql = QString())
{
    if (status[0] == 1 && status[1])
        falhar(status, sql);
}

// --- values ------------------------------------------------------------------------

const qint64 kDiaZero = QDate(1858, 11, 17).toJulianDay();   // Firebird's day 0

ISC_DATE paraData(const QDate &d)
{
    return ISC_DATE(d.toJulianDay() - kDiaZero);
}

ISC_TIME paraHora(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

QDate deData(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kDiaZero);
}

QTime deHora(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

qint64 potencia10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int bytesPorCaractere(ISC_SHORT charset)
{
    switch (charset & 0xFF) {
    case kCharsetUtf8: return 4;
    case 3: return 3;   // UNICODE_FSS
    default: return 1;
    }
}

// XSQLDA with its own memory for the values of every variable.
struct Mensagem
{
    XSQLDA *da = nullptr;
    std::vector<std::vector<char>> dados;
    std::vector<ISC_SHORT> nulos;
    std::vector<XSQLVAR> descrito;   // the types the server described

    explicit Mensagem(int n = 1) { alocar(n); }
    ~Mensagem() { std::free(da); }
    Mensagem(const Mensagem &) = delete;
    Mensagem &operator=(const Mensagem &) = delete;

    void alocar(int n)
    {
        std::free(da);
        n = std::max(n, 1);
        da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = ISC_SHORT(n);
    }
    int quantas() const { return da->sqld; }

    // Buffers for reading: the described types, with null indicators.
    void prepararSaida()
    {
        const int n = quantas();
        dados.assign(n, {});
        nulos.assign(n, 0);
        descrito.assign(da->sqlvar, da->sqlvar + n);
        for (int i = 0; i < n; ++i) {
            XSQLVAR &v = da->sqlvar[i];
            int tamanho = v.sqllen;
            if ((v.sqltype & ~1) == SQL_VARYING)
                tamanho += 2;
            dados[i].assign(std::max(tamanho, 8) + 8, 0);
            v.sqldata = dados[i].data();
            v.sqlind = &nulos[i];
            v.sqltype |= 1;
        }
    }
    void guardarEntrada()
    {
        const int n = quantas();
        dados.assign(n, {});
        nulos.assign(n, 0);
        descrito.assign(da->sqlvar, da->sqlvar + n);
    }
};

void soltarHandle(isc_stmt_handle &h)
{
    if (h) {
        ISC_STATUS_ARRAY st{};
        isc_dsql_free_statement(st, &h, DSQL_drop);
        h = 0;
    }
}

struct Comando;

} // namespace

// A cursor's statement of its own (never the cache's, which another call may run
// meanwhile) and its read-only transaction.
struct Cursor::Estado
{
    std::shared_ptr<Comando> cmd;
    isc_tr_handle tr = 0;
    isc_db_handle db = 0;
    QList<Sql::Coluna> colunas;
    QString sql;
    bool aberto = false;
    bool perdido = false;   // closed because its attachment went away, not read to the end
};

namespace {

struct Comando
{
    ~Comando() { soltarHandle(h); }
    isc_stmt_handle h = 0;
    int tipo = 0;
    Mensagem entrada, saida;
    QList<Sql::Coluna> colunas;
    quint64 uso = 0;
};

struct Conexao
{
    isc_db_handle db = 0;
    isc_tr_handle escrita = 0;      // open transacao()
    int nivelEscrita = 0;
    isc_tr_handle leitura = 0;      // open Leitura, or kept for the next one
    int nivelLeitura = 0;
    qint64 leituraDesde = 0;        // when `leitura` started (agoraMs)
    bool leituraAgendada = false;   // a timer ends the kept `leitura`
    int espera = -1;
    // Milliseconds the statements of the running transacao() waited for locks
    // before a conflict, over all its runs: the lock time-out bounds this sum.
    qint64 esperado = 0;
    quint64 relogio = 0;
    // A conflict or lock time-out met inside a transaction, even when the caller
    // caught it: the transaction is not committed half done.
    bool conflito = false;
    bool emUso = false;
    // The server stopped answering: the attachment is opened again before the next use.
    bool perdida = false;
    QHash<QString, std::shared_ptr<Comando>> comandos;
    std::vector<std::weak_ptr<Cursor::Estado>> cursores;   // open on this attachment
};

QMutex &mutexRegistro()
{
    static QMutex m;
    return m;
}

// Never destroyed: statements are not freed while the client library unloads.
QHash<QString, std::shared_ptr<Conexao>> &registro()
{
    static auto *r = new QHash<QString, std::shared_ptr<Conexao>>;
    return *r;
}

QHash<QString, int> &esperas()
{
    static auto *e = new QHash<QString, int>;
    return *e;
}

void soltarComando(Comando &c)
{
    soltarHandle(c.h);
}

void esquecerComandos(Conexao &c, bool soltar)
{
    if (soltar)
        for (auto &cmd : c.comandos)
            soltarComando(*cmd);
    else
        for (auto &cmd : c.comandos)
            cmd->h = 0;   // went with the old attachment
    c.comandos.clear();
}

void fecharCursor(Cursor::Estado &e, bool soltar);

void esquecerCursores(Conexao &c, bool soltar)
{
    for (const auto &w : c.cursores)
        if (const auto e = w.lock())
            fecharCursor(*e, soltar);
    c.cursores.clear();
}

isc_db_handle handleDe(const QSqlDatabase &db)
{
    const QSqlDriver *d = db.driver();
    if (!d || !db.isOpen())
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."));
    const QVariant v = d->handle();
    // Qt hands out the driver's isc_db_handle (a plain integer handle).
    if (!v.isValid() || !v.constData() || v.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."));
    return *static_cast<const isc_db_handle *>(v.constData());
}

void reconectar(const QSqlDatabase &db, Conexao &c);

Conexao &conexaoDe(const QSqlDatabase &db)
{
    std::shared_ptr<Conexao> c;
    {
        QMutexLocker l(&mutexRegistro());
        std::shared_ptr<Conexao> &r = registro()[db.connectionName()];
        if (!r)
            r = std::make_shared<Conexao>();
        c = r;
    }
    // Never in the middle of a transaction: that one is lost whole.
    if (c->perdida && c->nivelEscrita == 0)
        reconectar(db, *c);
    const isc_db_handle h = handleDe(db);
    QMutexLocker l(&mutexRegistro());
    if (c->db != h) {
        // Qt opened the connection again: the statements went with the old attachment.
        esquecerComandos(*c, false);
        esquecerCursores(*c, false);
        c->escrita = c->leitura = 0;
        c->nivelEscrita = c->nivelLeitura = 0;
        c->db = h;
    }
    if (c->espera < 0)
        c->espera = esperas().value(db.connectionName(), kEsperaPadrao);
    return *c;
}

// --- transactions --------------------------------------------------------------------

// A write transaction waits at most `segundos` for a locked row (0: not at all).
isc_tr_handle iniciar(Conexao &c, bool escrita, int segundos = 0)
{
    std::vector<char> tpb{char(isc_tpb_version3)};
    if (escrita) {
        tpb.insert(tpb.end(), {char(isc_tpb_write), char(isc_tpb_read_committed), char(isc_tpb_rec_version)});
        if (segundos > 0) {
            const qint32 s = segundos;
            tpb.insert(tpb.end(), {char(isc_tpb_wait), char(isc_tpb_lock_timeout), char(4), char(s & 0xFF),
                                   char((s >> 8) & 0xFF), char((s >> 16) & 0xFF), char((s >> 24) & 0xFF)});
        } else {
            tpb.push_back(char(isc_tpb_nowait));
        }
    } else {
        tpb.insert(tpb.end(), {char(isc_tpb_read), char(isc_tpb_read_committed), char(isc_tpb_rec_version),
                               char(isc_tpb_nowait)});
    }
    ISC_STATUS_ARRAY st{};
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &c.db, short(tpb.size()), tpb.data());
    verificar(st);
    return tr;
}

void confirmar(isc_tr_handle &tr)
{
    ISC_STATUS_ARRAY st{};
    isc_commit_transaction(st, &tr);
    if (st[0] == 1 && st[1]) {
        ISC_STATUS_ARRAY st2{};
        isc_rollback_transaction(st2, &tr);
        tr = 0;
        if (semConexao(st))
            throw Sql::ConexaoPerdida(true);
        falhar(st);
    }
    tr = 0;
}

void desfazer(isc_tr_handle &tr)
{
    if (!tr)
        return;
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, &tr);
    tr = 0;
}

qint64 agoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ends a transaction that only read: ending it either way loses nothing.
void encerrarSoLeitura(isc_tr_handle &tr)
{
    if (!tr)
        return;
    ISC_STATUS_ARRAY st{};
    isc_commit_transaction(st, &tr);
    if (st[0] == 1 && st[1])
        desfazer(tr);
    tr = 0;
}

// Milliseconds the kept read transaction may still serve (none left: 0 or less).
qint64 restaDaLeitura(const Conexao &c)
{
    return kReusoLeitura - (agoraMs() - c.leituraDesde);
}

// Opens the connection again with the settings Qt keeps for it. The old attachment's
// transactions and statements are let go (the calls fail at once, freeing this side);
// statements are prepared again on their next use.
void reconectar(const QSqlDatabase &db, Conexao &c)
{
    desfazer(c.escrita);
    desfazer(c.leitura);
    esquecerComandos(c, true);
    QSqlDatabase d = db;
    d.close();
    if (!d.open())
        throw Sql::ConexaoPerdida();
    c.perdida = false;
}

void marcarPerdida(const QSqlDatabase &db)
{
    QMutexLocker l(&mutexRegistro());
    if (const auto c = registro().value(db.connectionName()))
        c->perdida = true;
}

// --- statements ------------------------------------------------------------------------

int infoInteiro(isc_stmt_handle &h, char item)
{
    ISC_STATUS_ARRAY st{};
    char pedido[] = {item};
    char buf[64];
    isc_dsql_sql_info(st, &h, 1, pedido, sizeof buf, buf);
    verificar(st);
    if (buf[0] != item)
        return 0;
    const short n = short(isc_vax_integer(buf + 1, 2));
    return int(isc_vax_integer(buf + 3, n));
}

int linhasAfetadas(isc_stmt_handle &h)
{
    ISC_STATUS_ARRAY st{};
    char pedido[] = {char(isc_info_sql_records)};
    char buf[128];
    isc_dsql_sql_info(st, &h, 1, pedido, sizeof buf, buf);
    verificar(st);
    if (buf[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    const char *p = buf + 3;
    const char *fim = buf + 3 + isc_vax_integer(buf + 1, 2);
    while (p < fim && *p != isc_info_end) {
        const char item = *p++;
        const short n = short(isc_vax_integer(p, 2));
        p += 2;
        const int valor = int(isc_vax_integer(p, n));
        p += n;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += valor;
    }
    return total;
}

QMetaType::Type tipoDe(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_TEXT: case SQL_VARYING:
        return (v.sqlsubtype & 0xFF) == kCharsetOctets ? QMetaType::QByteArray : QMetaType::QString;
    case SQL_SHORT: case SQL_LONG:
        return v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64:
        return v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
        return QMetaType::Double;
    case SQL_TIMESTAMP: return QMetaType::QDateTime;
    case SQL_TYPE_DATE: return QMetaType::QDate;
    case SQL_TYPE_TIME: return QMetaType::QTime;
    case SQL_BLOB: return QMetaType::QByteArray;
    case SQL_BOOLEAN: return QMetaType::Bool;
    default: return QMetaType::QString;
    }
}

// A statement prepared and described, kept by no one yet.
std::shared_ptr<Comando> prepararNovo(Conexao &c, isc_tr_handle &tr, const QString &sql)
{
    auto cmd = std::make_shared<Comando>();
    ISC_STATUS_ARRAY st{};
    isc_dsql_allocate_statement(st, &c.db, &cmd->h);
    verificar(st, sql);
    const QByteArray texto = sql.toUtf8();
    isc_dsql_prepare(st, &tr, &cmd->h, 0, texto.constData(), SQL_DIALECT_V6, cmd->saida.da);
    if (st[0] == 1 && st[1]) {
        ISC_STATUS_ARRAY st2{};
        isc_dsql_free_statement(st2, &cmd->h, DSQL_drop);
        cmd->h = 0;
        falhar(st, sql);
    }
    if (cmd->saida.da->sqld > cmd->saida.da->sqln) {
        cmd->saida.alocar(cmd->saida.da->sqld);
        isc_dsql_describe(st, &cmd->h, SQL_DIALECT_V6, cmd->saida.da);
        verificar(st, sql);
    }
    cmd->saida.prepararSaida();
    isc_dsql_describe_bind(st, &cmd->h, SQL_DIALECT_V6, cmd->entrada.da);
    verificar(st, sql);
    if (cmd->entrada.da->sqld > cmd->entrada.da->sqln) {
        cmd->entrada.alocar(cmd->entrada.da->sqld);
        isc_dsql_describe_bind(st, &cmd->h, SQL_DIALECT_V6, cmd->entrada.da);
        verificar(st, sql);
    }
    cmd->entrada.guardarEntrada();
    cmd->tipo = infoInteiro(cmd->h, isc_info_sql_stmt_type);
    for (int i = 0; i < cmd->saida.quantas(); ++i) {
        const XSQLVAR &v = cmd->saida.descrito[i];
        Sql::Coluna col;
        col.nome = QString::fromUtf8(v.aliasname, v.aliasname_length);
        if (col.nome.isEmpty())
            col.nome = QString::fromUtf8(v.sqlname, v.sqlname_length);
        col.tipo = tipoDe(v);
        if ((v.sqltype & ~1) == SQL_TEXT || (v.sqltype & ~1) == SQL_VARYING)
            col.tamanho = v.sqllen / bytesPorCaractere(v.sqlsubtype);
        col.textoLongo = (v.sqltype & ~1) == SQL_BLOB && v.sqlsubtype == 1;
        cmd->colunas << col;
    }
    return cmd;
}

std::shared_ptr<Comando> preparar(Conexao &c, isc_tr_handle &tr, const QString &sql)
{
    auto it = c.comandos.find(sql);
    if (it != c.comandos.end()) {
        (*it)->uso = ++c.relogio;
        return *it;
    }
    auto cmd = prepararNovo(c, tr, sql);
    cmd->uso = ++c.relogio;
    // Definitions change what statements mean: they are never kept.
    if (cmd->tipo == isc_info_sql_stmt_ddl)
        return cmd;
    if (c.comandos.size() >= kComandosGuardados) {
        auto velho = c.comandos.begin();
        for (auto j = c.comandos.begin(); j != c.comandos.end(); ++j)
            if ((*j)->uso < (*velho)->uso)
                velho = j;
        soltarComando(**velho);
        c.comandos.erase(velho);
    }
    c.comandos.insert(sql, cmd);
    return cmd;
}

QByteArray lerBlob(Conexao &c, isc_tr_handle &tr, ISC_QUAD id)
{
    ISC_STATUS_ARRAY st{};
    isc_blob_handle b = 0;
    isc_open_blob2(st, &c.db, &tr, &b, &id, 0, nullptr);
    verificar(st);
    QByteArray out;
    char buf[32768];
    for (;;) {
        unsigned short lidos = 0;
        const ISC_STATUS r = isc_get_segment(st, &b, &lidos, sizeof buf, buf);
        if (r == 0 || r == isc_segment) {
            out.append(buf, lidos);
            continue;
        }
        if (r == isc_segstr_eof)
            break;
        ISC_STATUS_ARRAY st2{};
        isc_close_blob(st2, &b);
        falhar(st);
    }
    isc_close_blob(st, &b);
    return out;
}

ISC_QUAD gravarBlob(Conexao &c, isc_tr_handle &tr, const QByteArray &bytes)
{
    ISC_STATUS_ARRAY st{};
    isc_blob_handle b = 0;
    ISC_QUAD id{};
    isc_create_blob2(st, &c.db, &tr, &b, &id, 0, nullptr);
    verificar(st);
    constexpr int kSegmento = 32000;
    for (qsizetype p = 0; p < bytes.size(); p += kSegmento) {
        const int n = int(std::min<qsizetype>(kSegmento, bytes.size() - p));
        isc_put_segment(st, &b, static_cast<unsigned short>(n), bytes.constData() + p);
        if (st[0] == 1 && st[1]) {
            ISC_STATUS_ARRAY st2{};
            isc_cancel_blob(st2, &b);
            falhar(st);
        }
    }
    isc_close_blob(st, &b);
    verificar(st);
    return id;
}

bool ehTexto(ISC_SHORT tipo)
{
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

template <class T>
void escrever(std::vector<char> &dados, XSQLVAR &v, ISC_SHORT tipo, const T &valor)
{
    dados.assign(sizeof(T), 0);
    std::memcpy(dados.data(), &valor, sizeof(T));
    v.sqltype = ISC_SHORT(tipo | 1);
    v.sqlscale = 0;
    v.sqllen = ISC_SHORT(sizeof(T));
    v.sqldata = dados.data();
}

void escreverTexto(std::vector<char> &dados, XSQLVAR &v, const QByteArray &bytes, ISC_SHORT charset,
                   const QString &sql)
{
    if (bytes.size() > 32765)
        throw DbError(QStringLiteral("Texto longo demais para o banco de dados."), sql);
    dados.assign(size_t(bytes.size()) + 2, 0);
    const ISC_USHORT n = ISC_USHORT(bytes.size());
    std::memcpy(dados.data(), &n, 2);
    std::memcpy(dados.data() + 2, bytes.constData(), size_t(bytes.size()));
    v.sqltype = SQL_VARYING | 1;
    v.sqlscale = 0;
    v.sqlsubtype = charset;
    v.sqllen = ISC_SHORT(bytes.size());
    v.sqldata = dados.data();
}

// A text longer than the text parameter it is compared with: no row can match it.
bool textoMaiorQueParametro(const XSQLVAR &d, const QVariant &p)
{
    const ISC_SHORT tipo = ISC_SHORT(d.sqltype & ~1);
    if (!ehTexto(tipo) || d.sqllen <= 0 || p.isNull())
        return false;
    if (p.typeId() != QMetaType::QString && p.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray bytes = p.typeId() == QMetaType::QString ? p.toString().toUtf8() : p.toByteArray();
    if (bytes.size() > d.sqllen)
        return true;
    const int caracteres = d.sqllen / bytesPorCaractere(d.sqlsubtype);
    return p.typeId() == QMetaType::QString && p.toString().size() > caracteres;
}

// Values are sent in the type they have; the server converts them to the parameter's.
void vincular(Conexao &c, isc_tr_handle &tr, Comando &cmd, const QVariantList &params, const QString &sql)
{
    Mensagem &m = cmd.entrada;
    const int n = m.quantas();
    if (params.size() < n)
        throw DbError(QStringLiteral("Faltam valores para os parâmetros da instrução."), sql);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = m.da->sqlvar[i];
        const XSQLVAR &d = m.descrito[i];
        std::vector<char> &dados = m.dados[i];
        v.sqlind = &m.nulos[i];
        v.sqlsubtype = d.sqlsubtype;
        const QVariant &p = params[i];
        const ISC_SHORT alvo = ISC_SHORT(d.sqltype & ~1);
        if (p.isNull() || !p.isValid()) {
            m.nulos[i] = -1;
            v.sqltype = ISC_SHORT(d.sqltype | 1);
            v.sqlscale = d.sqlscale;
            v.sqllen = d.sqllen;
            dados.assign(size_t(std::max<int>(d.sqllen, 8)) + 2, 0);
            v.sqldata = dados.data();
            continue;
        }
        m.nulos[i] = 0;
        if (alvo == SQL_BLOB) {
            const QByteArray bytes = p.typeId() == QMetaType::QByteArray ? p.toByteArray() : p.toString().toUtf8();
            escrever(dados, v, SQL_BLOB, gravarBlob(c, tr, bytes));
            v.sqlsubtype = d.sqlsubtype;
            continue;
        }
        switch (p.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::LongLong: case QMetaType::Char: case QMetaType::SChar:
        case QMetaType::UChar:
            escrever(dados, v, SQL_INT64, ISC_INT64(p.toLongLong()));
            break;
        case QMetaType::ULong: case QMetaType::ULongLong:
            escrever(dados, v, SQL_INT64, ISC_INT64(p.toULongLong()));
            break;
        case QMetaType::Double: case QMetaType::Float:
            if (alvo == SQL_SHORT || alvo == SQL_LONG || alvo == SQL_INT64) {
                // Exact decimals for NUMERIC columns: no binary fraction reaches them.
                const int escala = -d.sqlscale;
                const double x = p.toDouble() * double(potencia10(escala));
                escrever(dados, v, SQL_INT64, ISC_INT64(std::llround(x)));
                v.sqlscale = d.sqlscale;
            } else {
                escrever(dados, v, SQL_DOUBLE, p.toDouble());
            }
            break;
        case QMetaType::Bool:
            if (alvo == SQL_BOOLEAN) {
                escrever(dados, v, SQL_BOOLEAN, FB_BOOLEAN(p.toBool() ? FB_TRUE : FB_FALSE));
            } else {
                escreverTexto(dados, v, p.toString().toUtf8(), ehTexto(alvo) ? d.sqlsubtype : kCharsetNone, sql);
            }
            break;
        case QMetaType::QDate:
            escrever(dados, v, SQL_TYPE_DATE, paraData(p.toDate()));
            break;
        case QMetaType::QTime:
            escrever(dados, v, SQL_TYPE_TIME, paraHora(p.toTime()));
            break;
        case QMetaType::QDateTime: {
            const QDateTime dt = p.toDateTime();
            ISC_TIMESTAMP ts{paraData(dt.date()), paraHora(dt.time())};
            escrever(dados, v, SQL_TIMESTAMP, ts);
            break;
        }
        case QMetaType::QByteArray:
            escreverTexto(dados, v, p.toByteArray(), ehTexto(alvo) ? d.sqlsubtype : kCharsetOctets, sql);
            break;
        default:
            escreverTexto(dados, v, p.toString().toUtf8(), ehTexto(alvo) ? d.sqlsubtype : kCharsetNone, sql);
            break;
        }
    }
}

// A null is a null of the column's type, or a plain null for rows handed to a receptor.
QVariant valorDe(Conexao &c, isc_tr_handle &tr, const XSQLVAR &v, const XSQLVAR &d, bool nuloSimples = false)
{
    if (*v.sqlind == -1)
        return nuloSimples ? QVariant() : QVariant(QMetaType(tipoDe(d)));
    const QMetaType::Type tipo = tipoDe(d);
    const char *p = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT: {
        const int caracteres = d.sqllen / bytesPorCaractere(d.sqlsubtype);
        if (tipo == QMetaType::QByteArray)
            return QByteArray(p, d.sqllen);
        QString s = QString::fromUtf8(p, d.sqllen);
        if (s.size() > caracteres)
            s.truncate(caracteres);
        return s;
    }
    case SQL_VARYING: {
        ISC_USHORT n = 0;
        std::memcpy(&n, p, 2);
        if (tipo == QMetaType::QByteArray)
            return QByteArray(p + 2, n);
        return QString::fromUtf8(p + 2, n);
    }
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: {
        qint64 x = 0;
        if ((v.sqltype & ~1) == SQL_SHORT) {
            ISC_SHORT s;
            std::memcpy(&s, p, sizeof s);
            x = s;
        } else if ((v.sqltype & ~1) == SQL_LONG) {
            ISC_LONG l;
            std::memcpy(&l, p, sizeof l);
            x = l;
        } else {
            ISC_INT64 l;
            std::memcpy(&l, p, sizeof l);
            x = l;
        }
        if (d.sqlscale < 0)
            return double(x) / double(potencia10(-d.sqlscale));
        if (tipo == QMetaType::Int)
            return int(x);
        return qlonglong(x);
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, p, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE: case SQL_D_FLOAT: {
        double f;
        std::memcpy(&f, p, sizeof f);
        return f;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return QDateTime(deData(ts.timestamp_date), deHora(ts.timestamp_time));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE dt;
        std::memcpy(&dt, p, sizeof dt);
        return deData(dt);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        return deHora(t);
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        return lerBlob(c, tr, id);
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const FB_BOOLEAN *>(p) != FB_FALSE;
    default:
        return QVariant();
    }
}

bool ehLeitura(int tipo)
{
    return tipo == isc_info_sql_stmt_select;
}

// Runs a prepared statement in the given transaction and reads all it answers.
Sql::Resultado rodar(Conexao &c, isc_tr_handle &tr, Comando &cmd, const QVariantList &params, const QString &sql,
                     const Sql::Receptor &receptor)
{
    Sql::Resultado r;
    r.colunas = cmd.colunas;
    const bool consulta = cmd.tipo == isc_info_sql_stmt_select || cmd.tipo == isc_info_sql_stmt_select_for_upd;
    if (consulta) {
        // A search for a text longer than its column finds nothing (the server
        // would refuse the value with a truncation error).
        for (int i = 0; i < cmd.entrada.quantas(); ++i)
            if (textoMaiorQueParametro(cmd.entrada.descrito[i], params.value(i)))
                return r;
    }
    vincular(c, tr, cmd, params, sql);
    ISC_STATUS_ARRAY st{};
    // The engine reports a wait that ran out of time as an update conflict (and may
    // end it up to a second early): what tells them apart is the time waited, summed
    // over the runs of the transaction.
    QElapsedTimer relogio;
    relogio.start();
    const auto verificar = [&](const ISC_STATUS *status, const QString &texto) {
        try {
            ::Fb::verificar(status, texto);
        } catch (const Conflito &) {
            if (c.nivelEscrita > 0 && c.espera > 0) {
                c.esperado += relogio.elapsed();
                if (c.esperado >= qint64(c.espera) * 1000 - kFolgaEspera)
                    throw Sql::RegistroEmUso(texto);
            }
            throw;
        }
    };
    XSQLDA *entrada = cmd.entrada.quantas() > 0 ? cmd.entrada.da : nullptr;
    Mensagem &saida = cmd.saida;
    const int n = saida.quantas();
    if (consulta) {
        isc_dsql_execute(st, &tr, &cmd.h, SQL_DIALECT_V6, entrada);
        verificar(st, sql);
        for (;;) {
            const ISC_STATUS f = isc_dsql_fetch(st, &cmd.h, SQL_DIALECT_V6, saida.da);
            if (f == 100)
                break;
            if (f != 0) {
                ISC_STATUS_ARRAY st2{};
                isc_dsql_free_statement(st2, &cmd.h, DSQL_close);
                verificar(st, sql);
                falhar(st, sql);
            }
            QVariantList linha(n);
            QVariant *valores = linha.data();
            const bool nuloSimples = bool(receptor);
            for (int i = 0; i < n; ++i)
                valores[i] = valorDe(c, tr, saida.da->sqlvar[i], saida.descrito[i], nuloSimples);
            if (receptor)
                receptor(linha);
            else
                r.linhas << std::move(linha);
        }
        isc_dsql_free_statement(st, &cmd.h, DSQL_close);
        verificar(st, sql);
        return r;
    }
    isc_dsql_execute2(st, &tr, &cmd.h, SQL_DIALECT_V6, entrada, n > 0 ? saida.da : nullptr);
    verificar(st, sql);
    if (n > 0) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << valorDe(c, tr, saida.da->sqlvar[i], saida.descrito[i]);
        r.linhas << linha;
    }
    if (cmd.tipo != isc_info_sql_stmt_ddl)
        r.afetadas = linhasAfetadas(cmd.h);
    return r;
}

void dormirAntesDeTentar(int tentativa)
{
    // Spread the retries so two workstations do not meet again at once.
    const int teto = std::min(2 + tentativa * 4, 60);
    QThread::msleep(QRandomGenerator::global()->bounded(1, teto + 1));
}

void transacaoNaConexao(const QSqlDatabase &db, const std::function<void()> &work)
{
    Conexao &c = conexaoDe(db);
    if (c.nivelEscrita > 0) {
        ++c.nivelEscrita;
        const auto sair = [&c] { --c.nivelEscrita; };
        try {
            work();
        } catch (...) {
            sair();
            throw;
        }
        sair();
        return;
    }
    c.esperado = 0;
    const qint64 limite = qint64(c.espera) * 1000;
    for (int tentativa = 0;; ++tentativa) {
        // The wait left after the earlier runs. The server counts whole seconds and
        // may stop up to one early, so it is asked for whole seconds that fit; the
        // last fraction is slept and then the row is tried once without waiting.
        int segundos = 0;
        if (c.espera > 0) {
            const qint64 resta = limite - c.esperado;
            if (resta >= 1000) {
                segundos = int(resta / 1000);
            } else if (resta > 0) {
                QThread::msleep(static_cast<unsigned long>(resta));
                c.esperado += resta;
            }
        }
        c.escrita = iniciar(c, true, segundos);
        c.nivelEscrita = 1;
        c.conflito = c.emUso = false;
        try {
            work();
            c.nivelEscrita = 0;
            if (c.emUso)
                throw Sql::RegistroEmUso();
            if (c.conflito)
                throw Conflito(QString());
            confirmar(c.escrita);
            return;
        } catch (const Conflito &) {
            c.nivelEscrita = 0;
            desfazer(c.escrita);
            if (tentativa + 1 >= kTentativas)
                throw DbError(QStringLiteral("O registro foi alterado por outra estação. Tente novamente."));
            dormirAntesDeTentar(tentativa);
        } catch (...) {
            c.nivelEscrita = 0;
            desfazer(c.escrita);
            throw;
        }
    }
}

Sql::Resultado executarNaConexao(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                                 const Sql::Receptor &receptor)
{
    Conexao &c = conexaoDe(db);
    if (c.nivelEscrita > 0) {
        try {
            const auto cmd = preparar(c, c.escrita, sql);
            if (cmd->tipo == isc_info_sql_stmt_ddl) {
                esquecerComandos(c, true);
                // A transaction that read a table keeps it in use: a kept one ends first.
                if (c.nivelLeitura == 0)
                    encerrarSoLeitura(c.leitura);
            }
            return rodar(c, c.escrita, *cmd, params, sql, receptor);
        } catch (const Conflito &) {
            c.conflito = true;
            throw;
        } catch (const Sql::RegistroEmUso &) {
            c.emUso = true;
            throw;
        }
    }
    // A statement that reads only runs in a read transaction: the user action's
    // when one is open, else one of its own.
    const auto conhecido = c.comandos.constFind(sql);
    if (conhecido == c.comandos.constEnd() || ehLeitura((*conhecido)->tipo)) {
        isc_tr_handle propria = 0;
        isc_tr_handle &tr = c.nivelLeitura > 0 ? c.leitura : propria;
        if (!tr) {
            tr = iniciar(c, false);
            if (c.nivelLeitura > 0)
                c.leituraDesde = agoraMs();
        }
        try {
            const auto cmd = preparar(c, tr, sql);
            if (ehLeitura(cmd->tipo)) {
                Sql::Resultado r = rodar(c, tr, *cmd, params, sql, receptor);
                if (propria)
                    confirmar(propria);
                return r;
            }
        } catch (...) {
            desfazer(propria);
            throw;
        }
        if (propria)
            confirmar(propria);
    }
    // Anything else writes: its own short write transaction, run again on conflict.
    Sql::Resultado r;
    transacao(db, [&] { r = executar(db, sql, params, receptor); });
    return r;
}

} // namespace

bool ehFirebird(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QIBASE");
}

// A use that finds the connection lost (the server restarted since the last one)
// opens it again and runs once more, when nothing of it can have been written: the
// server undoes a transaction it lost, unless the loss came while committing.
void transacao(const QSqlDatabase &db, const std::function<void()> &work)
{
    const bool externa = !emTransacao(db);
    try {
        transacaoNaConexao(db, work);
        return;
    } catch (const Sql::ConexaoPerdida &e) {
        marcarPerdida(db);
        if (!externa || e.aoConfirmar())
            throw;
    }
    try {
        transacaoNaConexao(db, work);
    } catch (const Sql::ConexaoPerdida &) {
        marcarPerdida(db);
        throw;
    }
}

bool emTransacao(const QSqlDatabase &db)
{
    QMutexLocker l(&mutexRegistro());
    const auto c = registro().value(db.connectionName());
    return c && c->nivelEscrita > 0;
}

Sql::Resultado executar(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                        const Sql::Receptor &receptor)
{
    // Run once more after a loss only while no row went to the receiver yet.
    bool entregue = false;
    const Sql::Receptor contado = receptor ? Sql::Receptor([&](QVariantList &linha) {
        entregue = true;
        receptor(linha);
    })
                                           : Sql::Receptor();
    const bool externa = !emTransacao(db);
    try {
        return executarNaConexao(db, sql, params, contado);
    } catch (const Sql::ConexaoPerdida &e) {
        marcarPerdida(db);
        if (!externa || e.aoConfirmar() || entregue)
            throw;
    }
    try {
        return executarNaConexao(db, sql, params, receptor);
    } catch (const Sql::ConexaoPerdida &) {
        marcarPerdida(db);
        throw;
    }
}

namespace {

// One timer at a time per connection; when it fires the kept transaction is ended,
// or waited for again if a newer one (or a Leitura in progress) holds it.
void agendarFimLeitura(const std::shared_ptr<Conexao> &c, qint64 ms)
{
    if (c->leituraAgendada)
        return;
    c->leituraAgendada = true;
    const std::weak_ptr<Conexao> fraca = c;
    QTimer::singleShot(int(std::max<qint64>(ms, 1)), [fraca] {
        QMutexLocker l(&mutexRegistro());
        const auto c = fraca.lock();
        if (!c)
            return;
        c->leituraAgendada = false;
        if (c->nivelLeitura > 0 || !c->leitura)
            return;
        const qint64 resta = restaDaLeitura(*c);
        if (resta <= 0)
            encerrarSoLeitura(c->leitura);
        else
            agendarFimLeitura(c, resta);
    });
}

} // namespace

void inicioLeitura(const QSqlDatabase &db)
{
    Conexao &c = conexaoDe(db);
    // A kept transaction past its time is ended: reads see what others committed
    // either way (read committed), but no transaction stays open for long.
    if (c.nivelLeitura == 0 && restaDaLeitura(c) <= 0)
        encerrarSoLeitura(c.leitura);
    ++c.nivelLeitura;
}

void fimLeitura(const QSqlDatabase &db)
{
    QMutexLocker l(&mutexRegistro());
    const auto c = registro().value(db.connectionName());
    if (!c || c->nivelLeitura <= 0)
        return;
    if (--c->nivelLeitura > 0 || !c->leitura)
        return;
    // Kept for the reads that follow, when this thread runs an event loop to end it
    // once its time is up; else ended now.
    const qint64 resta = restaDaLeitura(*c);
    if (resta <= 0 || !QCoreApplication::instance() || !QAbstractEventDispatcher::instance()) {
        encerrarSoLeitura(c->leitura);
        return;
    }
    agendarFimLeitura(c, resta);
}

void definirEspera(const QString &connectionName, int segundos)
{
    QMutexLocker l(&mutexRegistro());
    esperas().insert(connectionName, std::max(segundos, 0));
    if (const auto c = registro().value(connectionName))
        c->espera = std::max(segundos, 0);
}

int espera(const QString &connectionName)
{
    QMutexLocker l(&mutexRegistro());
    if (const auto c = registro().value(connectionName); c && c->espera >= 0)
        return c->espera;
    return esperas().value(connectionName, kEsperaPadrao);
}

void liberar(const QString &connectionName)
{
    std::shared_ptr<Conexao> c;
    {
        QMutexLocker l(&mutexRegistro());
        c = registro().take(connectionName);
    }
    if (!c)
        return;
    esquecerCursores(*c, true);
    desfazer(c->escrita);
    desfazer(c->leitura);
    esquecerComandos(*c, true);
}

QString plano(const QSqlDatabase &db, const QString &sql)
{
    Conexao &c = conexaoDe(db);
    isc_tr_handle tr = iniciar(c, false);
    isc_stmt_handle h = 0;
    ISC_STATUS_ARRAY st{};
    QString plan;
    const QByteArray texto = sql.toUtf8();
    isc_dsql_allocate_statement(st, &c.db, &h);
    if (!(st[0] == 1 && st[1]))
        isc_dsql_prepare(st, &tr, &h, 0, texto.constData(), SQL_DIALECT_V6, nullptr);
    if (!(st[0] == 1 && st[1])) {
        const char pedido[] = {isc_info_sql_get_plan};
        std::vector<char> buf(32768);
        isc_dsql_sql_info(st, &h, sizeof pedido, pedido, short(buf.size() - 1), buf.data());
        if (!(st[0] == 1 && st[1]) && buf[0] == isc_info_sql_get_plan)
            plan = QString::fromUtf8(buf.data() + 3, int(isc_vax_integer(buf.data() + 1, 2))).trimmed();
    }
    const bool falhou = st[0] == 1 && st[1];
    const QString erro = falhou ? textoStatus(st) : QString();
    soltarHandle(h);
    confirmar(tr);
    if (falhou)
        throw DbError(erro, sql);
    return plan;
}

namespace {

void fecharCursor(Cursor::Estado &e, bool soltar)
{
    if (!e.aberto)
        return;
    e.aberto = false;
    if (!soltar) {
        // Went with the old attachment.
        if (e.cmd)
            e.cmd->h = 0;
        e.tr = 0;
        e.perdido = true;
        return;
    }
    if (e.cmd)
        soltarHandle(e.cmd->h);
    encerrarSoLeitura(e.tr);
}

} // namespace

Cursor::Cursor(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
    : m_conexao(db.connectionName()), m_estado(std::make_shared<Estado>())
{
    // Opening reads nothing yet: a connection found lost is opened again and the cursor with it.
    try {
        abrir(db, sql, params);
        return;
    } catch (const Sql::ConexaoPerdida &) {
        marcarPerdida(db);
    }
    try {
        abrir(db, sql, params);
    } catch (const Sql::ConexaoPerdida &) {
        marcarPerdida(db);
        throw;
    }
}

void Cursor::abrir(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    *m_estado = Estado();
    Conexao &c = conexaoDe(db);
    Estado &e = *m_estado;
    e.db = c.db;
    e.sql = sql;
    e.tr = iniciar(c, false);
    e.aberto = true;
    try {
        e.cmd = prepararNovo(c, e.tr, sql);
        e.colunas = e.cmd->colunas;
        if (!ehLeitura(e.cmd->tipo))
            throw DbError(QStringLiteral("Só consultas são lidas aos poucos."), sql);
        for (int i = 0; i < e.cmd->entrada.quantas(); ++i)
            if (textoMaiorQueParametro(e.cmd->entrada.descrito[i], params.value(i))) {
                fecharCursor(e, true);   // no row can match
                return;
            }
        vincular(c, e.tr, *e.cmd, params, sql);
        ISC_STATUS_ARRAY st{};
        isc_dsql_execute(st, &e.tr, &e.cmd->h, SQL_DIALECT_V6, e.cmd->entrada.quantas() > 0 ? e.cmd->entrada.da : nullptr);
        verificar(st, sql);
    } catch (...) {
        fecharCursor(e, true);
        throw;
    }
    std::erase_if(c.cursores, [](const std::weak_ptr<Estado> &w) { return w.expired(); });
    c.cursores.push_back(m_estado);
}

Cursor::~Cursor()
{
    fechar();
}

const QList<Sql::Coluna> &Cursor::colunas() const
{
    return m_estado->colunas;
}

bool Cursor::aberto() const
{
    return m_estado->aberto;
}

void Cursor::fechar()
{
    if (!m_estado->aberto)
        return;
    // The connection may be gone; then so are the handles.
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    if (db.isOpen() && m_estado->db == handleDe(db))
        fecharCursor(*m_estado, true);
    else
        fecharCursor(*m_estado, false);
    m_estado->perdido = false;
}

bool Cursor::ler(int n, const Sql::Receptor &receptor)
{
    Estado &e = *m_estado;
    if (!e.aberto) {
        // Rows may be left that the lost attachment never gave.
        if (e.perdido)
            throw Sql::ConexaoPerdida(false, e.sql);
        return false;
    }
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    Conexao &c = conexaoDe(db);
    if (c.db != e.db) {
        // The connection was opened again: the cursor went with the old attachment.
        fecharCursor(e, false);
        throw Sql::ConexaoPerdida(false, e.sql);
    }
    Mensagem &saida = e.cmd->saida;
    const int colunas = saida.quantas();
    for (int lidas = 0; lidas < n; ++lidas) {
        ISC_STATUS_ARRAY st{};
        const ISC_STATUS f = isc_dsql_fetch(st, &e.cmd->h, SQL_DIALECT_V6, saida.da);
        if (f == 100) {
            fecharCursor(e, true);
            return false;
        }
        if (f != 0) {
            if (semConexao(st)) {
                fecharCursor(e, false);
                marcarPerdida(db);
                throw Sql::ConexaoPerdida(false, e.sql);
            }
            const QString texto = textoStatus(st);
            fecharCursor(e, true);
            throw DbError(texto, e.sql);
        }
        QVariantList linha(colunas);
        QVariant *valores = linha.data();
        for (int i = 0; i < colunas; ++i)
            valores[i] = valorDe(c, e.tr, saida.da->sqlvar[i], saida.descrito[i], true);
        receptor(linha);
    }
    return true;
}

int comandosPreparados(const QSqlDatabase &db)
{
    QMutexLocker l(&mutexRegistro());
    const auto c = registro().value(db.connectionName());
    return c ? int(c->comandos.size()) : 0;
}

} // namespace Fb
