/*
 * Brings an existing Firebird database up to the program's schema. ExecutarPassos walks a fixed
 * list of steps in order and runs a statement only when jaFeito, reading the system tables, finds
 * its change absent, so a pass stopped half-way resumes where it left off. The Verificar methods
 * and ExecutarGatilhos create tables, indexes and triggers through criar, which checks first and
 * accepts that another workstation may have created the object meanwhile. ExecutarGatilhos first
 * waits until no other connection is open. Statements run through executar are recorded in
 * m_executados, and AtualizarLoginsUsuarios upper-cases login names where that clashes with no
 * other user.
 */
#include "core/data/upgrade.h"
#include "ground/firebird.h"
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "ground/prompt.h"
#include "ground/zuverror.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Firebird keeps 27 for DOUBLE PRECISION in RDB$FIELDS.RDB$FIELD_TYPE.
constexpr int kTipoDouble = 27;

QStringList passo(std::initializer_list<const char *> sqls)
{
    // Turns one step's statements into QStrings and keeps them in list order.
    QStringList out;
    for (const char *s : sqls)
        out << QString::fromUtf8(s);
    return out;
}

// Yes/no columns go into the text domain, which Firebird 3 only finds quoted.
QString comDominio(QString sql)
{
    // Example: "ALTER TABLE config ADD GERARPARCELASAUTO BOOLEAN" ends in "\"BOOLEAN\""; the word
    // boundaries leave BOOLEAN alone when it sits inside a longer word.
    static const QRegularExpression tipo(QStringLiteral("\\bBOOLEAN\\b"));
    sql.replace(tipo, QStringLiteral("\"BOOLEAN\""));
    // Trimming and dropping a trailing ';' let the anchored patterns below match; "ALTER TABLE
    // config ADD VERSAO VARCHAR(10);" loses its semicolon.
    sql = sql.trimmed();
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// Captures the table and the added column; like the other patterns, it matches only from the start
// of the statement as comDominio has normalized it.
const QRegularExpression reAdd(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\b"), QRegularExpression::CaseInsensitiveOption);
// Captures the table, the column and the whole new type; the word COLUMN is optional, as in "ALTER
// TABLE ITENSPEDIDO ALTER QUANTIDADE TYPE Double precision".
const QRegularExpression reTipo(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(?:COLUMN\\s+)?(\\w+)\\s+TYPE\\s+(.+)$"), QRegularExpression::CaseInsensitiveOption);
const QRegularExpression reVarchar(QStringLiteral("^VARCHAR\\s*\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption);
// The optional sort word lets "CREATE DESCENDING INDEX IDX_PEDIDOS_DATAPEDIDO_DESC ON ..." still
// yield its index name.
const QRegularExpression reIndice(QStringLiteral("^CREATE\\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON"),
                                  QRegularExpression::CaseInsensitiveOption);
// Captures the table and the first column assigned; both jaFeito and the WHERE clause added in
// ExecutarPassos use that column.
const QRegularExpression reUpdate(QStringLiteral("^UPDATE\\s+(\\w+)\\s+SET\\s+(\\w+)\\s*="), QRegularExpression::CaseInsensitiveOption);

} // namespace

AtualizadorEsquema::AtualizadorEsquema(const QSqlDatabase &db) : m_db(db) {}

const QList<QStringList> &AtualizadorEsquema::passos()
{
    // Applied from top to bottom. A statement that none of jaFeito's patterns recognises is
    // answered not done, so it runs on every pass.
    static const QList<QStringList> lista = {
        passo({"ALTER TABLE config ADD GERARPARCELASAUTO BOOLEAN"}),
        passo({"ALTER TABLE config ADD SITEEMISSORNFE VARCHAR(200)"}),
        passo({"ALTER TABLE pedidos ADD NOTANUMERO VARCHAR(20)", "ALTER TABLE pedidos ADD NOTACODVER VARCHAR(20)",
               "ALTER TABLE pedidos ADD NOTADATAHORA TIMESTAMP", "ALTER TABLE pedidos ADD NOTAPROTOCOLO VARCHAR(40)"}),
        passo({"ALTER TABLE config ADD MARCARPROCESSANDO BOOLEAN"}),
        passo({"ALTER TABLE pedidos ADD ENTREGACOMPLEMENTO VARCHAR(50)", "ALTER TABLE pedidos ADD ENTREGAPONTOREFERENCIA VARCHAR(50)"}),
        passo({"ALTER TABLE funcionarios ADD TIPOCOMISSAO VARCHAR(20)"}),
        passo({"ALTER TABLE config ADD CONFIRMARFINALIZACAO BOOLEAN"}),
        passo({"ALTER TABLE empresa ADD IESUBST VARCHAR(20)", "ALTER TABLE empresa ADD CRT VARCHAR(60)",
               "ALTER TABLE empresa ALTER COLUMN endnumero TYPE VARCHAR(40)", "ALTER TABLE empresa ALTER COLUMN bairro TYPE VARCHAR(60)",
               "ALTER TABLE empresa ALTER COLUMN cidade TYPE VARCHAR(60)", "ALTER TABLE cadastro ALTER COLUMN endereco TYPE VARCHAR(60)",
               "ALTER TABLE cadastro ALTER COLUMN endnumero TYPE VARCHAR(40)", "ALTER TABLE cadastro ALTER COLUMN endcomplemento TYPE VARCHAR(50)",
               "ALTER TABLE cadastro ALTER COLUMN bairro TYPE VARCHAR(50)", "ALTER TABLE cadastro ALTER COLUMN cidade TYPE VARCHAR(60)"}),
        passo({"ALTER TABLE empresa ADD XCPL VARCHAR(60)", "ALTER TABLE cadastro ALTER COLUMN enderecocobranca TYPE VARCHAR(60)",
               "ALTER TABLE cadastro ALTER COLUMN endnumerocobranca TYPE VARCHAR(40)", "ALTER TABLE cadastro ALTER COLUMN endcomplementocobranca TYPE VARCHAR(50)",
               "ALTER TABLE cadastro ALTER COLUMN bairrocobranca TYPE VARCHAR(50)", "ALTER TABLE cadastro ALTER COLUMN cidadecobranca TYPE VARCHAR(60)"}),
        passo({"ALTER TABLE estoque ADD ean VARCHAR(20)", "ALTER TABLE estoque ADD extipi VARCHAR(10)", "ALTER TABLE estoque ADD genero VARCHAR(5)",
               "ALTER TABLE estoque ADD utrib VARCHAR(10)", "ALTER TABLE estoque ADD vuntrib DECIMAL(10,2)", "ALTER TABLE estoque ADD qtrib FLOAT",
               "ALTER TABLE estoque ADD mipi INTEGER", "ALTER TABLE estoque ADD qtden INTEGER", "ALTER TABLE estoque ADD enq VARCHAR(10)",
               "ALTER TABLE estoque ADD cnpjprod VARCHAR(20)", "ALTER TABLE estoque ADD cenq VARCHAR(10)",
               "ALTER TABLE estoque ALTER COLUMN DESCRICAOPRODUTO TYPE VARCHAR(100)"}),
        passo({"ALTER TABLE config ADD REMOVERACENTOS BOOLEAN"}),
        passo({"ALTER TABLE config ADD VERIFICACPF BOOLEAN", "ALTER TABLE config ADD NOMEIMPRESSORA VARCHAR(40)"}),
        passo({"ALTER TABLE itemcompra ADD NCM VARCHAR(10)"}),
        passo({"ALTER TABLE config ADD IDIOMA VARCHAR(30)", "ALTER TABLE cadastro ALTER COLUMN uf TYPE VARCHAR(20)",
               "ALTER TABLE cadastro ALTER COLUMN ufcobranca TYPE VARCHAR(20)", "ALTER TABLE empresa ALTER COLUMN uf TYPE VARCHAR(20)"}),
        passo({"ALTER TABLE config ADD VERSAO VARCHAR(10);", "ALTER TABLE ITENSPEDIDO ALTER QUANTIDADE TYPE Double precision"}),
        passo({"ALTER TABLE config ADD TAMANHOFONTE INTEGER"}),
        passo({"ALTER TABLE cadastro ADD GID VARCHAR(40)", "CREATE INDEX idx_cadastro_gid ON cadastro(GID)"}),
        passo({"ALTER TABLE pedidos ADD GID VARCHAR(40)", "CREATE INDEX idx_pedidos_gid ON pedidos(GID)"}),
        passo({"ALTER TABLE pedidos ADD SINCRONIZADO INTEGER default 0"}),
        passo({"ALTER TABLE cadastro ADD SINCRONIZADO INTEGER default 0"}),
        passo({"ALTER TABLE pedidos ADD ENTREGADOC VARCHAR(30)"}),
        passo({"ALTER TABLE config ADD OCULTARVALORQRCODE BOOLEAN"}),
        passo({"ALTER TABLE pedidos ADD ENTREGADOR VARCHAR(30)"}),
        passo({"ALTER TABLE pedidos ADD COMISSAOENTREGADOR DECIMAL(10,2)"}),
        passo({"ALTER TABLE pagtos ADD IMPRESSO BOOLEAN"}),
        passo({"ALTER TABLE estoque ALTER COLUMN ACABAMENTO TYPE VARCHAR(100)"}),
        passo({"ALTER TABLE pagtos ADD PARCELA INTEGER", "ALTER TABLE pagtos ADD GID VARCHAR(50)",
               "ALTER TABLE pagtos ADD GID_CADASTRO VARCHAR(50)", "ALTER TABLE pagtos ADD TIPOPAGTO VARCHAR(40)"}),
        passo({"ALTER TABLE config ADD USARNUMAUTOPEDIDO BOOLEAN", "ALTER TABLE config ADD NUMERACAOPEDIDO INTEGER"}),
        passo({"ALTER TABLE config ADD REINCLUIRITEM BOOLEAN", "UPDATE config SET REINCLUIRITEM = 'True'"}),
        passo({"ALTER TABLE config ADD LANCARTUDOCAIXA BOOLEAN", "UPDATE config SET LANCARTUDOCAIXA = 'False'"}),
        // Room for Argon2id password strings.
        passo({"ALTER TABLE users ALTER COLUMN pwd TYPE VARCHAR(255)"}),
        // Cash rows know the payment they belong to; instalment numbers fit whole.
        passo({"ALTER TABLE caixa ADD IDPEDIDO INTEGER", "ALTER TABLE caixa ADD IDPAGTO INTEGER",
               "ALTER TABLE caixa ALTER COLUMN NUMPARCELA TYPE VARCHAR(15)", "ALTER TABLE pagtos ADD IDCAIXA INTEGER",
               "CREATE INDEX idx_caixa_idpedido ON caixa(IDPEDIDO)", "CREATE INDEX idx_caixa_idpagto ON caixa(IDPAGTO)"}),
        // Filters of shops with years of data: customers registered in a period, the
        // orders to collect, the latest orders first.
        passo({"CREATE INDEX IDX_CADASTRO_DATACADASTRO ON CADASTRO (DATACADASTRO)",
               "CREATE INDEX IDX_PEDIDOS_DATACOBRANCA ON PEDIDOS (DATACOBRANCA)",
               "CREATE DESCENDING INDEX IDX_PEDIDOS_DATAPEDIDO_DESC ON PEDIDOS (DATAPEDIDO)"}),
        // Lists read on demand end their order with the key (rows tied on the date
        // or the name keep one order): the index walks that order, either way.
        passo({"CREATE INDEX IDX_PEDIDOS_DATAPEDIDO_ID ON PEDIDOS (DATAPEDIDO, IDPEDIDO)",
               "CREATE DESCENDING INDEX IDX_PEDIDOS_DATAPEDIDO_ID_DESC ON PEDIDOS (DATAPEDIDO, IDPEDIDO)",
               "CREATE INDEX IDX_CADASTRO_NOME_ID ON CADASTRO (NOME, IDCADASTRO)"}),
    };
    return lista;
}

bool AtualizadorEsquema::ColunaExiste(const QString &tabela, const QString &coluna) const
{
    // Table and column are compared upper-cased, so lower-case names in the steps still match the
    // catalogue.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                      "WHERE RDB$RELATION_NAME = ? AND TRIM(RDB$FIELD_NAME) = ?"),
                       {tabela.toUpper(), coluna.toUpper()}).toInt() > 0;
}

int AtualizadorEsquema::TamanhoColuna(const QString &tabela, const QString &coluna) const
{
    // Takes the character length first and falls back to the byte length; answers 0 when the
    // column is not found, because the empty result converts to 0.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
                                      "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                      "WHERE rf.RDB$RELATION_NAME = ? AND TRIM(rf.RDB$FIELD_NAME) = ?"),
                       {tabela.toUpper(), coluna.toUpper()}).toInt();
}

bool AtualizadorEsquema::TriggerExiste(const QString &nome) const
{
    // Trigger names are compared case-insensitively on both sides.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE UPPER(TRIM(RDB$TRIGGER_NAME)) = UPPER(?)"),
                       {nome}).toInt() > 0;
}

bool AtualizadorEsquema::TabelaExiste(const QString &nome) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = ?"),
                       {nome.toUpper()}).toInt() > 0;
}

