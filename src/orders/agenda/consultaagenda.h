#pragma once

#include "printing/relatorios/relatoriovendas.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class DataSet;

// The delivery agenda without its widgets: the statement of a period and a
// courier, the items it gives, their colours, the stored settings and the
// HTML of the visible days.
namespace ConsultaAgenda {

// Orders due in the period, of customers only (counter sales have none), in
// delivery order; a courier, when given, is a bound value.
ConsultaRelatorio Montar(const QDate &inicio, const QDate &fim, const std::optional<QString> &entregador);

// "TODOS", the nicknames of the employees whose job is "ENTREGADOR", "Correios", "Transportadora".
QStringList Entregadores(const QSqlDatabase &db);

// One order in the planner.
struct Item
{
    int idPedido = 0;
    int idCadastro = 0;
    QString titulo;       // the customer's name
    QString notas;        // the calculated Notes: name, "Nº: n", type (lines split by "\r")
    QString status;
    QDateTime inicio;     // delivery date and time
    QDateTime fim;        // 15 minutes later
    int linha = -1;       // the data set's row (0-based)
};
// The items of the open calendar query, one per row.
QList<Item> Itens(DataSet &calendario);

// The item colour of a status (any case); none keeps the planner's default.
std::optional<QColor> CorStatus(const QString &status);
// The planner's default item colour ($80FFFF).
QColor CorPadrao();

// zuv.ini [Agenda]: the stored period, or today - 7 to today + 14 when either
// date is missing or invalid; the days shown (1, 2, 3, 5, 7; else 5).
struct PeriodoAgenda
{
    QDate inicio, fim;
};
PeriodoAgenda PeriodoGuardado(const QDate &hoje);
void GuardarPeriodo(const PeriodoAgenda &p);
int DiasGuardados();
void GuardarDias(int dias);
// Accepts only the day counts the planner offers.
int DiasValidos(const QString &texto);

// The visible days as one HTML page: a column per day, its items by time,
// every text escaped.
QString Html(const QDate &primeiro, int dias, const QList<Item> &itens, const QString &titulo);

// "ddd dd/MM" headers of the days shown.
QStringList Cabecalhos(const QDate &primeiro, int dias);

} // namespace ConsultaAgenda
