#pragma once
#include <QColor>
#include <QDate>
#include <QVariant>
#include <QWidget>
#include <functional>

class DbGrid;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// The main window's right panel ("Agenda de Entregas"): the orders in production
// due for delivery around today (dmZUV->qryPedidosPendentes), coloured by
// payment state, with a filter on one delivery date.
//
// Opening, receiving and finding an order, and the delivery calendar, are
// commands of other windows handed in by the main window; until one is handed
// in its button (or the grid's double click) stays disabled.
class PainelPendencias : public QWidget
{
    Q_OBJECT
public:
    explicit PainelPendencias(QWidget *parent = nullptr);

    // Row background: received green; billing date past, unpaid red; else white.
    static QColor CorDaLinha(const QVariant &recebido, const QVariant &dataCobranca, const QVariant &dataPagto,
                             const QDate &hoje);
    static const QColor CorRecebido, CorAtrasado, CorNormal;
    // "hh:mm": the program's long time format.
    static QString HoraAtual();
    // Today's date as the row colours see it (tests replace it).
    static std::function<QDate()> Hoje;

    // Loads the unfiltered list (Atendimento / Atualizar Agenda).
    void AtualizarAgenda();
    void Atendimento_AtualizarAgendaClick() { AtualizarAgenda(); }
    bool filtrado() const { return m_filtrado; }

    // Commands of the main window. Opening gets the order's key once its
    // customer is current in dmZUV->tbCadastro and tbPedido stands on the order;
    // receiving gets the order number to pre-fill.
    void setAcaoAbrirPedido(std::function<void(int idPedido)> acao);
    void setAcaoReceber(std::function<void(const QString &numero)> acao);
    void setAcaoBuscar(std::function<void()> acao);
    void setAcaoCalendario(std::function<void()> acao);
    bool abrirPedidoDisponivel() const { return bool(m_abrirPedido); }

    // Event handlers (also run by tests).
    void botaoAtualizarClick();
    void botaoFiltrarDataClick();
    void botaoCancelarFiltroClick();
    void botaoReceberClick();
    void botaoBuscarClick();
    void bbCalendarioClick();
    void rdbgPendenciasDblClick();

    // The widgets, by the names translation and tests find them.
    DbGrid *rdbgPendencias;
    QLabel *dbslPedidos;
    QDateEdit *dtpAgenda;
    QToolButton *botaoFiltrarData, *botaoCancelarFiltro, *botaoAtualizar;
    QLabel *rxlHoraAtualiza;
    QPushButton *botaoReceber, *botaoBuscar, *bbCalendario;

private:
    void montarTela();
    void ligarGrade();
    void atualizarContador();
    void atualizarBotoes();
    void marcarHora();
    void abrirSemFiltro();
    void renovarHoje();

    // Asked once per refresh and at midnight, not once per painted cell.
    QDate m_hoje;
    QTimer *m_meiaNoite;
    bool m_filtrado = false;
    std::function<void(int)> m_abrirPedido;
    std::function<void(const QString &)> m_receber;
    std::function<void()> m_buscar, m_calendario;
};
