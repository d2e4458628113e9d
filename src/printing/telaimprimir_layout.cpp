/*
 * Builds the print-option chooser: a framed title row with a printer icon and a large bold
 * caption, seven radio options in one column and the two buttons. The captions and visibility set
 * here are defaults that Escolher replaces for each request.
 */
#include "printing/telaimprimir.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

void TTelaImprimir::montarTela()
{
    setObjectName(QStringLiteral("TelaImprimir"));
    setWindowTitle(QStringLiteral("Imprimir"));
    // Modal even when shown with show() rather than exec().
    setModal(true);

    auto *raiz = new QVBoxLayout(this);
    painelTitulo = new QFrame(this);
    painelTitulo->setObjectName(QStringLiteral("painelTitulo"));
    painelTitulo->setFrameShape(QFrame::StyledPanel);
    auto *lt = new QHBoxLayout(painelTitulo);
    imagemTela = new QLabel(painelTitulo);
    imagemTela->setObjectName(QStringLiteral("imagemTela"));
    // Uses the theme's print icon when the platform provides one, and otherwise a standard style
    // icon.
    const QIcon impressora = QIcon::fromTheme(QStringLiteral("document-print"),
                                              style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    imagemTela->setPixmap(impressora.pixmap(32, 32));
    rotuloTitulo = new QLabel(QStringLiteral("Impressão"), painelTitulo);
    rotuloTitulo->setObjectName(QStringLiteral("rotuloTitulo"));
    rotuloTitulo->setAlignment(Qt::AlignCenter);
    QFont f = rotuloTitulo->font();
    f.setBold(true);
    // 30 percent above the inherited point size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    rotuloTitulo->setFont(f);
    lt->addWidget(imagemTela);
    lt->addWidget(rotuloTitulo, 1);
    raiz->addWidget(painelTitulo);

    // Builds one option with the double-click tooltip and adds it to the column in creation order,
    // so rbOpcao1 sits on top.
    auto radio = [this, raiz](const char *nome, const QString &legenda, bool visivel) {
        auto *rb = new QRadioButton(legenda, this);
        rb->setObjectName(QLatin1String(nome));
        rb->setToolTip(QStringLiteral("Duplo clique para visualizar o impresso/relatório"));
        rb->setVisible(visivel);
        raiz->addWidget(rb);
        return rb;
    };
    // Only the first three start visible; options 6 and 7 have placeholder captions.
    rbOpcao1 = radio("rbOpcao1", QStringLiteral("Carnê (3 p/ folha)"), true);
    rbOpcao2 = radio("rbOpcao2", QStringLiteral("Carnê (5 p/ folha)"), true);
    rbOpcao3 = radio("rbOpcao3", QStringLiteral("Recibo Avulso"), true);
    rbOpcao4 = radio("rbOpcao4", QStringLiteral("Demonstrativo"), false);
    rbOpcao5 = radio("rbOpcao5", QStringLiteral("Contrato"), false);
    rbOpcao6 = radio("rbOpcao6", QStringLiteral("Item 6"), false);
    rbOpcao7 = radio("rbOpcao7", QStringLiteral("Item 7"), false);
    // Option 1 starts checked, and FormShow keeps it when the stored option is missing or hidden.
    rbOpcao1->setChecked(true);
    raiz->addStretch();

    auto *botoes = new QHBoxLayout;
    bbVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    bbVisualizar->setObjectName(QStringLiteral("bbVisualizar"));
    // Default, so Enter confirms through Visualizar.
    bbVisualizar->setDefault(true);
    // The member is named for cancelling, but the button is captioned "Fechar".
    bbCancelar = new QPushButton(QStringLiteral("Fechar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addStretch();
    botoes->addWidget(bbVisualizar);
    botoes->addWidget(bbCancelar);
    raiz->addLayout(botoes);
    // Keeps the title row and option captions from being squeezed when the dialog sizes itself to
    // its content.
    setMinimumWidth(300);
}
