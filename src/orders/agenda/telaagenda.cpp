/*
 * Loads the orders for a period, and optionally one courier, into dmZUV->qryCalendario, turns its
 * rows into planner items and shows m_dias days starting at m_dia. AbrirCalendario rebuilds the
 * query, then calls carregarItens and irParaDia, so the items, the order count and the button
 * states follow every reload. Selecting an item moves the query to that order's row, and the side
 * panel is filled from that record. Opening an order, the QR code, the print choice, the file name
 * and the printer are static std::function hooks that can be replaced. FormClose saves the period
 * once as the dialog closes.
 */
#include "orders/agenda/telaagenda.h"
#include "ground/acessoarquivo.h"

#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/agenda/planejador.h"
#include "orders/agenda/telaperiodograde.h"
#include "orders/pedido/telapedido.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "printing/telaimprimir.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>

// Default hook: the client's register is opened first, then the order, each by its own id.
std::function<void(QWidget *, int, int)> TTelaAgenda::AbrirPedido = [](QWidget *dono, int idCadastro, int idPedido) {
    PainelClientes::AbrirCadastroCliente(idCadastro);
    TTelaPedido::AbrirPedido(dono, idPedido);
};
// No default: while it is empty, bbQrCode stays disabled (see dsAgendaDataChange) and
// bbQrCodeClick calls nothing.
std::function<void(QWidget *, DataSet *)> TTelaAgenda::GerarQrCode;
std::function<int(QWidget *)> TTelaAgenda::EscolherImpressao = [](QWidget *pai) {
    return TTelaImprimir::Escolher(60, QStringLiteral("Agenda"),
                                   {QStringLiteral("Agenda (Impressão Direta)"), QStringLiteral("Agenda (HTML)")}, pai);
};
std::function<QString(QWidget *, const QString &)> TTelaAgenda::EscolherArquivoHtml = [](QWidget *pai, const QString &sugestao) {
    return QFileDialog::getSaveFileName(pai, QStringLiteral("Exportar estrutura"), sugestao,
                                        QStringLiteral("Arquivos HTML (*.html);;Todos os arquivos (*)"));
};
// Only an accepted dialog returns true, so cancelling the print dialog prints nothing.
std::function<bool(QWidget *, QPrinter &)> TTelaAgenda::EscolherImpressora = [](QWidget *pai, QPrinter &printer) {
    QPrintDialog dialogo(&printer, pai);
    return dialogo.exec() == QDialog::Accepted;
};

TTelaAgenda::TTelaAgenda(QWidget *parent) : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaAgenda"))
{
    montarTela();
    // Restore runs after montarTela, once the window's widgets exist.
    FormPlacement1.restore();
    dsAgenda = new DataSource(QStringLiteral("dsAgenda"), dmZUV->qryCalendario, this);
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbAlterar, &QPushButton::clicked, this, &TTelaAgenda::bbAlterarClick);
    connect(bbAtualiza, &QPushButton::clicked, this, &TTelaAgenda::bbAtualizaClick);
    connect(bbImprimir, &QPushButton::clicked, this, &TTelaAgenda::bbImprimirClick);
    connect(bbQrCode, &QPushButton::clicked, this, &TTelaAgenda::bbQrCodeClick);
    // The arrows page by the number of days shown: with 5 days starting on day 10, the next arrow
    // goes to day 15.
    connect(botaoAnterior, &QToolButton::clicked, this, [this] { irParaDia(m_dia.addDays(-m_dias)); });
    connect(botaoProximo, &QToolButton::clicked, this, [this] { irParaDia(m_dia.addDays(m_dias)); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, &TTelaAgenda::irParaDia);
    // Paging the month moves the planner to the same day of the new month.
    connect(MonthCalendar1, &QCalendarWidget::currentPageChanged, this, [this](int ano, int mes) {
        // With no day chosen yet, there is nothing to move.
        if (!m_dia.isValid())
            return;
        const QDate primeiro(ano, mes, 1);
        // The day is clamped to the new month's length: from day 31, paging to a 30-day month
        // gives day 30.
        const QDate dia(ano, mes, std::min(m_dia.day(), primeiro.daysInMonth()));
        if (dia != m_dia)
            irParaDia(dia);
        // The order shown may be in no visible day now.
        DBPlanner->selecionar(-1);
        limparPainel();
    });
    connect(DBPlanner, &TDBPlanner::itemDuploClique, this, &TTelaAgenda::DBPlannerItemDblClick);
    connect(DBPlanner, &TDBPlanner::itemSelecionado, this, &TTelaAgenda::itemSelecionado);
    for (QPushButton *b : std::as_const(botoesDias))
        connect(b, &QPushButton::clicked, this, [this, b] {
            // Each button's text is its day count. The count is saved so that DiasGuardados
            // returns it the next time the window opens.
            mostrarDias(b->text().toInt());
            ConsultaAgenda::GuardarDias(m_dias);
        });

    // m_periodo, m_dia and m_dias must all be set before AbrirCalendario, which reads them through
    // Montar and irParaDia.
    m_periodo = ConsultaAgenda::PeriodoGuardado(QDate::currentDate());
    m_dia = QDate::currentDate();
    m_dias = ConsultaAgenda::DiasGuardados();
    AbrirCalendario();
    mostrarDias(m_dias);
}