bool AtualizadorEsquema::IndiceExiste(const QString &nome) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?"),
                       {nome.toUpper()}).toInt() > 0;
}

// Whether the change a statement makes is already in the database.
bool AtualizadorEsquema::jaFeito(const QString &sql) const
{
    // Tried in this order: added column, changed type, new index, first-value update; any other
    // statement counts as not done.
    QRegularExpressionMatch m = reAdd.match(sql);
    if (m.hasMatch())
        return ColunaExiste(m.captured(1), m.captured(2));
    m = reTipo.match(sql);
    if (m.hasMatch()) {
        const QString tabela = m.captured(1), coluna = m.captured(2), tipo = m.captured(3).trimmed();
        // A type change on a missing column is left to run, so its error surfaces.
        if (!ColunaExiste(tabela, coluna))
            return false;
        const QRegularExpressionMatch v = reVarchar.match(tipo);
        if (v.hasMatch()) {
            // For estoque.ACABAMENTO only a size of exactly 50 is widened to 100; a shop's own 80
            // is left as it is.
            const int atual = TamanhoColuna(tabela, coluna);
            // The stock finish only ever grew from exactly 50; other sizes are a choice of the shop.
            if (tabela.compare(QLatin1String("estoque"), Qt::CaseInsensitive) == 0
                && coluna.compare(QLatin1String("ACABAMENTO"), Qt::CaseInsensitive) == 0)
                return atual != 50;
            // Example: cadastro.endereco already at 60 against VARCHAR(60) counts as done, while
            // at 40 it is widened. Apart from ACABAMENTO, a column wider than asked is never
            // narrowed.
            return atual >= v.captured(1).toInt();
        }
        // A target that is not VARCHAR is judged by the stored field type; in passos the only such
        // change is ITENSPEDIDO.QUANTIDADE to Double precision.
        const int tipoAtual = Sql::scalar(m_db,
            QStringLiteral("SELECT f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                           "WHERE rf.RDB$RELATION_NAME = ? AND TRIM(rf.RDB$FIELD_NAME) = ?"),
            {tabela.toUpper(), coluna.toUpper()}).toInt();
        return tipoAtual == kTipoDouble;
    }
    m = reIndice.match(sql);
    if (m.hasMatch())
        return IndiceExiste(m.captured(1));
    m = reUpdate.match(sql);
    if (m.hasMatch()) {
        // The first value of a new column: only rows that never had one.
        return Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(m.captured(1), m.captured(2))).toInt() == 0;
    }
    return false;
}

