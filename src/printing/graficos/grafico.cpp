/*
 * Builds the three ranked statistics queries for a date period and turns their rows into labels
 * and values, chart titles, value texts and colours. The menu action asks for a chart in a picker,
 * then for a period in a dialog that fills the shared PeriodoInicio, PeriodoFim and ModoTela
 * values. It then reads the rows under a wait cursor and shows them in TTelaGrafico.
 */
#include "printing/graficos/grafico.h"

#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportlayout.h"
#include "core/util/sharedparams.h"
#include "ground/money.h"
#include "platform/pickdialog.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"

#include <QApplication>
#include <iterator>
#include <QScopeGuard>

namespace Graficos {

QStringList Opcoes()
{
    // The order matches the Tipo enumerators one for one, because the picker's row index is cast
    // straight to Tipo.
    return {QStringLiteral("Qtde. pedidos por clientes"), QStringLiteral("Maiores pedidos/orçamentos"),
            QStringLiteral("Itens mais vendidos")};
}

ConsultaRelatorio Montar(Tipo tipo, const QDate &inicio, const QDate &fim)
{
    ConsultaRelatorio c;
    // Both bounds are bound by name and both are included, so a one-day period has the same start
    // and end date.
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    switch (tipo) {
    case Tipo::PedidosPorCliente:
        // FIRST caps the charts at 15, 20 and 25 entries. Ties in the total are then ordered by
        // label (column 2, or column 1 for items).
        c.sql = QStringLiteral("SELECT FIRST 15 c.IDCADASTRO, MAX(c.NOME) AS LABEL, COUNT(*) AS TOTAL FROM pedidos p "
                               "INNER JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO "
                               "WHERE (p.DATAPEDIDO >= :INICIO AND p.DATAPEDIDO <= :FIM) "
                               "GROUP BY c.IDCADASTRO ORDER BY 3 DESC, 2");
        break;
    case Tipo::MaioresPedidos:
        c.sql = QStringLiteral("SELECT FIRST 20 c.IDCADASTRO, MAX(c.NOME) AS LABEL, SUM(p.VALORTOTAL) AS TOTAL FROM pedidos p "
                               "INNER JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO "
                               "WHERE (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) "
                               "GROUP BY c.IDCADASTRO ORDER BY 3 DESC, 2");
        break;
    case Tipo::ItensMaisVendidos:
        c.sql = QStringLiteral("SELECT FIRST 25 i.DESCRICAO AS LABEL, SUM(i.QUANTIDADE) AS TOTAL FROM itenspedido i "
                               "INNER JOIN estoque e ON i.IDESTOQUE = e.IDESTOQUE "
                               "INNER JOIN pedidos p ON i.IDPEDIDO = p.IDPEDIDO "
                               "WHERE (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) "
                               "GROUP BY i.DESCRICAO ORDER BY 2 DESC, 1");
        break;
    }
    return c;
}

QList<Ponto> Ler(Tipo tipo, const QDate &inicio, const QDate &fim)
{
    const ConsultaRelatorio c = Montar(tipo, inicio, fim);
    DataSet qryGrafico(QStringLiteral("qryGrafico"));
    qryGrafico.setConnectionName(QLatin1String(TdmZUV::ConnectionName));
    AbrirConsulta(qryGrafico, c);
    QList<Ponto> pontos;
    // Rows arrive in the statement's order, largest first. The chart window uses this order to
    // number, stack and colour the bars.
    for (qryGrafico.first(); !qryGrafico.eof(); qryGrafico.next()) {
        Ponto p;
        p.rotulo = qryGrafico.fieldValue(QStringLiteral("LABEL")).toString().trimmed();
        const QVariant total = qryGrafico.fieldValue(QStringLiteral("TOTAL"));
        // Only the money chart passes its sum through Report::ValorMonetario before converting it.
        // Counts and quantities convert directly.
        p.valor = tipo == Tipo::MaioresPedidos ? Report::ValorMonetario(total).toDouble() : total.toDouble();
        pontos << p;
    }
    qryGrafico.close();
    return pontos;
}

QString Titulo(Tipo tipo, const QString &inicio, const QString &fim)
{
    QString t;
    switch (tipo) {
    case Tipo::PedidosPorCliente:
        t = QStringLiteral("Pedidos por Cliente  -  Período: ");
        break;
    case Tipo::MaioresPedidos:
        t = QStringLiteral("Maiores pedidos  -  Período: ");
        break;
    case Tipo::ItensMaisVendidos:
        t = QStringLiteral("Itens Mais Vendidos  -  Período: ");
        break;
    }
    // The dates appear exactly as the period strings hold them; they are not reformatted.
    return t + inicio + QStringLiteral(" à ") + fim;
}

QString TextoValor(Tipo tipo, double valor)
{
    if (tipo == Tipo::MaioresPedidos) {
        const Money m = Money::fromDouble(valor);
        // A negative amount is shown as its absolute value in parentheses. Counts and quantities
        // are rounded to whole numbers with Brazilian grouping, so 12345.6 becomes "12.346".
        return m.isNegative() ? QLatin1Char('(') + (-m).format(u"#,##0.00") + QLatin1Char(')') : m.format(u"#,##0.00");
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qRound64(valor));
}

QColor Cor(int i)
{
    // Kelly's colours of greatest contrast (white and black left out), then
    // five more: no two alike and none too pale to see on white.
    static const QRgb cores[] = {0xF3C300, 0x875692, 0xF38400, 0x0067A5, 0xBE0032, 0xC2B280, 0x848482, 0x008856,
                                 0xE68FAC, 0xA1CAF1, 0xF99379, 0x604E97, 0x5E8C31, 0xB3446C, 0xA0522D, 0x882D17,
                                 0x8DB600, 0x654522, 0xE25822, 0x2B3D26, 0x17BECF, 0x9467BD, 0x2CA02C, 0xFF4FA0,
                                 0x00008B};
    constexpr int n = int(std::size(cores));
    // The double modulo wraps any index into the table, including negative ones. For example, i =
    // 27 gives entry 2 and i = -1 gives entry 24.
    return QColor::fromRgb(cores[((i % n) + n) % n]);
}

} // namespace Graficos

void Relatorios_GraficosEstatisticasClick(QWidget *parent)
{
    TPickDialog pick(parent);
    pick.setListFontSize(12);
    pick.setItems(Graficos::Opcoes());
    pick.setCaption(QStringLiteral("Gráficos / Estatísticas"));
    pick.setCancelCaption(QStringLiteral("Cancelar"));
    pick.resize(340, 200);
    if (!pick.Execute())
        return;
    const int escolha = pick.itemIndex();
    // A cancelled picker or an empty selection ends here with nothing shown.
    if (escolha < 0)
        return;
    const auto tipo = static_cast<Graficos::Tipo>(escolha);
    // ModoTela starts at -1, and the chart goes on only if the period dialog leaves it at 0. The
    // shared period strings are cleared first, so a period from an earlier run is not reused.
    ModoTela = -1;
    {
        // The block closes and destroys the period dialog before the query runs.
        TTelaPeriodo periodo(parent);
        PeriodoInicio.clear();
        PeriodoFim.clear();
        periodo.exec();
    }
    if (ModoTela != 0)
        return;
    QList<Graficos::Ponto> pontos;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor when the block ends, even if reading throws.
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        pontos = Graficos::Ler(tipo, LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim));
    }
    TTelaGrafico tela(parent);
    tela.mostrar(tipo, pontos, Graficos::Titulo(tipo, PeriodoInicio, PeriodoFim));
    tela.setWindowState(tela.windowState() | Qt::WindowMaximized);
    tela.exec();
}