TTelaAgenda::~TTelaAgenda() = default;

void TTelaAgenda::AbrirCalendario()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including an exception from Montar or
    // AbrirConsulta.
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const ConsultaRelatorio c = ConsultaAgenda::Montar(m_periodo.inicio, m_periodo.fim, m_entregador);
    DataSet *q = dmZUV->qryCalendario;
    AbrirConsulta(*q, c);
    lbPeriodo->setText(m_periodo.inicio.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  -  ")
                       + m_periodo.fim.toString(QStringLiteral("dd.MM.yyyy")));
    // The items are loaded before irParaDia, so the planner already holds the new items when it is
    // set to the days to show.
    carregarItens();
    irParaDia(m_dia);
}

void TTelaAgenda::carregarItens()
{
    DataSet *q = dmZUV->qryCalendario;
    // A new item list can give an old index a different order, so the side panel is cleared
    // together with it.
    DBPlanner->setItens(ConsultaAgenda::Itens(*q));
    limparPainel();
    // A closed query counts as zero orders.
    lbQtdPedidos->setText(QString::number(q->active() ? q->recordCount() : 0));
    dsAgendaDataChange();
}

void TTelaAgenda::UpdateHeaders()
{
    // The planner starts at m_dia, not at the start of the period, and shows m_dias days.
    DBPlanner->setPeriodo(m_dia, m_dias);
}

void TTelaAgenda::irParaDia(const QDate &dia)
{
    m_dia = dia;
    MonthCalendar1->setSelectedDate(dia);
    UpdateHeaders();
}

void TTelaAgenda::mostrarDias(int dias)
{
    // m_dias takes whatever DiasValidos returns for the count given as text.
    m_dias = ConsultaAgenda::DiasValidos(QString::number(dias));
    UpdateHeaders();
}

void TTelaAgenda::dsAgendaDataChange()
{
    const DataSet *q = dmZUV->qryCalendario;
    // Imprimir needs rows. QRCode also needs the GerarQrCode hook to be set.
    const bool temLinhas = q->active() && !q->isEmpty();
    bbImprimir->setEnabled(temLinhas);
    bbQrCode->setEnabled(temLinhas && GerarQrCode);
}

void TTelaAgenda::aplicarFiltro(const QDate &inicio, const QDate &fim, const std::optional<QString> &entregador,
                                const QString &nome)
{
    m_periodo = {inicio, fim};
    m_entregador = entregador;
    // The planner reopens at the first day of the new period.
    m_dia = inicio;
    lbEntregador->setText(nome);
    AbrirCalendario();
    // When the filter finds no orders, the user is told and the query is closed. carregarItens
    // then sets the count to 0 and disables Imprimir and QRCode.
    if (!dmZUV->qryCalendario->isEmpty()) {
        irParaDia(inicio);
    } else {
        Prompt::information(QStringLiteral("Não existem registros de pedidos para o período selecionado!"));
        dmZUV->qryCalendario->close();
        carregarItens();
    }
}

