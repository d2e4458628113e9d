#pragma once
#include "platform/dataset/consultasql.h"
#include "ground/money.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

class DataSet;

// The payments list without its widgets: the statement over the customer
// orders' instalments, the totals, the period shortcuts, the export name and
// the row colours.
namespace ConsultaPagamentos {

struct Filtro
{
    QString status = QStringLiteral("Todos"); // "Todos", "Recebido", "Pendente", "Cancelado"
    bool periodo = true;                      // by due date, both days included
    QDate inicio;
    QDate fim;
    QString ordem;                            // one of OpcoesOrdem(); others sort by payment date
};

QStringList OpcoesStatus();
QStringList OpcoesOrdem();
QStringList OpcoesAtalho();

// The sort column for the text of the sort option (fixed list).
QString ColunaOrdem(const QString &ordem);
// SELECT of the list: customer and instalment columns, values bound.
ConsultaSql MontarConsulta(const Filtro &filtro);

struct Totais
{
    Money valor;
    Money pago;
};
// Sum of VALOR and VALORPAGO over the rows of the open list.
Totais Somar(DataSet &lista);

// A period shortcut applied to the dates: each date changes or not, and each
// date edit is enabled or not.
struct Atalho
{
    QDate inicio;
    QDate fim;
    bool inicioLigado = true;
    bool fimLigado = true;
};
Atalho AplicarAtalho(const QString &atalho, const QDate &inicio, const QDate &fim, const QDate &hoje);

// "pagamentos_<status in lower case>_<ddMMyyyy>".
QString NomeArquivo(const QString &status, const QDate &hoje);

// Row background: light green received, light red overdue and unpaid, else
// light yellow on odd record numbers and white on even ones.
QColor CorLinha(int recNo, bool recebido, const QDate &vencimento, const QDate &pagamento, const QDate &hoje);

} // namespace ConsultaPagamentos
