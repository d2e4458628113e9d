#pragma once
#include "core/settings/frameconfigbase.h"

class QComboBox;
class QPushButton;
class QSpinBox;

// "Etiquetas": this workstation's address-label sheet and margins (zuv.ini,
// saved by "Gravar").
class TFrameEtiquetas : public TFrameConfigBase
{
    Q_OBJECT
public:
    explicit TFrameEtiquetas(QWidget *parent = nullptr);

    static constexpr int MargemSuperiorPadrao = 15;
    static constexpr int MargemEsquerdaPadrao = 11;

    // Reads the stored size and margins (defaults for anything missing or unusable).
    void CarregarEtiquetas();
    void botaoGravarClick();

    QComboBox *comboEtiqueta;
    QSpinBox *seMargemSuperior, *seMargemEsquerda;
    QPushButton *botaoGravar;
};