void TTelaAgenda::bbAlterarClick()
{
    // The filter opens on the period kind last chosen in it (day, month, year).
    TTelaPeriodoGrade filtro(this, TipoPeriodo);
    // Cancelling leaves the current period, courier and query as they were.
    if (filtro.exec() != QDialog::Accepted)
        return;
    const Periodo p = filtro.periodo();
    aplicarFiltro(p.inicio, p.fim, filtro.entregador(), filtro.nomeEntregador());
}

void TTelaAgenda::bbAtualizaClick()
{
    DataSet *q = dmZUV->qryCalendario;
    // A query closed by an empty filter is rebuilt from the stored period, because it cannot be
    // refreshed. An open one is refreshed with the same filter and its items are reloaded.
    if (!q->active()) {
        AbrirCalendario();
        return;
    }
    q->refresh();
    carregarItens();
}

void TTelaAgenda::itemSelecionado(int indice)
{
    const QList<ConsultaAgenda::Item> &itens = DBPlanner->itens();
    DataSet *q = dmZUV->qryCalendario;
    // An out-of-range index or a closed query leaves the panel as it is.
    if (indice < 0 || indice >= itens.size() || !q->active())
        return;
    // linha is 0-based and the record number 1-based: the item with linha 0 is record 1. The
    // fields below read that record.
    q->setRecNo(itens[indice].linha + 1);
    // A missing field gives empty text, so a query without that column leaves its label blank.
    const auto texto = [q](const char *campo) {
        const Field *f = q->findField(QLatin1String(campo));
        return f ? f->asString() : QString();
    };
    lbCliente->setText(texto("NOME"));
    // One phone a line: the panel is narrow.
    QStringList fones{texto("CELULAR"), texto("TELEFONE")};
    // An empty phone is dropped, so it leaves no blank line.
    fones.removeAll(QString());
    lbTelefones->setText(fones.join(QLatin1Char('\n')));
    lbDestinatario->setText(texto("DESTINATARIO"));
    const ConsultaAgenda::Item &it = itens[indice];
    // The format is the id, three spaces, the date as dd/MM/yyyy, two spaces, then the time as
    // HH:mm.
    lbPedido->setText(QString::number(it.idPedido) + QStringLiteral("   ") + it.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral("  ") + it.inicio.toString(QStringLiteral("HH:mm")));
    lbStatus->setText(texto("STATUS"));
    lbRemessa->setText(texto("REMESSA"));
}

void TTelaAgenda::limparPainel()
{
    for (QLabel *l : {lbCliente, lbTelefones, lbDestinatario, lbPedido, lbStatus, lbRemessa})
        l->clear();
}

void TTelaAgenda::DBPlannerItemDblClick(int indice)
{
    const QList<ConsultaAgenda::Item> &itens = DBPlanner->itens();
    // The same guard as itemSelecionado. The hook may also be empty.
    if (indice < 0 || indice >= itens.size() || !dmZUV->qryCalendario->active())
        return;
    if (AbrirPedido)
        AbrirPedido(this, itens[indice].idCadastro, itens[indice].idPedido);
}

void TTelaAgenda::bbQrCodeClick()
{
    // The shared ModoTela and DataSetQrcode are set before the hook is called, and also when there
    // is no hook.
    ModoTela = 1;
    DataSetQrcode = dmZUV->qryCalendario;
    if (GerarQrCode)
        GerarQrCode(this, dmZUV->qryCalendario);
}

