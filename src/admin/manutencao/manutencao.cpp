/*
 * Pure helpers for database maintenance. They read the user tables from the Firebird catalog and
 * decide which tables the grid refuses or opens read-only. They also check and quote table names
 * and build the SELECT for a table only when the name is in the catalog. The rest derive the
 * database file name from a path and write the structure export.
 */
#include "admin/manutencao/manutencao.h"

#include "ground/sql.h"
#include "ground/zuverror.h"

#include <QRegularExpression>

QStringList TabelasUsuario(const QSqlDatabase &db)
{
    // RDB$RELATION_NAME is a blank-padded CHAR: trimmed here, or the protected
    // list and the read-only rule would never match.
    const auto linhas = Sql::rows(db,
        QStringLiteral("SELECT TRIM(rdb$relation_name) AS tabela FROM rdb$relations "
                       "WHERE ((rdb$system_flag = 0) OR (rdb$system_flag IS NULL)) "
                       "AND (rdb$view_source IS NULL) ORDER BY rdb$relation_name"));
    QStringList tabelas;
    for (const auto &l : linhas)
        tabelas << l.value(0).toString().trimmed();
    return tabelas;
}

bool TabelaProtegida(const QString &tabela)
{
    static const QStringList protegidas{
        QStringLiteral("empresa"), QStringLiteral("users"), QStringLiteral("useraccess"),
        QStringLiteral("permissions"), QStringLiteral("groups"), QStringLiteral("groupaccess"),
        QStringLiteral("groupmembers"), QStringLiteral("caixadiario"), QStringLiteral("config")};
    // The table name is trimmed and lower-cased first, so " USERS " matches "users".
    return protegidas.contains(tabela.trimmed().toLower());
}

bool TabelaSomenteLeitura(const QString &tabela)
{
    return tabela.trimmed().toLower() == QLatin1String("logs");
}

bool IdentificadorRegular(const QString &nome)
{
    // The pattern is anchored at both ends and accepts upper case only. "ITENS_2" matches, while
    // "Itens", "2X" or a name with a space do not.
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return re.match(nome).hasMatch();
}

QString IdentificadorSql(const QString &nome)
{
    QString n = nome;
    // Embedded quotes are doubled, so my"t becomes "my""t". Because the name is quoted, its case
    // is kept exactly.
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString ConsultaTabela(const QString &tabela, const QStringList &catalogo)
{
    const QString nome = tabela.trimmed();
    // The match is exact and case-sensitive. Only a name that is in the catalog reaches the SQL
    // text.
    if (nome.isEmpty() || !catalogo.contains(nome))
        throw ZuvError(QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(nome));
    return QStringLiteral("SELECT * FROM ") + IdentificadorSql(nome);
}

QString NomeArquivoBanco(const QString &caminho)
{
    QString c = caminho.trimmed();
    // Takes whichever separator comes later, so mixed paths work: "host:C:\dir/zuv.fdb" gives
    // "zuv.fdb".
    const int barra = qMax(c.lastIndexOf(QLatin1Char('/')), c.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0)
        return c.mid(barra + 1);
    // "host:zuv" (an alias) or "C:zuv.fdb"
    const int doisPontos = c.lastIndexOf(QLatin1Char(':'));
    // With neither a separator nor a colon, the whole trimmed text is the name.
    return doisPontos >= 0 ? c.mid(doisPontos + 1) : c;
}

QString NomeArquivoEstrutura(const QDate &dia)
{
    // Removing the slashes from dd/MM/yyyy leaves eight digits. An invalid date formats as empty,
    // giving just "listab_".
    return QStringLiteral("listab_") + dia.toString(QStringLiteral("dd/MM/yyyy")).remove(QLatin1Char('/'));
}

QString TextoEstrutura(const QString &banco, const QStringList &tabelas)
{
    // Every line ends in '\n', the last one included. An empty table list yields only the database
    // line.
    QString texto = banco + QLatin1Char('\n');
    for (const QString &t : tabelas)
        texto += QLatin1Char('\t') + t + QLatin1Char('\n');
    return texto;
}
