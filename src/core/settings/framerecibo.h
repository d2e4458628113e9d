#pragma once
#include "core/settings/frameconfigbase.h"

#include <QStringList>

class ConfigSpinEdit;
class DataSource;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Recibos": how receipts and coupons print. The coupon settings of the settings
// row are bound controls; the receipt format, the page-coupon printer model and
// font and direct printing are this workstation's (zuv.ini), saved together by
// "Gravar Configurações". Any change of those four shows the unsaved sign on the
// button until they are saved.
class TFrameConfigCupom : public TFrameConfigBase
{
    Q_OBJECT
public:
    // config: the settings row's data source (dmZUV->dsConfig).
    explicit TFrameConfigCupom(DataSource *config, QWidget *parent = nullptr);

    static QStringList Formatos();   // "Recibo Avulso", "Cupom/Bobina", "Cupom Mod.2"
    static QStringList Modelos();    // the 14 printer models, by stored position
    static QStringList Fontes();     // the 5 fonts, by stored position
    static constexpr int ModeloPadrao = 3;   // "Epson_LX"
    static constexpr int FontePadrao = 1;    // "Courier New"
    static const QColor &CorPendente();

    // Reads the four zuv.ini keys into the controls (no unsaved sign).
    void CarregarConfiguracoes();
    // Shows the controls the chosen format uses.
    void cbxTipoReciboChange();
    // Checks, then writes the four keys at once. False (after telling why) when a
    // check failed: nothing is written and the sign stays.
    bool bbGravarReciboClick();

    bool AlteracoesPendentes() const { return m_pendente; }
    // Drops the choices not saved: the four keys shown again as stored.
    void DescartarAlteracoes();

    // Bound to the settings row.
    DbEdit *dbeCampoPersonalizado1, *dbeCampoPersonalizado2;
    DbComboBox *dbcTipoImpressora;
    DbComboBox *dbeNomeImpressora;   // the system's printers offered, any name accepted
    ConfigSpinEdit *dbaseColunas, *daseLinhas, *daseCopias;
    DbComboBox *dbcTipoEspacamento, *dcbxTipoCaracter;
    DbCheckBox *dcbImpResp, *dcbCanhoto;
    // Kept in zuv.ini.
    QComboBox *cbxTipoRecibo, *cbxModelo, *cbxFonte;
    QLabel *lbFonte, *lbNomeImpressora, *rotuloInfo;
    QCheckBox *cbxImpDireta;
    QPushButton *bbGravarRecibo;

signals:
    // The four keys were saved (the window then posts the settings row).
    void configuracoesGravadas();
    // The unsaved sign was shown or cleared.
    void alteracoesMudaram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela(DataSource *config);
    void MarcarAlteracoes(bool pendente);

    bool m_pendente = false;
};
