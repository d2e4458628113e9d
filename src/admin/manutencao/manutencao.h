#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TdmZUV;

// Database maintenance without its window: the catalog's table list, which
// tables may be opened and how, the structure export, and the "Apagar banco de
// dados" areas.

// ---- tables -------------------------------------------------------------------

// The user tables of the database (no system tables, no views), blank padding
// removed, in name order.
QStringList TabelasUsuario(const QSqlDatabase &db);

// Security tables, the shop's record, the settings row and the day's cash:
// never opened in the maintenance grid. Case and padding do not matter.
bool TabelaProtegida(const QString &tabela);
// The audit table: browsed, never changed.
bool TabelaSomenteLeitura(const QString &tabela);

// An upper-case name without quotes (letters, digits, '_' and '$'): the only
// names the data set can write back to.
bool IdentificadorRegular(const QString &nome);
// The name as a quoted SQL identifier.
QString IdentificadorSql(const QString &nome);
// "SELECT * FROM <quoted name>"; throws ZuvError when the name is not one of
// `catalogo` (exact, after trimming).
QString ConsultaTabela(const QString &tabela, const QStringList &catalogo);

// The file-name part of a database path ("host:/dir/zuv.fdb", "C:\dir\ZUV.FDB").
QString NomeArquivoBanco(const QString &caminho);

// "listab_" and the day as ddMMyyyy.
QString NomeArquivoEstrutura(const QDate &dia);
// The tree as text: the database name, then each table on its own line
// indented one level (a tab).
QString TextoEstrutura(const QString &banco, const QStringList &tabelas);

// ---- "Apagar banco de dados" -----------------------------------------------------

enum class AreaApagar { Clientes, Pedidos, Estoque, Fornecedores, Caixa, Funcionarios, Logs, TodosOsDados };

struct PassoApagar
{
    const char *tabela;
    const char *gerador;   // its key generator, restarted after the rows are gone
};

struct DefinicaoArea
{
    AreaApagar area;
    const char *item;                 // menu item object name
    QString legenda;                  // menu caption
    QList<PassoApagar> passos;        // in the order run
    QStringList fechar;               // data sets of dmZUV closed (when open) before
    QStringList abrir;                // data sets of dmZUV opened (when closed) after
    QString pergunta;                 // the confirmation
    QString tabelaAuditoria;          // audit row's table text
    bool exigePedidosVazios = false;  // refused while PEDIDOS has rows
    bool zerarCodigoCliente = false;  // CONFIG.NUMERACAOCOD := 0
    bool zerarNumeroCadastroIni = false; // zuv.ini [Config] NumeroCadastro := "0"
};

const QList<DefinicaoArea> &AreasApagar();
const DefinicaoArea &DefinicaoAreaApagar(AreaApagar area);

// The area's work, without questions: closes the listed data sets, deletes the
// rows of every table in one transaction together with the settings counter,
// restarts the generators once that committed, writes zuv.ini, reopens the data
// sets and writes the audit row. On a failure nothing is deleted, the data sets
// are reopened and the error is thrown.
void ExecutarApagarArea(TdmZUV &dm, AreaApagar area);

// The menu command: administrator check, the orders check of "Clientes", the
// refusal while other workstations are connected, the confirmation, then the
// work. Answers whether the area was emptied.
bool ApagarAreaBancoDados(TdmZUV &dm, AreaApagar area);