void AtualizadorEsquema::executar(const QString &sql)
{
    // Only statements that succeed are recorded, in the order they ran.
    Sql::exec(m_db, sql);
    m_executados << sql;
}

void AtualizadorEsquema::criar(const std::function<bool()> &existe, const std::function<void()> &cria)
{
    // Checks before creating, so an object that already exists costs one catalogue query.
    if (existe())
        return;
    try {
        cria();
    } catch (const DbError &) {
        // Another workstation may have made it a moment ago.
        if (!existe())
            throw;
    }
}

void AtualizadorEsquema::ExecutarPassos()
{
    // Each statement is judged on its own, so a step left half-done by an earlier failure finishes
    // on the next pass.
    for (const QStringList &comandos : passos()) {
        for (const QString &original : comandos) {
            QString sql = comDominio(original);
            if (jaFeito(sql))
                continue;
            if (reUpdate.match(sql).hasMatch())
                sql += QStringLiteral(" WHERE %1 IS NULL").arg(reUpdate.match(sql).captured(2));
            try {
                // On failure jaFeito is asked again; the error propagates only if the change is
                // still absent, and that stops the remaining steps.
                executar(sql);
            } catch (const DbError &) {
                // Another workstation may have run the same statement a moment ago.
                if (!jaFeito(sql))
                    throw;
            }
        }
    }
}

