#pragma once

#include "printing/relatorios/periodo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class DbDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Vendas": the sale report's choices (period, the date it applies to, kind of
// sale, attendant, quotes left out). Each "Visualizar" hands them over through
// the shared parameters and runs RelatorioVendas; the dialog stays open until
// "Cancelar" or the close button.
class TTelaSelecionaVendas : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaSelecionaVendas(QWidget *parent = nullptr);

    void rbDiaClick();
    void rbSemanaClick();
    void rbMesClick();
    void rbAnoClick();
    void sbAnteriorClick();
    void sbProximoClick();
    void bbVisualizarClick();
    void bbCancelarClick();

    Periodo PeriodoMostrado() const;
    void MostrarPeriodo(const Periodo &p);
    TipoPasso Passo() const { return m_passo; }

    QLabel *lbTitulo;
    DbDateEdit *deInicio, *deFim;
    QWidget *PanelData;
    QRadioButton *rbDia, *rbSemana, *rbMes, *rbAno;
    QToolButton *sbAnterior, *sbProximo;
    QComboBox *cbxTipoVenda, *cbxVendedor, *cbxTipoData;
    QCheckBox *cbOrcamento;
    QPushButton *bbVisualizar, *bbCancelar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void FormShow();
    void FormClose();
    void escolherTipo(TipoPasso tipo);

    TipoPasso m_passo = TipoPasso::Mes;
    bool m_mostrada = false;
    bool m_fechada = false;
};
