/*
 * Builds the fixed-size login dialog: an icon beside a grid with a user-name field, a masked
 * password field and Login and Cancel buttons. The constructor only creates and lays out the
 * widgets. It wires Login to accept and Cancel to reject, so after exec returns the caller reads
 * txtUsername and txtPassword. Translation and centring are left to showEvent, which runs each
 * time the dialog appears.
 */
#include "core/security/loginform.h"
#include "core/security/bindary.h"
#include "core/security/securitywidgets.h"
#include "ground/translation.h"
#include "platform/placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TSegLoginForm::TSegLoginForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SegLoginForm"));
    setWindowTitle(QStringLiteral("Login"));
    MolduraDialogo(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    labUsername = new QLabel(QStringLiteral("Usuário:"), this);
    labUsername->setObjectName(QStringLiteral("labUsername"));
    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    // Capped at TSegBindary::MaxName, so the field cannot hold a name longer than that constant
    // allows.
    txtUsername->setMaxLength(TSegBindary::MaxName);
    EntradaMaiuscula(txtUsername);
    labUsername->setBuddy(txtUsername);

    labPassword = new QLabel(QStringLiteral("Senha:"), this);
    labPassword->setObjectName(QStringLiteral("labPassword"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    labPassword->setBuddy(txtPassword);

    btnLogin = new QPushButton(QStringLiteral("Login"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    // As the default button, Login is pressed by Enter in either field, which accepts the dialog.
    btnLogin->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *campos = new QGridLayout;
    campos->addWidget(labUsername, 0, 0);
    campos->addWidget(txtUsername, 0, 1);
    campos->addWidget(labPassword, 1, 0);
    campos->addWidget(txtPassword, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnLogin);
    botoes->addWidget(btnCancel);
    campos->addLayout(botoes, 2, 0, 1, 2);
    auto *raiz = new QHBoxLayout(this);
    raiz->addWidget(Image1);
    raiz->addLayout(campos, 1);
    // sizeHint is read only after every layout is attached, so the height counts all three rows.
    // The width stays at 340 and the dialog cannot be resized.
    setFixedSize(340, sizeHint().height());

    connect(btnLogin, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSegLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handler on every show, so the texts set in the constructor are replaced
    // by the current language file's each time the dialog opens.
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // Centred again on each show, so reopening the dialog puts it back in the middle of the
    // screen.
    CentralizarNaTela(this);
}
