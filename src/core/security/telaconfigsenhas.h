#pragma once
#include <QDialog>

class DataSource;
class DbCheckBox;
class QPushButton;

// The two shop-wide security switches of the settings row: passwords at start-up
// (USARSENHAS) and the audit log (USARLOG). Ticks stay pending until "Confirmar";
// closing drops them. Passwords cannot be switched on while no enabled
// administrator with a password exists, so nobody is locked out.
class TTelaConfigSenhas : public QDialog
{
    Q_OBJECT
public:
    // Bound to dmZUV->dsConfig.
    explicit TTelaConfigSenhas(QWidget *parent = nullptr);
    TTelaConfigSenhas(DataSource *config, QWidget *parent);

    // The main window's command: administrators only; false when refused.
    static bool Executar(QWidget *parent);

    void dsConfigDataChange();
    void bbConfirmarClick();
    void bbCancelarClick();

    DataSource *dsConfig;
    DbCheckBox *cbUsarSenhas;
    DbCheckBox *cbUsarLog;
    QPushButton *bbConfirmar;
    QPushButton *bbCancelar;
    QPushButton *bbFechar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cancelarPendente();
};
