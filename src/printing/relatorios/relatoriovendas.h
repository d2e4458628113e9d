#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class DataSet;
class QWidget;

// The sale report ("Vendas") and the items-sold report ("Itens Vendidos") of
// the "Relatórios" menu.

// The choices of the sale report, as the shared parameters hand them over.
struct FiltroVendas
{
    QDate inicio, fim;
    int tipoData = 10;     // 10 order date, 20 billing date, 30 payment date
    int tipoVenda = 100;   // 100 every sale, 101 every order but the counter sale, 102 counter sales
    QString vendedor = QStringLiteral("TODOS");   // an attendant's login, or "TODOS"
    bool excetoOrcamentos = false;
};

// From PeriodoInicio, PeriodoFim, ParametroInteiro, ModoTela, ParametroTexto, ExcetoOrcamentos.
FiltroVendas FiltroVendasAtual();

// A report's statement with its bound values (":NAME") and the caption line
// that tells what it selected.
struct ConsultaRelatorio
{
    QString sql;
    QVariantMap params;
    QString legenda;
};

// Closes the data set, gives it the statement and its values, and opens it.
void AbrirConsulta(DataSet &ds, const ConsultaRelatorio &c);

ConsultaRelatorio MontarConsultaVendas(const FiltroVendas &f);
// Every product sold in the period ranked by quantity, or (with a product key)
// that product's sales day by day.
ConsultaRelatorio MontarConsultaItensVendidos(const QDate &inicio, const QDate &fim,
                                              std::optional<int> idEstoque = std::nullopt);

// The layouts, ready for their rows.
Report::ReportLayout TReportVendas(const DadosEmpresa &empresa, const FiltroVendas &f, const QString &legenda);
Report::ReportLayout TReportItensVendidos(const DadosEmpresa &empresa, const QString &titulo, bool umProduto);

// Lists the orders chosen by the shared parameters in a preview; says so when
// there is none.
void RelatorioVendas(QWidget *parent = nullptr);
// ModoTela 2: the product at tbEstoque's current row day by day; else every product.
void RelatorioItensVendidos(QWidget *parent = nullptr);

// The menu commands.
void Relatorios_VendasClick(QWidget *parent = nullptr);
void Relatorio_ItensVendidosClick(QWidget *parent = nullptr);
