#pragma once

#include "printing/relatorios/periodo.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class DbDateEdit;
class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;
class QPushButton;

// "Selecionar período": the dialog in which the user picks a date range for a
// report. Answers through the shared parameters: PeriodoInicio, PeriodoFim
// ('DD.MM.YYYY'), PeriodoInicioData, ExcetoOrcamentos and ModoTela (0 confirmed,
// 2 confirmed with a product of tbEstoque chosen, -1 cancelled). For the order
// reports (ModoTela 24 to 29 when opened) it stays open and runs aoVisualizar on
// every confirmation. Created by its opener, shown modally, freed after.
class TTelaPeriodo : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaPeriodo(QWidget *parent = nullptr);

    // Hides the birthday report's controls: "Ano", "Semana", "Data final".
    void ModoAniversario();
    // Shows the product option; the list shows dmZUV's tbEstoque.
    void MostrarSelecaoItem();

    void rbDiaClick();
    void rbSemanaClick();
    void rbMesClick();
    void rbAnoClick();
    void botaoAnteriorClick();
    void botaoProximoClick();
    void cbItemClick();
    void botaoVisualizarClick();
    void botaoCancelarClick();

    Periodo PeriodoMostrado() const;
    void MostrarPeriodo(const Periodo &p);
    TipoPasso Passo() const;

    // Runs the order report for the dates confirmed (modes 24 to 29).
    std::function<void()> aoVisualizar;

    QLabel *lbTitulo, *rotuloComplementar, *lbDataInicial, *lbDataFinal;
    DbDateEdit *deInicio, *deFim;
    QWidget *PanelData;
    QRadioButton *rbDia, *rbSemana, *rbMes, *rbAno;
    QToolButton *botaoAnterior, *botaoProximo;
    QCheckBox *cbOrcamento, *cbItem;
    QWidget *pnlItem;
    QListWidget *dlbBanco;
    QPushButton *botaoVisualizar, *botaoCancelar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormShow();
    void FormClose();
    void escolherTipo(TipoPasso tipo);
    void preencherItens();

    bool m_mostrada = false;
    bool m_fechada = false;
};

// Opens the dialog in the common way: ModoTela -1, TipoPeriodo from Tipo (1, 30
// or 365, else 0), " Exceto Orçamentos" shown when VerOrcamento, the note shown
// (and the dialog 50 pixels taller) when Msg is not empty. The caller then reads
// ModoTela: 0 confirmed, -1 cancelled.
void ChamaSelecaoPeriodo(int Tipo, const QString &Msg, bool VerOrcamento, QWidget *parent = nullptr);
