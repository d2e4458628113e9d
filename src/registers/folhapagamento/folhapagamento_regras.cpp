/*
 * Builds the payroll competence labels: ten consecutive months starting one month before the given
 * date, each as a month name, a slash and a four-digit year.
 */
#include "registers/folhapagamento/folhapagamento_regras.h"

#include "core/util/dateroutines.h"

namespace RegrasFolhaPagamento {

QStringList ListaCompetencias(const QDate &hoje)
{
    // For a date in March 2024 this starts at 1 February 2024, so the ten entries run from
    // February/2024 to November/2024.
    QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    QStringList lista;
    for (int i = 0; i < 10; ++i, mes = mes.addMonths(1))
        lista << NomeMes(mes.month()) + QLatin1Char('/') + QString::number(mes.year()).rightJustified(4, QLatin1Char('0'));
    return lista;
}

} // namespace RegrasFolhaPagamento
