#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Current, new and confirmed password, all masked. OK is enabled only while a
// current password is typed and the new one, not empty, equals its confirmation
// exactly; the dialog then checks the current one before closing.
class TSegChangePasswordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSegChangePasswordForm(QWidget *parent = nullptr);

    // Run by OK; the window closes only when it answers true.
    std::function<bool(TSegChangePasswordForm &)> Confirmar;

    void PasswordChange();
    // Clears the three edits.
    void Limpar();

    QLabel *labCurrPwd;
    QLineEdit *txtCurrentPassword;
    QLabel *labNewPwd;
    QLineEdit *txtNewPassword;
    QLabel *labConfirmPwd;
    QLineEdit *txtConfirmPassword;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};
