#pragma once
#include "core/security/bindary.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Editor of one user. A stored password is never shown: both password edits
// start empty, and left empty they keep the stored one. OK checks the two
// passwords and then hands the user to Gravar; any refusal keeps the editor
// open with what was typed.
class TfrmEditUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditUser(QWidget *parent = nullptr);

    // A new user starts enabled, not an administrator, at level 5.
    void Carregar(const SegUsuario &usuario, bool novo);
    bool Novo() const { return m_novo; }
    // The user as typed (the key of the loaded one kept).
    SegUsuario Usuario() const;
    QString Senha() const;

    // Stores the user; true closes the editor. Shows its own refusals.
    std::function<bool(TfrmEditUser &)> Gravar;

    void btnOKClick();
    void txtNivelChange();

    QLineEdit *txtUsername;
    QLineEdit *txtFullName;
    QLineEdit *txtPassword;
    QLineEdit *txtPasswordVerify;
    QLabel *labAccessCount;
    QLabel *labCreatedDate;
    QLabel *labLastAccess;
    QLineEdit *txtNivel;
    QLabel *LabelLevel;
    QGroupBox *cbEnabled;
    QRadioButton *cbEnabledSim;
    QRadioButton *cbEnabledNao;
    QGroupBox *cbAdmin;
    QRadioButton *cbAdminSim;
    QRadioButton *cbAdminNao;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SegUsuario m_usuario;
    bool m_novo = false;
};
