#pragma once

#include "printing/relatorios/periodo.h"

#include <QDialog>
#include <optional>

class DbDateEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// "Selecionar período" of the agenda: the period (day, week, month or year,
// stepped back and forth) and the delivery person.
class TTelaPeriodoGrade : public QDialog
{
    Q_OBJECT
public:
    // `tipo`: 1 day, 365 year, anything else the current month.
    explicit TTelaPeriodoGrade(QWidget *parent = nullptr, int tipo = 30);

    // After "Visualizar": the period and the courier (none for "TODOS").
    Periodo periodo() const;
    std::optional<QString> entregador() const;
    QString nomeEntregador() const;

    void escolherTipo(TipoPasso tipo);
    void botaoAnteriorClick();
    void botaoProximoClick();
    void botaoVisualizarClick();

    DbDateEdit *campoDataInicio, *campoDataFim;
    QWidget *PanelData;
    QRadioButton *rbDia, *rbSemana, *rbMes, *rbAno;
    QToolButton *botaoAnterior, *botaoProximo;
    QComboBox *cbxSelecao;
    QPushButton *botaoVisualizar, *botaoCancelar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    TipoPasso m_passo = TipoPasso::Mes;
};
