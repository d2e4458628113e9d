/*
 * Owns the SQLite connection to the auxiliary lookup-table file and the named data sets and
 * sources built on it. The constructor only builds the sets. DataModuleCreate connects, finding
 * the file even under other capitals, refusing to create it and converting Latin-1 text to UTF-8,
 * then opens two sets. DataModuleDestroy closes everything and removes the connection. Static
 * helpers check a candidate file on a separate read-only connection and copy the shipped file into
 * place when nothing is there. conexaoAlterada is emitted when the connection opens or an open one
 * closes.
 */
#include "core/data/dmaux.h"
#include "ground/acessoarquivo.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/paths.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

// The destructor clears this global only while it still points at the destroyed instance.
TdmAux *dmAux = nullptr;

namespace {

QString connectionName()
{
    // Every set and zcSQLite use this one name, so they share one QSqlDatabase connection.
    return QString::fromLatin1(TdmAux::ConnectionName);
}

// Names come from the file's own catalog, never from a user.
QString identifier(const QString &name)
{
    QString n = name;
    // Doubles inner quotes and wraps the name, so a"b becomes "a""b" and is used as an SQL
    // identifier.
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

TdmAux::TdmAux(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmAux"));
    tbCatCaixa = query("tbCatCaixa", {"SELECT * FROM catcaixa", "ORDER BY Categoria"});
    tbFormaPagto = query("tbFormaPagto", {"SELECT * FROM formapagto"});
    tbDivulga = query("tbDivulga", {"SELECT * FROM divulga", "ORDER BY FormaDivulgacao"});
    tbServicos = query("tbServicos", {"SELECT * FROM servicos"});
    tbStatusPedido = query("tbStatusPedido", {"SELECT * FROM statuspedido"});
    tbMaterial = query("tbMaterial", {"SELECT * FROM materiais", "ORDER BY Material"});
    tbFormato = query("tbFormato", {"SELECT * FROM formatos"});
    tbCores = query("tbCores", {"SELECT * FROM cores", "ORDER BY Cor"});
    tbUnidade = query("tbUnidade", {"SELECT * FROM unidades"});
    tbAcabamento = query("tbAcabamento", {"SELECT * FROM acabamentos", "ORDER BY Acabamento"});
    tbHorarios = query("tbHorarios", {"SELECT * FROM horario", "ORDER BY Horario"});
    // qrySQL gets an empty list, so query skips setSQL and the set has no statement yet.
    qrySQL = query("qrySQL", {});

    // Each source is paired with its set and owned by this module.
    dsCatCaixa = source("dsCatCaixa", tbCatCaixa);
    dsFormaPagto = source("dsFormaPagto", tbFormaPagto);
    dsDivulga = source("dsDivulga", tbDivulga);
    dsServicos = source("dsServicos", tbServicos);
    dsStatusPedido = source("dsStatusPedido", tbStatusPedido);
    dsMaterial = source("dsMaterial", tbMaterial);
    dsFormato = source("dsFormato", tbFormato);
    dsCores = source("dsCores", tbCores);
    dsUnidade = source("dsUnidade", tbUnidade);
    dsAcabamento = source("dsAcabamento", tbAcabamento);
    dsHorario = source("dsHorario", tbHorarios);
    dsSQL = source("dsSQL", qrySQL);
}

TdmAux::~TdmAux()
{
    // The files and the connection go before the global pointer is cleared.
    DataModuleDestroy();
    if (dmAux == this)
        dmAux = nullptr;
}

DataSet *TdmAux::query(const char *name, const QStringList &sql)
{
    // Parented to this module, so each set is deleted with it.
    auto *ds = new DataSet(QString::fromLatin1(name), this);
    ds->setConnectionName(connectionName());
    if (!sql.isEmpty())
        ds->setSQL(sql);
    // The access levels hold for the lookup lists as for every table of the shop.
    ds->beforeInsert = [](DataSet &) { TdmZUV::GuardaLeitura(); };
    ds->beforePost = [](DataSet &) { TdmZUV::GuardaLeitura(); };
    ds->beforeDelete = [](DataSet &) { TdmZUV::GuardaExclusao(); };
    m_dataSets << ds;
    return ds;
}

DataSource *TdmAux::source(const char *name, DataSet *ds)
{
    auto *src = new DataSource(QString::fromLatin1(name), ds, this);
    m_sources << src;
    return src;
}

DataSet *TdmAux::dataSet(const QString &name) const
{
    // The match is case-insensitive and the first hit wins; no match gives nullptr.
    for (DataSet *ds : m_dataSets)
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

DataSource *TdmAux::dataSource(const QString &name) const
{
    for (DataSource *s : m_sources)
        if (s->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

QSqlDatabase TdmAux::zcSQLite() const
{
    // The false argument returns the handle without opening it.
    return QSqlDatabase::database(connectionName(), false);
}

bool TdmAux::conectado() const
{
    // contains is checked first, so zcSQLite is never asked for a connection that was never added.
    return QSqlDatabase::contains(connectionName()) && zcSQLite().isOpen();
}

QString TdmAux::ProblemaArquivo(const QString &path)
{
    static const char *const tabelas[] = {"catcaixa", "formapagto", "divulga", "servicos", "statuspedido", "materiais",
                                          "formatos", "cores", "unidades", "acabamentos", "horario"};
    // The counter gives each check its own connection name, apart from the main connection and
    // from earlier checks.
    static int serial = 0;
    const QString nome = QStringLiteral("zuv-verificacao-auxiliar-%1").arg(++serial);
    QString problema;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        // The read-only option and mode=ro mean the check can neither create nor modify the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
        try {
            if (!db.open())
                throw DbError(Sql::errorText(db.lastError()));
            // quick_check returns "ok" for a sound file, otherwise a description of the first
            // problem.
            const QString integridade = Sql::scalar(db, QStringLiteral("PRAGMA quick_check")).toString();
            if (integridade != QLatin1String("ok"))
                throw ZuvError(integridade);
            QStringList faltando;
            for (const char *t : tabelas)
                if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = ?"),
                                {QString::fromLatin1(t)}).toInt() == 0)
                    faltando << QString::fromLatin1(t);
            // All missing tables are named at once, for example "faltam as tabelas cores,
            // horario".
            if (!faltando.isEmpty())
                problema = QStringLiteral("faltam as tabelas %1").arg(faltando.join(QStringLiteral(", ")));
        } catch (const ZuvError &e) {
            // A ZuvError raised above becomes the returned text. An empty result means the file
            // passed.
            problema = QStringLiteral("não é um arquivo de tabelas auxiliares válido (%1)").arg(e.message());
        }
        // The handle is closed and goes out of scope before removeDatabase, so no copy of the
        // connection is alive when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return problema;
}

QString TdmAux::CaminhoArquivo()
{
    const QString folder = PastaPrograma();
    const QString wanted = QString::fromLatin1(NomeArquivo);
    // The exact name is tried first. The folder is scanned only when it is missing, and the exact
    // name is still returned if no case-insensitive match exists.
    if (!QFileInfo::exists(folder + wanted)) {
        // Restored from a system that does not tell capitals apart.
        const QStringList found = QDir(folder).entryList(QDir::Files);
        for (const QString &name : found)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return folder + name;
    }
    return folder + wanted;
}

QString TdmAux::ArquivoDistribuido()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(NomeArquivo);
}

bool TdmAux::InstalarArquivoDistribuido(const QString &origem)
{
    // The destination follows CaminhoArquivo, so it uses a differently-capitalised file that is
    // already there.
    const QString destino = CaminhoArquivo();
    // A link there, even one leading nowhere, is the shop's file: never replaced.
    if (!NadaNoCaminho(destino) || !QFileInfo(origem).isFile())
        return false;
    // QFile::copy refuses a file that is there by now.
    if (!QFile::copy(origem, destino))
        return false;
    // The shipped file may be read-only; the copy holds the shop's own lists.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void TdmAux::DataModuleCreate()
{
    // A failure closes every set and shows the message without rethrowing, so the module stays
    // without a connection.
    try {
        Conectar();
        AbrirBaseDados();
    } catch (const ZuvError &e) {
        for (DataSet *ds : std::as_const(m_dataSets))
            ds->close();
        Prompt::error(e.message());
    }
}

void TdmAux::DataModuleDestroy()
{
    FecharArquivos();
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
}

void TdmAux::Conectar()
{
    const QString path = CaminhoArquivo();
    // Checked first: SQLite would otherwise make a new, empty file.
    if (!QFileInfo(path).isFile()) {
        // The reason for being unreachable, when there is one, is added in parentheses on its own
        // line.
        const QString motivo = MotivoInacessivel(path);
        throw ZuvError(QStringLiteral("Arquivo das tabelas auxiliares não encontrado:\r%1%2")
                           .arg(QDir::toNativeSeparators(path),
                                motivo.isEmpty() ? QString() : QStringLiteral("\r(") + motivo + QLatin1Char(')')));
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ZuvError(QStringLiteral("O suporte a SQLite (QSQLITE) não está instalado."));
    // An existing connection of this name is reused and closed first, so the new options and name
    // take effect on the next open.
    QSqlDatabase db = QSqlDatabase::contains(connectionName())
                          ? zcSQLite()
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    if (db.isOpen())
        db.close();
    // mode=rw: a file removed in the meantime is an error, not a new database.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    const QString context = QStringLiteral("Não foi possível abrir o arquivo das tabelas auxiliares:\r%1\r")
                                .arg(QDir::toNativeSeparators(path));
    if (!db.open())
        throw DbError(context + Sql::errorText(db.lastError()));
    try {
        // The conversion runs right after opening and before any set opens; if it fails, the
        // connection is closed and the error carries the file context.
        ConverterTextoLatin1();
    } catch (const ZuvError &e) {
        db.close();
        throw DbError(context + e.message());
    }
    // The signal is sent only after a successful open and conversion.
    emit conexaoAlterada();
}

// Files written on Windows hold Latin-1 bytes in their text columns, which the
// driver would read as broken UTF-8. Each such value is read as bytes and
// written back as UTF-8, so every query on the file reads it right.
void TdmAux::ConverterTextoLatin1()
{
    const QSqlDatabase db = zcSQLite();
    struct Change { QString table, column; QVariant rowid; QString text; };
    // All changes are gathered before any update runs, so no table is rewritten while it is still
    // being scanned.
    QList<Change> changes;
    const auto tables = Sql::rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (const auto &t : tables) {
        const QString table = t[0].toString();
        const auto columns = Sql::rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        const bool hasRowid = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                                             "AND name = ? AND sql LIKE '%WITHOUT ROWID%'"),
                                          {table}).toInt() == 0;
        // The updates below address rows by rowid, so tables declared WITHOUT ROWID are left out.
        if (!hasRowid)
            continue;   // not a table of ours
        for (const auto &c : columns) {
            const QString column = c[0].toString();
            // CAST AS BLOB yields the stored bytes, and only values typed as text are read.
            const auto values = Sql::rows(db, QStringLiteral("SELECT rowid, CAST(%1 AS BLOB) FROM %2 WHERE typeof(%1) = 'text'")
                                                  .arg(identifier(column), identifier(table)));
            for (const auto &v : values) {
                const QByteArray bytes = v[1].toByteArray();
                const QString text = IniFile::decodeText(bytes);
                // Only values whose decoded text differs from the stored bytes are rewritten.
                if (text.toUtf8() != bytes)
                    changes << Change{table, column, v[0], text};
            }
        }
    }
    // With nothing to change, no transaction is started.
    if (changes.isEmpty())
        return;
    // All updates run through one Sql::transacao call.
    Sql::transacao(db, [&] {
        for (const Change &c : std::as_const(changes))
            Sql::exec(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(identifier(c.table), identifier(c.column)),
                      {c.text, c.rowid});
    });
}

void TdmAux::AbrirBaseDados()
{
    if (!conectado())
        Conectar();
    tbFormaPagto->open();
    tbCatCaixa->open();
}

void TdmAux::FecharArquivos()
{
    for (DataSet *ds : std::as_const(m_dataSets))
        if (ds->active()) {
            // Pending edits are cancelled before closing, so unsaved changes are dropped.
            if (ds->isEditing())
                ds->cancel();
            ds->close();
        }
    if (QSqlDatabase::contains(connectionName())) {
        QSqlDatabase db = zcSQLite();
        if (db.isOpen()) {
            db.close();
            // The signal fires only when a connection that was open is actually closed.
            emit conexaoAlterada();
        }
    }
}