void AtualizadorEsquema::CriarTrigger(const QString &nome, const QString &tabela, const QString &gerador, const QString &chave)
{
    // Example: BI_USERS_USERID gives a before-insert trigger on USERS that sets USERID from
    // GEN_ID(GEN_USERID, 1) when the insert leaves it null; an explicit key is kept.
    const QString sql = QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                                       "ACTIVE BEFORE INSERT POSITION 0\n"
                                       "AS \n"
                                       "BEGIN \n"
                                       "IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1);\n"
                                       "END;").arg(nome, tabela, chave, gerador);
    // The lambdas capture by reference, which works because criar calls them before it returns.
    criar([&] { return TriggerExiste(nome); }, [&] { executar(sql); });
}

namespace {
// Each entry names a key trigger, its table, the generator that feeds it and the key column.
struct GatilhoChave { const char *nome, *tabela, *gerador, *chave; };
const GatilhoChave kGatilhosChave[] = {
    {"BI_CADASTRO_IDCADASTRO", "CADASTRO", "CADASTRO_IDCADASTRO_GEN", "IDCADASTRO"},
    {"BI_GROUPS_GROUPID", "GROUPS", "GEN_GROUPID", "GROUPID"},
    {"BI_USERACCESS_ID", "USERACCESS", "GEN_USERACCESSID", "ID"},
    {"BI_USERS_USERID", "USERS", "GEN_USERID", "USERID"},
};
// Its presence marks the CAIXASALDO upkeep as installed.
const QString kGatilhoSaldo = QStringLiteral("AIUD_CAIXA_SALDO");
} // namespace

