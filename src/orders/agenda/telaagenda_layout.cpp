/*
 * Builds the agenda window's widgets and layout: the planner takes the free width, and a side
 * panel 330 px wide holds the order labels, a month calendar, the day-count buttons, a status
 * colour legend, the paging arrows and the action buttons. montarTela only creates the widgets and
 * fills the member pointers. The constructor connects the signals afterwards, so this must run
 * before any of those pointers is used. The object names set here identify each widget.
 */
#include "orders/agenda/telaagenda.h"

#include "orders/agenda/planejador.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

void TTelaAgenda::montarTela()
{
    setObjectName(QStringLiteral("TelaAgenda"));
    setWindowTitle(QStringLiteral("Agenda"));
    setWindowState(windowState() | Qt::WindowMaximized);
    // Its normal size (when the user left it normal) fits a laptop's screen.
    resize(1200, 680);
    auto *raiz = new QHBoxLayout(this);

    DBPlanner = new TDBPlanner(this);
    // Stretch 1 gives the planner all the width the fixed-width panel leaves.
    raiz->addWidget(DBPlanner, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(330);
    auto *lado = new QVBoxLayout(Panel1);
    auto *dados = new QFormLayout;
    dados->setRowWrapPolicy(QFormLayout::DontWrapRows);
    // Plain text shows names containing < or & literally. The Ignored horizontal policy lets a
    // label be narrower than its text, so word wrap can work inside the fixed panel.
    auto valor = [this](const char *nome, const QString &texto = QString()) {
        auto *l = new QLabel(texto, Panel1);
        l->setObjectName(QLatin1String(nome));
        l->setTextFormat(Qt::PlainText);
        // Long names wrap inside the narrow panel instead of being cut.
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lbCliente = valor("lbCliente");
    lbTelefones = valor("lbTelefones");
    lbDestinatario = valor("lbDestinatario");
    lbPedido = valor("lbPedido");
    lbPedido->setToolTip(QStringLiteral("Data para entrega / Hora para entrega"));
    lbStatus = valor("lbStatus");
    lbRemessa = valor("lbRemessa");
    // Before any filter, the courier shows "-" and the count "0". The order labels stay empty
    // until an order is selected.
    lbEntregador = valor("lbEntregador", QStringLiteral("-"));
    lbPeriodo = valor("lbPeriodo");
    lbQtdPedidos = valor("lbQtdPedidos", QStringLiteral("0"));
    dados->addRow(QStringLiteral("Cliente:"), lbCliente);
    dados->addRow(QStringLiteral("Telefone(s):"), lbTelefones);
    dados->addRow(QStringLiteral("Destinatário:"), lbDestinatario);
    dados->addRow(QStringLiteral("Pedido:"), lbPedido);
    dados->addRow(QStringLiteral("Status:"), lbStatus);
    dados->addRow(QStringLiteral("Remessa:"), lbRemessa);
    dados->addRow(QStringLiteral("Entregador:"), lbEntregador);
    dados->addRow(QStringLiteral("Período selecionado:"), lbPeriodo);
    dados->addRow(QStringLiteral("Qtd. Pedidos:"), lbQtdPedidos);
    lado->addLayout(dados);

    lado->addWidget(new QLabel(QStringLiteral("Selecione o dia para visualização"), Panel1));
    MonthCalendar1 = new QCalendarWidget(Panel1);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    // Month and day names are shown in Brazilian Portuguese, weeks start on Sunday and there are
    // no week numbers.
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    lado->addWidget(MonthCalendar1);

    lado->addWidget(new QLabel(QStringLiteral("Dias para visualizar no calendário"), Panel1));
    auto *dias = new QHBoxLayout;
    // The constructor reads each button's text back with toInt() as the day count, so the text
    // must stay a plain number.
    for (int n : {1, 2, 3, 5, 7}) {
        auto *b = new QPushButton(QString::number(n), Panel1);
        b->setObjectName(QStringLiteral("botaoDias%1").arg(n));
        b->setFixedWidth(36);
        botoesDias << b;
        dias->addWidget(b);
    }
    dias->addStretch();
    lado->addLayout(dias);

    auto *legenda = new QGridLayout;
    int i = 0;
    for (const char *status : {"Processando", "Pendente", "Entregue", "Finalizado", "Cancelado"}) {
        auto *cor = new QLabel(Panel1);
        cor->setFixedSize(14, 14);
        cor->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;")
                               .arg(ConsultaAgenda::CorStatus(QLatin1String(status))->name()));
        legenda->addWidget(cor, i, 0);
        legenda->addWidget(new QLabel(QStringLiteral("= ") + QLatin1String(status), Panel1), i, 1);
        ++i;
    }
    lado->addLayout(legenda);
    lado->addStretch();

    auto *nav = new QHBoxLayout;
    botaoAnterior = new QToolButton(Panel1);
    botaoAnterior->setObjectName(QStringLiteral("botaoAnterior"));
    botaoAnterior->setArrowType(Qt::LeftArrow);
    botaoProximo = new QToolButton(Panel1);
    botaoProximo->setObjectName(QStringLiteral("botaoProximo"));
    botaoProximo->setArrowType(Qt::RightArrow);
    nav->addWidget(botaoAnterior);
    nav->addWidget(botaoProximo);
    nav->addStretch();
    lado->addLayout(nav);
    auto *botoes = new QGridLayout;
    auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        return b;
    };
    bbAlterar = botao("bbAlterar", QStringLiteral("Alterar Filtro"), QString());
    bbAtualiza = botao("bbAtualiza", QStringLiteral("Atualizar"), QStringLiteral("Atualizar registros do calendário"));
    bbImprimir = botao("bbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir dias visulizados na agenda"));
    bbQrCode = botao("bbQrCode", QStringLiteral("QRCode"), QStringLiteral("Gerar QRCODE com dados do registro selecionado"));
    bbFechar = botao("bbFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar tela"));
    botoes->addWidget(bbAlterar, 0, 0);
    botoes->addWidget(bbAtualiza, 0, 1);
    botoes->addWidget(bbImprimir, 1, 0);
    botoes->addWidget(bbQrCode, 1, 1);
    // Fechar spans both columns of the third row.
    botoes->addWidget(bbFechar, 2, 0, 1, 2);
    lado->addLayout(botoes);
    raiz->addWidget(Panel1);
}
