#pragma once

#include "core/util/dateroutines.h"

#include <QDate>
#include <QString>

// Date ranges of the report pickers: the kinds "Dia", "Semana", "Mês" and "Ano",
// stepping back and forth, and the texts the pickers hand over and store.

// The step kind: the number is what the pickers keep (1, 7, 30, 365).
enum class TipoPasso { Dia = 1, Semana = 7, Mes = 30, Ano = 365 };

struct Periodo
{
    QDate inicio;
    QDate fim;
    bool operator==(const Periodo &) const = default;
};

// The range of a kind around `hoje`: the day; Sunday to Saturday; the month; the year.
Periodo PeriodoDoTipo(TipoPasso tipo, const QDate &hoje);

// Moves both dates one unit forward (sentido 1) or back (-1). Months keep the
// day, clamped to the target month's length (31 January -> 28/29 February);
// a range of whole months (first to last day) moves to the whole target month,
// so stepping never loses the month's last days. With `mesInteiro` a month step
// always gives the whole target month of each date. A year keeps the day, 29
// February becoming 28 February.
Periodo AvancarPeriodo(const Periodo &p, TipoPasso tipo, int sentido, bool mesInteiro = false);

// "Dia anterior"/"Próximo dia" and so on.
QString DicaAnterior(TipoPasso tipo);
QString DicaProximo(TipoPasso tipo);

// 'DD.MM.YYYY', the form SQL texts and the shared period parameters use.
QString DataSql(const QDate &data);
QDate LerDataSql(const QString &texto);


// What the period windows keep in zuv.ini [Config] when they close.
void GravarPeriodoRelatorio(bool verOrcamento, const QDate &inicio, const QDate &fim);
// What a list keeps of its period in zuv.ini, section `secao`, when it closes:
// "PeriodoConsulta" ("1"/"0") and, when on, "ConsultaInicio" and "ConsultaFim",
// in one replacement of the file. Throws ZuvError when it cannot be written.
void GravarPeriodoConsulta(const QString &secao, bool periodo, const QDate &inicio, const QDate &fim);
