// Period shortcuts of the cash book and the settings it keeps in zuv.ini.
#include "orders/caixa/caixa_regras.h"

#include "core/util/dateroutines.h"
#include "ground/inifile.h"

namespace {

// Every setting below reads and writes this section of the zuv file.
const QString kSecao = QStringLiteral("Caixa");

QDate PrimeiroDiaMes(const QDate &d) { return QDate(d.year(), d.month(), 1); }
QDate UltimoDiaMes(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

} // namespace

QStringList AtalhosCaixa()
{
    // The empty first entry matches no branch of PeriodoDoAtalho, so it keeps the dates on screen.
    return {QString(), QStringLiteral("TODOS"), QStringLiteral("Dia Atual"), QStringLiteral("Semana"),
            QStringLiteral("Mês"), QStringLiteral("Mês Anterior"), QStringLiteral("Bimestre"),
            QStringLiteral("Trimestre"), QStringLiteral("Semestre"), QStringLiteral("Ano"),
            QStringLiteral("Ano Anterior"), QStringLiteral("Próximos"), QStringLiteral("Anteriores"),
            QStringLiteral("Última Data")};
}

QStringList SituacoesCaixa()
{
    return {QStringLiteral("Todos"), QStringLiteral("Pago"), QStringLiteral("A Pagar"), QStringLiteral("Recebido"),
            QStringLiteral("A Receber"), QStringLiteral("Efetivados"), QStringLiteral("A Efetivar"),
            QStringLiteral("Despesas"), QStringLiteral("Receitas")};
}

PeriodoCaixa PeriodoDoAtalho(const QString &atalho, const QDate &hoje, const QDate &inicio, const QDate &fim,
                             const QDate &guardadoInicio, const QDate &guardadoFim)
{
    // Starts from the dates on screen with both edits enabled. A shortcut matched by no branch,
    // such as the empty one, returns them unchanged.
    PeriodoCaixa p{inicio, fim, true, true};
    // addMonths clamps the day, so the 31st of March gives February's last day. Only this date's
    // month is used below.
    const QDate mesAnterior = hoje.addMonths(-1);
    if (atalho == QLatin1String("TODOS")) {
        p.inicioLigado = p.fimLigado = false;
    } else if (atalho == QLatin1String("Dia Atual")) {
        p.inicio = p.fim = hoje;
    } else if (atalho == QLatin1String("Semana")) {
        // Weeks run from Sunday to Saturday.
        p.inicio = hoje.addDays(-(hoje.dayOfWeek() % 7));
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 gives the days since Sunday. A
        // Wednesday steps back 3 days and a Sunday 0, and the end falls six days later on the
        // Saturday.
        p.fim = p.inicio.addDays(6);
    } else if (atalho == QStringLiteral("Mês")) {
        p.inicio = PrimeiroDiaMes(hoje);
        p.fim = UltimoDiaMes(hoje);
    } else if (atalho == QStringLiteral("Mês Anterior")) {
        p.inicio = PrimeiroDiaMes(mesAnterior);
        p.fim = UltimoDiaMes(mesAnterior);
    } else if (atalho == QLatin1String("Bimestre")) {
        // Bimestre covers the previous month and this one: on 15 May, it runs from 1 April to 31
        // May.
        p.inicio = PrimeiroDiaMes(mesAnterior);
        p.fim = UltimoDiaMes(hoje);
    } else if (atalho == QLatin1String("Trimestre")) {
        // Trimestre runs from the month before to the month after: on 15 May, from 1 April to 30
        // June.
        p.inicio = PrimeiroDiaMes(mesAnterior);
        p.fim = UltimoDiaMes(hoje.addMonths(1));
    } else if (atalho == QLatin1String("Semestre")) {
        // From the previous month to five months after this one.
        p.inicio = PrimeiroDiaMes(mesAnterior);
        // On 15 May: April plus six months is October, so the range is 1 April to 31 October.
        p.fim = UltimoDiaMes(mesAnterior.addMonths(6));
    } else if (atalho == QLatin1String("Ano")) {
        p.inicio = QDate(hoje.year(), 1, 1);
        p.fim = QDate(hoje.year(), 12, 31);
    } else if (atalho == QLatin1String("Ano Anterior")) {
        p.inicio = QDate(hoje.year() - 1, 1, 1);
        p.fim = QDate(hoje.year() - 1, 12, 31);
    } else if (atalho == QStringLiteral("Próximos")) {
        // Both dates are kept, but the edit the listing ignores is disabled: the end for Próximos,
        // the start for Anteriores.
        p.fimLigado = false;
    } else if (atalho == QLatin1String("Anteriores")) {
        p.inicioLigado = false;
    } else if (atalho == QStringLiteral("Última Data")) {
        // The stored pair is used only when both dates parse. Otherwise the window runs from a
        // week before today to two weeks after.
        if (guardadoInicio.isValid() && guardadoFim.isValid()) {
            p.inicio = guardadoInicio;
            p.fim = guardadoFim;
        } else {
            p.inicio = hoje.addDays(-7);
            p.fim = hoje.addDays(14);
        }
    }
    return p;
}

QString TituloRelatorioCaixa(const QString &atalho, const QDate &inicio, const QDate &fim)
{
    // Both dates are formatted up front, even for titles that show neither.
    const QString de = DataCurta(inicio), ate = DataCurta(fim);
    if (atalho == QLatin1String("TODOS"))
        return QStringLiteral("Todos os Lançamentos");
    if (atalho == QLatin1String("Dia Atual"))
        return QStringLiteral("Lançamentos do Dia:  ") + de;
    if (atalho == QLatin1String("Semana"))
        return QStringLiteral("Lançamentos da Semana:  ") + de + QStringLiteral(" - ") + ate;
    static const QList<QPair<QString, QString>> fixos{
        {QStringLiteral("Mês"), QStringLiteral("Lançamentos do Mês")},
        {QStringLiteral("Mês Anterior"), QStringLiteral("Lançamentos do Mês Anterior")},
        {QStringLiteral("Bimestre"), QStringLiteral("Lançamentos do bimestre")},
        {QStringLiteral("Trimestre"), QStringLiteral("Lançamentos do trimestre")},
        {QStringLiteral("Semestre"), QStringLiteral("Lançamentos do semestre")},
        {QStringLiteral("Ano"), QStringLiteral("Lançamentos do Ano")},
        {QStringLiteral("Ano Anterior"), QStringLiteral("Lançamentos do Ano Anterior")},
        {QStringLiteral("Próximos"), QStringLiteral("Próximos Lançamentos")},
        {QStringLiteral("Anteriores"), QStringLiteral("Lançamentos Anteriores")}};
    for (const auto &[a, titulo] : fixos)
        if (a == atalho)
            return titulo;
    // Any shortcut without a fixed title, including Última Data and the empty one, falls through
    // to this dated title.
    return QStringLiteral("Lançamentos por Período:  ") + de + QStringLiteral(" - ") + ate;
}

QString NomeArquivoCaixa(const QDate &inicio, const QDate &fim)
{
    // A start on 5 March gives "0503" followed by the four-digit year. An invalid date leaves its
    // part empty.
    return QStringLiteral("caixa_") + inicio.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_')
           + fim.toString(QStringLiteral("ddMMyyyy"));
}

bool OrdemCaixaAscendente()
{
    // Only the exact text "1" counts as true, so a missing key or any other text reads as false.
    return LerIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemLista")) == QLatin1String("1");
}

bool OrdemCaixaPorVencimento()
{
    return LerIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemData")) == QLatin1String("1");
}

void GravarOrdemCaixa(bool ascendente)
{
    // Writes "1" or "0", the only values the readers above compare against.
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemLista"),
              ascendente ? QStringLiteral("1") : QStringLiteral("0"));
}

void GravarOrdemDataCaixa(bool porVencimento)
{
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemData"),
              porVencimento ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<QDate> DataGuardadaCaixa(const QString &chave)
{
    // A missing or unreadable stored date gives nullopt rather than an invalid QDate.
    const QDate d = LerDataCurta(LerIni(QStringLiteral("zuv"), kSecao, chave));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void GravarPeriodoCaixa(const QDate &inicio, const QDate &fim)
{
    // Written in the short form that DataGuardadaCaixa reads back through LerDataCurta.
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("DataInicial"), DataCurta(inicio));
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("DataFinal"), DataCurta(fim));
}
