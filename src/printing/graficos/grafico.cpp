#include "printing/graficos/grafico.h"

#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportlayout.h"
#include "core/shell/sharedparams.h"
#include "core/util/money.h"
#include "platform/pickdialog.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"

#include <QApplication>
#include <cmath>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <QValueAxis>

namespace Graficos {

QStringList Opcoes()
{
    return {QStringLiteral("Qtde. pedidos por clientes"), QStringLiteral("Maiores pedidos/orçamentos"),
            QStringLiteral("Itens mais vendidos")};
}

ConsultaRelatorio Montar(Tipo tipo, const QDate &inicio, const QDate &fim)
{
    ConsultaRelatorio c;
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    switch (tipo) {
    case Tipo::PedidosPorCliente:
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
    for (qryGrafico.first(); !qryGrafico.eof(); qryGrafico.next()) {
        Ponto p;
        p.rotulo = qryGrafico.fieldValue(QStringLiteral("LABEL")).toString().trimmed();
        const QVariant total = qryGrafico.fieldValue(QStringLiteral("TOTAL"));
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
    return t + inicio + QStringLiteral(" à ") + fim;
}

QString TextoValor(Tipo tipo, double valor)
{
    if (tipo == Tipo::MaioresPedidos) {
        const Money m = Money::fromDouble(valor);
        return m.isNegative() ? QLatin1Char('(') + (-m).format(u"#,##0.00") + QLatin1Char(')') : m.format(u"#,##0.00");
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qRound64(valor));
}

} // namespace Graficos

TTelaGrafico::TTelaGrafico(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaGrafico"));
    setWindowTitle(QStringLiteral("Estatísticas"));
    auto *raiz = new QVBoxLayout(this);
    LabelTitulo = new QLabel(this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont f = LabelTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LabelTitulo->setFont(f);
    LabelTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(LabelTitulo);
    DBChart2 = new QChartView(this);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setRenderHint(QPainter::Antialiasing);
    raiz->addWidget(DBChart2, 1);
    auto *base = new QHBoxLayout;
    base->addStretch();
    bbCancelar1 = new QPushButton(QStringLiteral("Fechar"), this);
    bbCancelar1->setObjectName(QStringLiteral("bbCancelar1"));
    base->addWidget(bbCancelar1);
    raiz->addLayout(base);
    connect(bbCancelar1, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 660);
}

void TTelaGrafico::mostrar(Graficos::Tipo tipo, const QList<Graficos::Ponto> &pontos, const QString &titulo)
{
    LabelTitulo->setText(titulo);
    auto *chart = new QChart;
    chart->setTitle(QString());
    chart->setAnimationOptions(QChart::NoAnimation);
    if (tipo == Graficos::Tipo::ItensMaisVendidos) {
        auto *pizza = new QPieSeries(chart);
        for (const Graficos::Ponto &p : pontos) {
            // Chart labels take rich text: names are shown as written.
            QPieSlice *fatia = pizza->append(p.rotulo.toHtmlEscaped(), p.valor);
            fatia->setLabel(p.rotulo.toHtmlEscaped() + QStringLiteral(": ") + Graficos::TextoValor(tipo, p.valor));
            fatia->setLabelVisible(true);
        }
        chart->addSeries(pizza);
        chart->legend()->setAlignment(Qt::AlignRight);
    } else {
        // One set per bar: each customer gets its own colour and legend entry.
        auto *barras = new QBarSeries(chart);
        for (const Graficos::Ponto &p : pontos) {
            auto *set = new QBarSet(p.rotulo.toHtmlEscaped(), barras);
            set->append(p.valor);
            barras->append(set);
        }
        barras->setLabelsVisible(true);
        chart->addSeries(barras);
        auto *eixoX = new QBarCategoryAxis(chart);
        eixoX->append(QStringLiteral("Clientes"));
        chart->addAxis(eixoX, Qt::AlignBottom);
        barras->attachAxis(eixoX);
        auto *eixoY = new QValueAxis(chart);
        double maximo = 0;
        for (const Graficos::Ponto &p : pontos)
            maximo = std::max(maximo, p.valor);
        if (tipo == Graficos::Tipo::MaioresPedidos) {
            eixoY->setLabelFormat(QStringLiteral("%.2f"));
            eixoY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
            eixoY->applyNiceNumbers();
        } else {
            // Counts: whole numbers on the axis.
            const int topo = int(std::ceil(maximo)) + 1;
            eixoY->setLabelFormat(QStringLiteral("%.0f"));
            eixoY->setRange(0, topo);
            if (topo <= 10)
                eixoY->setTickCount(topo + 1);
            else
                eixoY->applyNiceNumbers();
        }
        chart->addAxis(eixoY, Qt::AlignLeft);
        barras->attachAxis(eixoY);
        chart->legend()->setAlignment(Qt::AlignRight);
    }
    QChart *antigo = DBChart2->chart();
    DBChart2->setChart(chart);
    delete antigo;
}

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
    if (escolha < 0)
        return;
    const auto tipo = static_cast<Graficos::Tipo>(escolha);
    ModoTela = -1;
    {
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
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        pontos = Graficos::Ler(tipo, LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim));
    }
    TTelaGrafico tela(parent);
    tela.mostrar(tipo, pontos, Graficos::Titulo(tipo, PeriodoInicio, PeriodoFim));
    tela.setWindowState(tela.windowState() | Qt::WindowMaximized);
    tela.exec();
}