void AtualizadorEsquema::VerificarTriggers()
{
    // Each trigger is created only when it is absent.
    for (const GatilhoChave &t : kGatilhosChave)
        CriarTrigger(QString::fromLatin1(t.nome), QString::fromLatin1(t.tabela), QString::fromLatin1(t.gerador),
                     QString::fromLatin1(t.chave));
}

bool AtualizadorEsquema::FaltamGatilhos() const
{
    for (const GatilhoChave &t : kGatilhosChave)
        if (!TriggerExiste(QString::fromLatin1(t.nome)))
            return true;
    // True when any key trigger or the balance trigger is missing.
    return !TriggerExiste(kGatilhoSaldo);
}

bool AtualizadorEsquema::ExecutarGatilhos()
{
    // When nothing is missing, there is no wait for other workstations.
    if (!FaltamGatilhos())
        return true;
    for (;;) {
        // The count is asked again after each retry, and the loop ends only when it is 0.
        const int outras = OutrasConexoes(m_db);
        if (outras == 0)
            break;
        const QString texto =
            QStringLiteral("O banco de dados precisa ser atualizado, e isso só pode ser feito com apenas esta estação conectada.\r")
            + (outras == 1 ? QStringLiteral("Há 1 outra estação conectada agora.")
                           : QStringLiteral("Há %1 outras estações conectadas agora.").arg(outras))
            + QStringLiteral("\r\rFeche o ZUV nas outras estações e clique em \"Tentar novamente\".");
        // Yes carries the "Tentar novamente" caption; any other answer, "Cancelar" included,
        // returns false before anything is created.
        if (Prompt::ask(Prompt::Kind::Warning, texto, Prompt::Yes | Prompt::No,
                        {QStringLiteral("Tentar novamente"), QStringLiteral("Cancelar")}, QString(), Prompt::Yes)
            != Prompt::Yes)
            return false;
    }
    // Key triggers first, then the balance table, its index and its trigger.
    VerificarTriggers();
    VerificarSaldoCaixa();
    return true;
}

void AtualizadorEsquema::VerificarMateriaPrima()
{
    // Table and index are checked separately, so a database that has the table but not the index
    // gets only the index.
    criar([&] { return TabelaExiste(QStringLiteral("MATERIAPRIMA")); }, [&] {
        executar(QStringLiteral(
            "CREATE TABLE MATERIAPRIMA ( IDMATERIAPRIMA Integer NOT NULL, IDFORNECEDOR Integer, MATERIAPRIMA Varchar(40), "
            "QUANTIDADEMINIMA Float, QUANTIDADETOTAL Float, QUANTIDADEATUAL Float, VALORCUSTO Decimal(10,2), "
            "TIPOUNIDADE Varchar(15), DATAVALIDADE Date, BAIXARESTOQUE \"BOOLEAN\", PRIMARY KEY (IDMATERIAPRIMA) )"));
    });
    criar([&] { return IndiceExiste(QStringLiteral("IDX_MATERIAPRIMA_IDFORNECEDOR")); },
          [&] { executar(QStringLiteral("CREATE INDEX IDX_MATERIAPRIMA_IDFORNECEDOR ON MATERIAPRIMA (IDFORNECEDOR)")); });
}

