/*
 * Builds the automatic-numbering page of the settings: two check boxes, two edits and a combo box
 * are each bound in their constructor to a column of the settings row passed in as config, then
 * laid out under a "Clientes" and an "Estoque" subtitle in the body layout inherited from
 * TFrameConfigBase. Every control goes through nomear with its member name, and rotulo pairs each
 * caption with the control it labels.
 */
#include "core/settings/frameconfignumeracao.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrameConfigNumeracao::TFrameConfigNumeracao(DataSource *config, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameConfigNumeracao"), QStringLiteral("Numeração Automática"), parent)
{
    dcbNumAutoCliente = nomear(new DbCheckBox(QStringLiteral("Usar numeração automática no cadastro de clientes"), config,
                                              QStringLiteral("USARNUMAUTO"), this),
                               "dcbNumAutoCliente");
    dbeNumCliente = nomear(new DbEdit(config, QStringLiteral("NUMERACAOCOD"), this), "dbeNumCliente");
    // The last-number edits get a fixed width so they do not stretch across the grid.
    dbeNumCliente->setFixedWidth(90);
    dcbNumAutoEstoque = nomear(new DbCheckBox(QStringLiteral("Usar numeração automática no estoque"), config,
                                              QStringLiteral("USARNUMAUTOESTOQUE"), this),
                               "dcbNumAutoEstoque");
    dbeNumEstoque = nomear(new DbEdit(config, QStringLiteral("NUMERACAOESTOQ"), this), "dbeNumEstoque");
    dbeNumEstoque->setFixedWidth(90);
    dcbxOrdem = nomear(new DbComboBox(config, QStringLiteral("ORDEMESTOQUE"), this), "dcbxOrdem");
    // Only these two entries are offered for the stock order column.
    dcbxOrdem->setItems({QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")});
    dcbxOrdem->setFixedWidth(120);

    corpo->addWidget(subtitulo(QStringLiteral("Clientes")));
    corpo->addWidget(dcbNumAutoCliente);
    auto *g1 = new QGridLayout;
    g1->addWidget(rotulo(QStringLiteral("Número do último cliente:"), dbeNumCliente), 0, 0);
    g1->addWidget(dbeNumCliente, 0, 1);
    // Column 2 stays empty and takes all spare width, so caption and edit keep their natural size
    // at the left.
    g1->setColumnStretch(2, 1);
    corpo->addLayout(g1);
    corpo->addSpacing(10);
    corpo->addWidget(subtitulo(QStringLiteral("Estoque")));
    corpo->addWidget(dcbNumAutoEstoque);
    auto *g2 = new QGridLayout;
    g2->addWidget(rotulo(QStringLiteral("Número do último item do estoque:"), dbeNumEstoque), 0, 0);
    g2->addWidget(dbeNumEstoque, 0, 1);
    g2->addWidget(rotulo(QStringLiteral("Ordenar Estoque por:"), dcbxOrdem), 1, 0);
    g2->addWidget(dcbxOrdem, 1, 1);
    g2->setColumnStretch(2, 1);
    corpo->addLayout(g2);
    // The final stretch keeps both sections packed at the top when the page is taller than its
    // contents.
    corpo->addStretch();
}