void TTelaAgenda::imprimir(QPrinter &printer)
{
    QPainter p(&printer);
    // An inactive painter means the printer did not start, so nothing is printed.
    if (!p.isActive())
        return;
    Planejador::Geometria g;
    g.primeiro = m_dia;
    g.dias = m_dias;
    // The printed hours come from HorasImpressao, not from the screen's geometry.
    const QPair<int, int> horas = Planejador::HorasImpressao(m_dia, m_dias, DBPlanner->itens());
    g.horaInicial = horas.first;
    g.horaFinal = horas.second;
    const QRectF pagina = printer.pageLayout().paintRectPixels(printer.resolution());
    // Screen sizes are in 96-dpi pixels and are scaled to the printer's resolution: at 600 dpi the
    // scale is 6.25, and the 48-px hour ruler becomes 300 device pixels.
    const double escala = printer.resolution() / 96.0;
    g.area = QRectF(0, 0, pagina.width(), pagina.height());
    g.larguraHoras *= escala;
    g.alturaTitulo *= escala;
    g.alturaCabecalho *= escala;
    const Planejador::Geometria tela = DBPlanner->geometria();
    // The printout keeps the screen's minimum box sizes, scaled, so small items stay readable on
    // paper.
    g.alturaMinima = tela.alturaMinima * escala;
    g.larguraMinima = tela.larguraMinima * escala;
    Planejador::Desenhar(p, g, DBPlanner->itens());
    // The orders of the "+N" boxes, named on the pages after the planner.
    const QStringList lista = Planejador::ListaMais(Planejador::Dispor(g, DBPlanner->itens()), DBPlanner->itens());
    if (lista.isEmpty())
        return;
    QFont fonte = DBPlanner->font();
    // The font is 12 px scaled, never below 6: a scale of 6.25 gives 75 px.
    fonte.setPixelSize(std::max(6, int(12 * escala)));
    p.setFont(fonte);
    const double linha = p.fontMetrics().height() * 1.2;
    // y starts at the page height, so the first line forces newPage and the list always begins on
    // a fresh page after the planner.
    double y = pagina.height();
    for (const QString &texto : lista) {
        if (y + linha > pagina.height()) {
            printer.newPage();
            y = 0;
        }
        p.drawText(QRectF(0, y, pagina.width(), linha), Qt::AlignLeft | Qt::AlignVCenter, texto);
        y += linha;
    }
}

QString TTelaAgenda::html() const
{
    // The HTML comes from the planner's visible days and items, not from the query.
    return ConsultaAgenda::Html(m_dia, m_dias, DBPlanner->itens(), QStringLiteral("AGENDA DE ENTREGAS"));
}

void TTelaAgenda::bbImprimirClick()
{
    const DataSet *q = dmZUV->qryCalendario;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para impressão!"));
        return;
    }
    // Without a chooser hook, the answer is 0 and nothing happens.
    const int escolha = EscolherImpressao ? EscolherImpressao(this) : 0;
    if (escolha == 601) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Agenda"));
        if (EscolherImpressora && EscolherImpressora(this, printer))
            imprimir(printer);
    } else if (escolha == 602) {
        // A folder of the user's, never the program's.
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The suggested name is "agenda_", today's date as ddMMyyyy, then ".html", in the
        // Documents folder.
        const QString sugestao = QDir(pasta).filePath(QStringLiteral("agenda_")
                                                      + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                                                      + QStringLiteral(".html"));
        QString arquivo = EscolherArquivoHtml ? EscolherArquivoHtml(this, sugestao) : QString();
        if (arquivo.isEmpty())
            return;
        // A name with no extension gets ".html"; one with another extension is kept as typed.
        if (QFileInfo(arquivo).suffix().isEmpty())
            arquivo += QStringLiteral(".html");
        QSaveFile f(arquivo);
        // With QSaveFile, an existing file is only replaced when the save completes. A failure in
        // open, write or ConcluirGravacao gives the same single error message.
        if (!f.open(QIODevice::WriteOnly) || f.write(html().toUtf8()) < 0 || !ConcluirGravacao(f))
            Prompt::error(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
    }
}

// As the window closes, never as it is destroyed. A settings file that cannot be
// written is told and the window goes all the same.
void TTelaAgenda::FormClose()
{
    // m_fechado makes the save run only once, even when done is called more than once.
    if (m_fechado)
        return;
    m_fechado = true;
    // The period saved here is what PeriodoGuardado returns when the window opens again.
    FieldDataLink::guarded([this] { ConsultaAgenda::GuardarPeriodo(m_periodo); });
}

void TTelaAgenda::done(int r)
{
    // Saving before QDialog::done means Fechar, Esc and the window's close button all save, since
    // each ends in done.
    FormClose();
    QDialog::done(r);
}