void AtualizadorEsquema::VerificarSaldoCaixa()
{
    const QString &gatilho = kGatilhoSaldo;
    // Every start asks only this; the rest runs once.
    if (TriggerExiste(gatilho))
        return;
    // The statements as a new database gets them.
    const QStringList esquema = DividirScript(ScriptEsquema());
    // Finds the first schema statement that begins with the given text, ignoring case; when there
    // is none it throws ZuvError.
    const auto comando = [&](const QString &inicio) {
        for (const QString &s : esquema)
            if (s.startsWith(inicio, Qt::CaseInsensitive))
                return s;
        throw ZuvError(QStringLiteral("O esquema do programa não tem \"%1\".").arg(inicio));
    };
    // Table and index come from the same script a new database gets, so both kinds of database end
    // with the same definitions.
    criar([&] { return TabelaExiste(QStringLiteral("CAIXASALDO")); },
          [&] { executar(comando(QStringLiteral("CREATE TABLE CAIXASALDO"))); });
    criar([&] { return IndiceExiste(QStringLiteral("IDX_CAIXASALDO_DIA")); },
          [&] { executar(comando(QStringLiteral("CREATE INDEX IDX_CAIXASALDO_DIA"))); });
    // One transaction: a pass stopped half-way leaves neither, and the next
    // start does it whole. Rows of a table without its trigger count for nothing.
    criar([&] { return TriggerExiste(gatilho); }, [&] {
        Sql::transacao(m_db, [&] {
            // Clears rows left by an earlier pass, so the sums are inserted only once.
            Sql::exec(m_db, QStringLiteral("DELETE FROM CAIXASALDO"));
            Sql::exec(m_db, comando(QStringLiteral("CREATE TRIGGER ") + gatilho));
            // The trigger already exists inside the same transaction when the sums are taken; the
            // text of LivroCaixa::SomasPorDia() completes the INSERT with the DIA, CREDITO and
            // DEBITO columns.
            Sql::exec(m_db, QStringLiteral("INSERT INTO CAIXASALDO (DIA, CREDITO, DEBITO) ") + LivroCaixa::SomasPorDia());
        });
        // Recorded here because these statements do not go through executar.
        m_executados << QStringLiteral("CREATE TRIGGER ") + gatilho;
    });
}

void AtualizadorEsquema::AtualizarLoginsUsuarios()
{
    // All login names are read first, so clashes are judged against the whole table.
    const auto usuarios = Sql::rows(m_db, QStringLiteral("SELECT USERID, LOGINNAME FROM USERS"));
    QSet<QString> nomes;
    for (const auto &u : usuarios)
        nomes.insert(u[1].toString());
    QSet<QString> deixados;   // names kept as they were because the upper form is taken
    for (const auto &u : usuarios) {
        const QString nome = u[1].toString();
        const QString maiusculo = nome.toUpper();
        if (nome == maiusculo)
            continue;
        // Example: when users "ana" and "ANA" both exist, "ana" is kept as it is.
        if (nomes.contains(maiusculo)) {
            deixados.insert(nome);
            continue;
        }
        try {
            Sql::exec(m_db, QStringLiteral("UPDATE USERS SET LOGINNAME = ? WHERE USERID = ?"), {maiusculo, u[0]});
            m_executados << QStringLiteral("UPDATE USERS");
            // The set follows the rename, so a later "Ana" finds "ANA" taken and is kept.
            nomes.remove(nome);
            nomes.insert(maiusculo);
        } catch (const DbError &) {
            // A failed rename keeps the old name, and its USERACCESS rows below keep theirs too.
            deixados.insert(nome);
        }
    }
    const auto acessos = Sql::rows(m_db, QStringLiteral("SELECT ID, USERNAME FROM USERACCESS"));
    for (const auto &a : acessos) {
        const QString nome = a[1].toString();
        // Access rows of kept names stay as they are, so they still match their user; the others
        // are upper-cased even when no user matches them.
        if (nome == nome.toUpper() || deixados.contains(nome))
            continue;
        try {
            // When one access row fails to update, it is skipped and the loop goes on with the
            // rest.
            Sql::exec(m_db, QStringLiteral("UPDATE USERACCESS SET USERNAME = ? WHERE ID = ?"), {nome.toUpper(), a[0]});
            m_executados << QStringLiteral("UPDATE USERACCESS");
        } catch (const DbError &) {
        }
    }
}
