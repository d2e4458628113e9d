#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window shown by TSegLoginDlg: user name (upper case) and masked password.
class TSegLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSegLoginForm(QWidget *parent = nullptr);

    QLabel *labUsername;
    QLineEdit *txtUsername;
    QLabel *labPassword;
    QLineEdit *txtPassword;
    QPushButton *btnLogin;
    QPushButton *btnCancel;
    QLabel *Image1;

protected:
    void showEvent(QShowEvent *event) override;
};
