#pragma once

#include "ground/money.h"
#include "platform/dataset/dataset.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The order list without its widgets: the statement of the filters, the type
// entries, the sort columns, the sum, the export name and the row colours.
namespace ConsultaPedidos {

// The order and customer columns the order list and the agenda read.
extern const QString ColunasPedidoCliente;

// The roles of the window, handed in by each opener.
enum class Modo { Lista, NaoRecebidos, Historico, Copia };

struct Filtro
{
    Modo modo = Modo::Lista;
    QString tipo = QStringLiteral("TODOS");
    QString status = QStringLiteral("Todos");
    bool periodo = false;            // by order date, both days included
    QDate inicio, fim;
    std::optional<bool> recebido;    // none: every order
    bool ascendente = false;
    QString ordem;                   // a grid field to sort by; empty: the order date
    // Copy chooser: the customer's other orders.
    int idCadastro = 0;
    int idPedidoAtual = 0;
};

// "TODOS", "GRÁFICA", "NORMAL", "ORÇAMENTO", ("AVULSO"), "OUTROS", "BOLETOS" and
// the month entries of the previous month and the three following ("MARÇO/2025").
QStringList OpcoesTipo(const QDate &hoje, bool copia);
QStringList OpcoesStatus();
// True for the month entries, which select by the order's description.
bool EntradaMes(const QString &tipo);

// The column a grid field sorts by (fixed list); empty when the field is not sortable.
QString ColunaOrdem(const QString &campo);

// The listing as the window reads it, on demand: the columns its grid, printout,
// QR code and copy chooser use, keyed by the order's number.
OnDemandQuery Listagem(const Filtro &f);
// The same listing as one statement, values bound.
ConsultaRelatorio Montar(const Filtro &f);

// Sum of VALORTOTAL over the rows of the open list: the server's total read with
// the count for a list read on demand, else walked (moving to the last row).
Money Somar(DataSet &lista);

// "zuv_pedidos_<status in lower case>_<ddMMyyyy><HHmmss>".
QString NomeArquivo(const QString &status, const QDateTime &agora);

// Row background: received wins, then pending or cancelled, then odd/even.
QColor CorLinha(int recNo, const QString &status, bool recebido);

// The print subtitle: the type and the period's dates, also when the period box
// is unticked (then they are the dates the edits hold).
QString Subtitulo(const QString &tipo, const QDate &inicio, const QDate &fim);

} // namespace ConsultaPedidos
