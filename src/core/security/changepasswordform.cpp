/*
 * Builds the masked three-field password form and keeps its OK button in step with what is typed.
 * Each edit's textChanged runs PasswordChange, which decides whether OK is enabled. Clicking OK
 * then asks the Confirmar callback, and the dialog is accepted only on its true answer or when no
 * callback is set.
 */
#include "core/security/changepasswordform.h"
#include "core/security/securitywidgets.h"
#include "ground/translation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSegChangePasswordForm::TSegChangePasswordForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SegChangePasswordForm"));
    setWindowTitle(QStringLiteral("Alterar senha"));
    MolduraDialogo(this);

    // Shared builder for the three rows: it makes the edit the label's buddy, so the & shortcut
    // focuses it, and wires the edit to PasswordChange.
    auto campo = [this](QLabel *&rotulo, QLineEdit *&edit, const char *nomeRotulo, const char *nomeEdit,
                        const QString &texto) {
        rotulo = new QLabel(texto, this);
        rotulo->setObjectName(QLatin1String(nomeRotulo));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(nomeEdit));
        edit->setEchoMode(QLineEdit::Password);
        rotulo->setBuddy(edit);
        connect(edit, &QLineEdit::textChanged, this, &TSegChangePasswordForm::PasswordChange);
    };
    campo(labCurrPwd, txtCurrentPassword, "labCurrPwd", "txtCurrentPassword", QStringLiteral("&Senha atual"));
    campo(labNewPwd, txtNewPassword, "labNewPwd", "txtNewPassword", QStringLiteral("&Nova senha"));
    campo(labConfirmPwd, txtConfirmPassword, "labConfirmPwd", "txtConfirmPassword", QStringLiteral("C&onfirmar senha"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // Starts disabled; only PasswordChange turns it on.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(labCurrPwd, txtCurrentPassword);
    form->addRow(labNewPwd, txtNewPassword);
    form->addRow(labConfirmPwd, txtConfirmPassword);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancel);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(botoes);
    // The width is fixed at 320 and the height comes from the finished layout, so this call must
    // follow every addRow and addLayout.
    setFixedSize(320, sizeHint().height());

    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!Confirmar || Confirmar(*this))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSegChangePasswordForm::PasswordChange()
{
    const QString nova = txtNewPassword->text();
    // Comparison is exact: current "x" with new "ab" and confirmation "ab" enables OK, while
    // confirmation "aB" or an empty new password disables it.
    btnOK->setEnabled(!txtCurrentPassword->text().isEmpty() && !nova.isEmpty()
                      && nova == txtConfirmPassword->text());
}

void TSegChangePasswordForm::Limpar()
{
    txtCurrentPassword->clear();
    txtNewPassword->clear();
    txtConfirmPassword->clear();
}

void TSegChangePasswordForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
}
