#pragma once
#include "core/settings/frameconfigbase.h"

class DataSource;
class DbCheckBox;
class QPushButton;
class QSpinBox;

// "Cadastros": the customer and order switches of the settings row, and this
// workstation's period of the counter-sale list (zuv.ini, saved by "Gravar").
class TFrameConfigCadastro : public TFrameConfigBase
{
    Q_OBJECT
public:
    explicit TFrameConfigCadastro(DataSource *config, QWidget *parent = nullptr);

    // Shows the stored period (10 when missing or not a number, within 1 to 370).
    void CarregarPeriodoConsulta();
    void bbGravarClick();

    DbCheckBox *EvDBCheckBox4, *EvDBCheckBox5, *edcbxValidarCPF, *EvDBCheckBox1, *edcbValorQrcode, *EvDBCheckBox2;
    QSpinBox *rsePeriodoConsulta;
    QPushButton *bbGravar;
};
