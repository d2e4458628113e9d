/*
 * Builds the dialog's widgets in code: a group of three option buttons, a labelled text box and a
 * right-aligned row of two buttons. The pointers are stored in the members that the rest of the
 * dialog uses. Every widget has the dialog or the group as its parent, so Qt deletes them
 * together.
 */
#include "orders/localizarpedido/telalocalizarpedido.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void TTelaLocalizarPedido::montarTela()
{
    setWindowTitle(QStringLiteral("Localizar Pedido"));
    auto *raiz = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QStringLiteral("Localizar por:"), this);
    auto *opcoes = new QHBoxLayout(grupo);
    rbNumero = new QRadioButton(QStringLiteral("Número"), grupo);
    rbComanda = new QRadioButton(QStringLiteral("Comanda/Remessa"), grupo);
    rbIDOnline = new QRadioButton(QStringLiteral("ID Online"), grupo);
    rbNumero->setObjectName(QStringLiteral("rbNumero"));
    rbComanda->setObjectName(QStringLiteral("rbComanda"));
    rbIDOnline->setObjectName(QStringLiteral("rbIDOnline"));
    // ID Online stays hidden, yet FormCreate can still check it from the saved setting, and Campo
    // then gives no column for it.
    rbIDOnline->setVisible(false);
    opcoes->addWidget(rbNumero);
    opcoes->addWidget(rbComanda);
    opcoes->addWidget(rbIDOnline);
    raiz->addWidget(grupo);

    raiz->addWidget(new QLabel(QStringLiteral("Identificador:"), this));
    campoPesquisa = new QLineEdit(this);
    campoPesquisa->setObjectName(QStringLiteral("campoPesquisa"));
    campoPesquisa->setToolTip(QStringLiteral("Palavra ou frase para localizar"));
    raiz->addWidget(campoPesquisa);

    auto *botoes = new QHBoxLayout;
    botaoLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
    botaoFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botaoLocalizar->setObjectName(QStringLiteral("botaoLocalizar"));
    botaoFechar->setObjectName(QStringLiteral("botaoFechar"));
    // With auto-default off, neither button takes Enter; the event filter runs the search instead.
    botaoLocalizar->setAutoDefault(false);
    botaoFechar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(botaoLocalizar);
    botoes->addWidget(botaoFechar);
    raiz->addLayout(botoes);
}
