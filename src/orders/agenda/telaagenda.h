#pragma once

#include "orders/agenda/consultaagenda.h"
#include "platform/placement.h"

#include <QDialog>
#include <functional>
#include <optional>

class DataSet;
class DataSource;
class QCalendarWidget;
class QLabel;
class QPrinter;
class QPushButton;
class QToolButton;
class TDBPlanner;

// "Agenda": the orders to deliver in a period in a day planner, filtered by
// period and courier; opens an order, prints the visible days or saves them as HTML.
class TTelaAgenda : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaAgenda(QWidget *parent = nullptr);
    ~TTelaAgenda() override;

    // Windows and dialogs built elsewhere or replaced by tests.
    static std::function<void(QWidget *, int idCadastro, int idPedido)> AbrirPedido;
    static std::function<void(QWidget *, DataSet *)> GerarQrCode;
    // The print chooser's answer: 601 print, 602 HTML, else nothing.
    static std::function<int(QWidget *)> EscolherImpressao;
    // The HTML file to write; empty when cancelled.
    static std::function<QString(QWidget *, const QString &sugestao)> EscolherArquivoHtml;
    // Sets the printer up; false when cancelled.
    static std::function<bool(QWidget *, QPrinter &)> EscolherImpressora;

    ConsultaAgenda::PeriodoAgenda periodo() const { return m_periodo; }
    std::optional<QString> entregador() const { return m_entregador; }
    QDate diaAtual() const { return m_dia; }
    int diasExibidos() const { return m_dias; }

    void AbrirCalendario();
    void UpdateHeaders();
    void mostrarDias(int dias);
    void irParaDia(const QDate &dia);
    void bbAlterarClick();
    void bbAtualizaClick();
    void bbImprimirClick();
    void bbQrCodeClick();
    void DBPlannerItemDblClick(int indice);
    void itemSelecionado(int indice);
    // The planner's visible days on a printer page, and as HTML.
    void imprimir(QPrinter &printer);
    QString html() const;
    // Applies a confirmed filter (what "Alterar Filtro" does after the window closed).
    void aplicarFiltro(const QDate &inicio, const QDate &fim, const std::optional<QString> &entregador, const QString &nome);

    TDBPlanner *DBPlanner;
    QWidget *Panel1;
    QLabel *lbCliente, *lbTelefones, *lbDestinatario, *lbPedido, *lbStatus, *lbRemessa, *lbEntregador, *lbPeriodo, *lbQtdPedidos;
    QCalendarWidget *MonthCalendar1;
    QList<QPushButton *> botoesDias;
    QPushButton *bbFechar, *bbImprimir, *bbAlterar, *bbAtualiza, *bbQrCode;
    QToolButton *botaoAnterior, *botaoProximo;
    DataSource *dsAgenda;

public slots:
    void done(int r) override;

private:
    void montarTela();
    void carregarItens();
    // The side panel without an order: nothing is selected.
    void limparPainel();
    void dsAgendaDataChange();
    void FormClose();

    FormPlacement FormPlacement1;
    ConsultaAgenda::PeriodoAgenda m_periodo;
    std::optional<QString> m_entregador;
    QDate m_dia;
    int m_dias = 5;
    bool m_fechado = false;
};
