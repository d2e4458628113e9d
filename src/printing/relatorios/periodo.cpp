/*
 * Computes the date ranges of the report pickers, steps them by day, week, month or year, names
 * the hints of the back and forward buttons, turns dates into and out of the dd.MM.yyyy text, and
 * writes chosen periods to the zuv ini file. PeriodoDoTipo builds the starting range from today.
 * AvancarPeriodo then moves it, using mesesInteiros to decide whether a month step snaps to whole
 * months. The two writers are independent of the range functions and of each other.
 */
#include "printing/relatorios/periodo.h"
#include "ground/inifile.h"

#include <QStringList>

namespace {

// The last day of d's month: 10 February in a leap year gives 29 February.
QDate fimDoMes(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Checks only the start's day and the end's month. So 1 January to 31 March counts as whole
// months, but 1 January to 30 March does not.
bool mesesInteiros(const Periodo &p)
{
    return p.inicio.day() == 1 && p.fim == fimDoMes(p.fim);
}

} // namespace

Periodo PeriodoDoTipo(TipoPasso tipo, const QDate &hoje)
{
    switch (tipo) {
    case TipoPasso::Dia:
        return {hoje, hoje};
    case TipoPasso::Semana: {
        // Qt numbers Monday 1 ... Sunday 7; the week runs Sunday to Saturday.
        const QDate domingo = hoje.addDays(-(hoje.dayOfWeek() % 7));
        return {domingo, domingo.addDays(6)};
    }
    case TipoPasso::Mes:
        return {QDate(hoje.year(), hoje.month(), 1), fimDoMes(hoje)};
    case TipoPasso::Ano:
        return {QDate(hoje.year(), 1, 1), QDate(hoje.year(), 12, 31)};
    }
    // Reached only for a value outside the four enumerators.
    return {hoje, hoje};
}

Periodo AvancarPeriodo(const Periodo &p, TipoPasso tipo, int sentido, bool mesInteiro)
{
    // Any negative sentido steps back one unit, and zero or any positive value steps forward one.
    // A step never spans more than one unit.
    const int n = sentido < 0 ? -1 : 1;
    switch (tipo) {
    case TipoPasso::Dia:
        return {p.inicio.addDays(n), p.fim.addDays(n)};
    case TipoPasso::Semana:
        return {p.inicio.addDays(7 * n), p.fim.addDays(7 * n)};
    case TipoPasso::Mes:
        if (mesInteiro || mesesInteiros(p)) {
            // The start is taken from inicio's month and the end from fim's month. For example, 1
            // to 29 February of a leap year, stepped forward, gives i = 1 March and f = 29 March,
            // which fimDoMes widens to 31 March.
            const QDate i = p.inicio.addMonths(n), f = p.fim.addMonths(n);
            return {QDate(i.year(), i.month(), 1), fimDoMes(f)};
        }
        // A partial range keeps its days, clamped by addMonths: 15 to 31 January gives 15 to 28 or
        // 29 February.
        return {p.inicio.addMonths(n), p.fim.addMonths(n)};
    case TipoPasso::Ano:
        return {p.inicio.addYears(n), p.fim.addYears(n)};
    }
    return p;
}

QString DicaAnterior(TipoPasso tipo)
{
    switch (tipo) {
    case TipoPasso::Dia: return QStringLiteral("Dia anterior");
    case TipoPasso::Semana: return QStringLiteral("Semana anterior");
    case TipoPasso::Mes: return QStringLiteral("Mês anterior");
    case TipoPasso::Ano: return QStringLiteral("Ano anterior");
    }
    return QString();
}

QString DicaProximo(TipoPasso tipo)
{
    switch (tipo) {
    case TipoPasso::Dia: return QStringLiteral("Próximo dia");
    case TipoPasso::Semana: return QStringLiteral("Próxima semana");
    case TipoPasso::Mes: return QStringLiteral("Próximo mês");
    case TipoPasso::Ano: return QStringLiteral("Próximo ano");
    }
    return QString();
}

QString DataSql(const QDate &data)
{
    // The same format LerDataSql reads, so a date written here reads back unchanged.
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

QDate LerDataSql(const QString &texto)
{
    // Text in any other form gives an invalid QDate.
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

void GravarPeriodoRelatorio(bool verOrcamento, const QDate &inicio, const QDate &fim)
{
    const QString ini = QStringLiteral("zuv"), secao = QStringLiteral("Config");
    GravarIni(ini, secao, QStringLiteral("VerOrcamento"), verOrcamento ? QStringLiteral("1") : QStringLiteral("0"));
    GravarIni(ini, secao, QStringLiteral("DataPeriodoInicio"), DataCurta(inicio));
    GravarIni(ini, secao, QStringLiteral("DataPeriodoFim"), DataCurta(fim));
}

void GravarPeriodoConsulta(const QString &secao, bool periodo, const QDate &inicio, const QDate &fim)
{
    // The flag is always written, and the two dates are added only when the period is on.
    QList<ValorIni> valores{{secao, QStringLiteral("PeriodoConsulta"), periodo ? QStringLiteral("1") : QStringLiteral("0")}};
    if (periodo)
        valores << ValorIni{secao, QStringLiteral("ConsultaInicio"), DataCurta(inicio)}
                << ValorIni{secao, QStringLiteral("ConsultaFim"), DataCurta(fim)};
    GravarIni(QStringLiteral("zuv"), valores);
}
