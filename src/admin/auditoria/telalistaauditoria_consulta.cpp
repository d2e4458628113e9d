#include "admin/auditoria/telalistaauditoria_consulta.h"

#include "core/util/dateroutines.h"
#include "ground/sql.h"
#include "ground/inifile.h"


namespace {

const QString kSecao = QStringLiteral("Auditoria");

// Tables whose changes are never audited by table name.
const QStringList &TabelasExcluidas()
{
    // The names are lower case because TabelasAuditoria trims and lower-cases each relation name
    // before looking it up here; the function-local static is built once, on the first call.
    static const QStringList lista = {
        QStringLiteral("empresa"), QStringLiteral("groupaccess"), QStringLiteral("groupmembers"),
        QStringLiteral("groups"), QStringLiteral("logs"), QStringLiteral("permissions"),
        QStringLiteral("useraccess"), QStringLiteral("users"), QStringLiteral("caixadiario"),
        QStringLiteral("materiaprima"), QStringLiteral("regiao"), QStringLiteral("histcaixa"),
    };
    return lista;
}

} // namespace

ConsultaSql MontarConsultaAuditoria(const FiltroAuditoria &f)
{
    ConsultaSql c;
    QStringList condicoes;
    if (f.acao != TodasAcoes) {
        condicoes << QStringLiteral("upper(l.ACAO) = :ACAO");
        c.params.append({QStringLiteral("ACAO"), f.acao.toUpper()});
    }
    if (f.usuario != TodosUsuarios) {
        condicoes << QStringLiteral("(upper(l.AUTOR) = :AUTOR)");
        c.params.append({QStringLiteral("AUTOR"), f.usuario.toUpper()});
    }
    if (f.tabela != TodasTabelas) {
        // Unlike action and user, the table is compared exactly as given, with no case folding.
        condicoes << QStringLiteral("(l.TABELA = :TABELA)");
        c.params.append({QStringLiteral("TABELA"), f.tabela});
    }
    if (f.periodo) {
        // Casting DATAHORA to a date makes the period whole days, so a row late on the final day
        // still falls inside.
        condicoes << QStringLiteral("( cast(l.DATAHORA as date) BETWEEN :INICIO AND :FIM)");
        c.params.append({QStringLiteral("INICIO"), f.inicio});
        c.params.append({QStringLiteral("FIM"), f.fim});
    }
    c.sql = QStringLiteral("SELECT * FROM logs l ");
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    c.sql += QStringLiteral("ORDER BY l.DATAHORA ") + (f.ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    return c;
}

int ApagarLogsPeriodo(const QSqlDatabase &db, const QDate &inicio, const QDate &fim)
{
    // The placeholders here are positional and are bound in list order: start, then end.
    return Sql::exec(db, QStringLiteral("DELETE FROM logs WHERE (cast(DATAHORA as date) BETWEEN ? AND ?)"),
                     {inicio, fim});
}

QString TextoPeriodoAuditoria(const QDate &inicio, const QDate &fim)
{
    return inicio.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') + fim.toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList AcoesAuditoria()
{
    return {TodasAcoes,
            QStringLiteral("alterar"),
            QStringLiteral("apagar"),
            QStringLiteral("cadastro"),
            QStringLiteral("excluir"),
            QStringLiteral("imp.s/rec"),
            QStringLiteral("Login"),
            QStringLiteral("manutenção"),
            QStringLiteral("receber"),
            QStringLiteral("estorno"),
            QStringLiteral("transmitir")};
}

QStringList UsuariosAuditoria(const QSqlDatabase &db)
{
    QStringList out{TodosUsuarios};
    for (const QVariantList &r : Sql::rows(db, QStringLiteral("select LOGINNAME from USERS")))
        out << r.value(0).toString();
    return out;
}

QStringList TabelasAuditoria(const QSqlDatabase &db)
{
    QStringList out{TodasTabelas};
    // Keeps user relations (system flag 0 or null) and drops views (those with a view source).
    // Firebird pads relation names with spaces, hence the trim below.
    const auto linhas = Sql::rows(db, QStringLiteral(
        "SELECT rdb$relation_name AS tabela FROM rdb$relations "
        "WHERE ((rdb$system_flag=0) OR (rdb$system_flag IS NULL)) AND (rdb$view_source IS NULL) "
        "ORDER BY rdb$relation_name"));
    for (const QVariantList &r : linhas) {
        const QString nome = r.value(0).toString().trimmed().toLower();
        if (!nome.isEmpty() && !TabelasExcluidas().contains(nome))
            out << nome;
    }
    return out;
}

QDate LerDataAuditoria(const QString &chave)
{
    // A missing or unreadable stored value falls back to today, so the date fields never start
    // from an invalid date.
    const QDate d = LerDataCurta(LerIni(QStringLiteral("zuv"), kSecao, chave));
    return d.isValid() ? d : QDate::currentDate();
}

void GravarPeriodoAuditoria(const QDate &inicio, const QDate &fim)
{
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("ConsultaInicioAuditoria"), DataCurta(inicio));
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("ConsultaFimAuditoria"), DataCurta(fim));
}

bool OrdemAuditoriaAscendente()
{
    // Any value other than exactly "1", including a missing key, means descending.
    return LerIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemListaAuditoria")) == QLatin1String("1");
}

QString NomeArquivoAuditoria(const QDate &dia)
{
    // Only '/' is removed, so the name is digits only just when DataCurta separates with slashes.
    return QStringLiteral("auditoria_") + DataCurta(dia).remove(QLatin1Char('/'));
}
