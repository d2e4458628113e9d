// Controls and layout of the receipt settings frame.
#include "core/settings/framerecibo.h"
#include "core/settings/frameconfigspinedit.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

void TFrameConfigCupom::montarTela(DataSource *config)
{
    // --- this workstation's receipt (zuv.ini) -----------------------------------
    cbxTipoRecibo = nomear(new QComboBox(this), "cbxTipoRecibo",
                           QStringLiteral("Selecione o formato padrão para impressão de recibos"));
    // Nothing is chosen until CarregarConfiguracoes reads the file.
    cbxTipoRecibo->addItems(Formatos());
    cbxTipoRecibo->setCurrentIndex(-1);
    cbxTipoRecibo->setMinimumWidth(150);
    // The frame's eventFilter drops typed keys on this combo except Tab and Backtab.
    cbxTipoRecibo->installEventFilter(this);   // chosen with the mouse only

    cbxImpDireta = nomear(new QCheckBox(QStringLiteral("Impressão Direta"), this), "cbxImpDireta",
                          QStringLiteral("Imprime direto para a impressora sem exibir visualização do cupom"));

    lbNomeImpressora = nomear(new QLabel(QStringLiteral("Nome da Impressora:"), this), "lbNomeImpressora");
    dbeNomeImpressora = nomear(new DbComboBox(config, QStringLiteral("NOMEIMPRESSORA"), this), "dbeNomeImpressora",
                               QStringLiteral("Informe o nome da impressora configurada \nnas impressoras do sistema"));
    // Editable, so a printer name not in the list can still be typed and stored.
    dbeNomeImpressora->setEditable(true);
    // The system's printer list is read once, here; printers added later appear only when the page
    // is built again.
    dbeNomeImpressora->setItems(QPrinterInfo::availablePrinterNames());
    dbeNomeImpressora->setMinimumWidth(200);
    lbNomeImpressora->setBuddy(dbeNomeImpressora);

    cbxModelo = nomear(new QComboBox(this), "cbxModelo", QStringLiteral("Selecione o modelo de impressora para o cupom"));
    cbxModelo->addItems(Modelos());
    // Fourteen visible rows show every model without scrolling.
    cbxModelo->setMaxVisibleItems(14);
    // No model is chosen until loaded; a save then keeps the stored model.
    cbxModelo->setCurrentIndex(-1);
    cbxModelo->setMinimumWidth(200);

    lbFonte = nomear(new QLabel(QStringLiteral("Tipo de Fonte:"), this), "lbFonte");
    cbxFonte = nomear(new QComboBox(this), "cbxFonte");
    cbxFonte->addItems(Fontes());
    // Loading later picks the stored font or the default, "Courier New".
    cbxFonte->setCurrentIndex(-1);
    lbFonte->setBuddy(cbxFonte);

    bbGravarRecibo = nomear(new QPushButton(QStringLiteral("Gravar Configurações"), this), "bbGravarRecibo",
                            QStringLiteral("Gravar localmente as configurações do recibo"));
    // Enter pressed in another control does not trigger the save button.
    bbGravarRecibo->setAutoDefault(false);

    rotuloInfo = nomear(new QLabel(this), "rotuloInfo");
    rotuloInfo->setWordWrap(true);

    // --- the shop's coupon (settings row) ---------------------------------------
    dbeCampoPersonalizado1 = nomear(new DbEdit(config, QStringLiteral("CUPOMLINHA1"), this), "dbeCampoPersonalizado1");
    dbeCampoPersonalizado2 = nomear(new DbEdit(config, QStringLiteral("CUPOMLINHA2"), this), "dbeCampoPersonalizado2");
    dbcTipoImpressora = nomear(new DbComboBox(config, QStringLiteral("TIPOIMPRESSORA"), this), "dbcTipoImpressora");
    dbcTipoImpressora->setItems({QStringLiteral("Matricial"), QStringLiteral("Gráfico")});
    dbaseColunas = nomear(new ConfigSpinEdit(config, QStringLiteral("COLUNASCUPOM"), this), "dbaseColunas");
    // Paired with step 2 and arrows only, a stored 36 steps through 38, 40 and on up to 60.
    dbaseColunas->setRange(36, 60);
    dbaseColunas->setSingleStep(2);
    // Typing is refused here, so the arrows alone change the column count.
    dbaseColunas->setSomenteSetas(true);
    dbcTipoEspacamento = nomear(new DbComboBox(config, QStringLiteral("TIPOESPACAMENTO"), this), "dbcTipoEspacamento",
                                QStringLiteral("Espaçamento (Linhas por Polegada)"));
    dbcTipoEspacamento->setItems({QStringLiteral("SEIS"), QStringLiteral("OITO")});
    dcbxTipoCaracter = nomear(new DbComboBox(config, QStringLiteral("TAMANHOFONTE"), this), "dcbxTipoCaracter",
                              QStringLiteral("Densidade (Caracteres por Polegada)"));
    dcbxTipoCaracter->setItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"),
                                QStringLiteral("17"), QStringLiteral("20")});
    daseLinhas = nomear(new ConfigSpinEdit(config, QStringLiteral("LINHASADD"), this), "daseLinhas",
                        QStringLiteral("Quantidade de linhas para avançar no cupom"));
    daseLinhas->setRange(0, 99);
    daseCopias = nomear(new ConfigSpinEdit(config, QStringLiteral("NOSSONUMEROAUTO"), this), "daseCopias",
                        QStringLiteral("Quantidade de cópias"));
    daseCopias->setRange(0, 99);
    dcbImpResp = nomear(new DbCheckBox(QStringLiteral("Não imprimir dados do Destinatário"), config,
                                       QStringLiteral("IMPRIMIRNOMEDESTINATARIO"), this),
                        "dcbImpResp", QStringLiteral("Imprimir recibo com nome do destinatário"));
    dcbCanhoto = nomear(new DbCheckBox(QStringLiteral("Não imprimir canhoto"), config, QStringLiteral("IMPRIMIRCANHOTO"), this),
                        "dcbCanhoto");

    auto *recibo = new QGridLayout;
    recibo->addWidget(rotulo(QStringLiteral("Formato de Recibo:"), cbxTipoRecibo), 0, 0);
    recibo->addWidget(cbxTipoRecibo, 0, 1);
    recibo->addWidget(cbxImpDireta, 0, 2);
    recibo->addWidget(lbNomeImpressora, 1, 0);
    // Name and model share row 1, column 1; cbxTipoReciboChange shows at most one of them at a
    // time.
    recibo->addWidget(dbeNomeImpressora, 1, 1);
    recibo->addWidget(cbxModelo, 1, 1);
    recibo->addWidget(lbFonte, 2, 0);
    recibo->addWidget(cbxFonte, 2, 1);
    // The save button spans rows 1 and 2 of column 2, next to the printer and font choices.
    recibo->addWidget(bbGravarRecibo, 1, 2, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    recibo->setColumnStretch(3, 1);
    corpo->addLayout(recibo);
    corpo->addWidget(rotuloInfo);
    corpo->addSpacing(8);

    corpo->addWidget(subtitulo(QStringLiteral("Cupom (Bobina)")));
    auto *cupom = new QGridLayout;
    cupom->addWidget(rotulo(QStringLiteral("Textos de Rodapé - Linha 1:"), dbeCampoPersonalizado1), 0, 0);
    cupom->addWidget(dbeCampoPersonalizado1, 0, 1, 1, 5);
    cupom->addWidget(rotulo(QStringLiteral("Linha 2:"), dbeCampoPersonalizado2), 1, 0, Qt::AlignRight);
    cupom->addWidget(dbeCampoPersonalizado2, 1, 1, 1, 5);
    cupom->addWidget(rotulo(QStringLiteral("Tipo de Impressora:"), dbcTipoImpressora), 2, 0);
    cupom->addWidget(dbcTipoImpressora, 2, 1, 1, 2);
    corpo->addLayout(cupom);

    auto *numeros = new QGridLayout;
    // Each caption sits in row 0, aligned to the bottom, with its control right below it in row 1,
    // so the two-line caption for lines ends just above its box.
    auto coluna = [&](int c, const QString &texto, QWidget *controle) {
        numeros->addWidget(rotulo(texto, controle), 0, c, Qt::AlignBottom);
        numeros->addWidget(controle, 1, c);
    };
    coluna(0, QStringLiteral("Colunas do cupom"), dbaseColunas);
    coluna(1, QStringLiteral("LPP"), dbcTipoEspacamento);
    coluna(2, QStringLiteral("CPP"), dcbxTipoCaracter);
    coluna(3, QStringLiteral("Linhas p/\nAvançar"), daseLinhas);
    coluna(4, QStringLiteral("Cópias"), daseCopias);
    // The three spin boxes get the same fixed width of 70, so the column of numbers stays compact.
    for (QWidget *w : {static_cast<QWidget *>(dbaseColunas), static_cast<QWidget *>(daseLinhas),
                       static_cast<QWidget *>(daseCopias)})
        w->setFixedWidth(70);
    // Column 5 takes the spare width, keeping the five columns packed at the left.
    numeros->setColumnStretch(5, 1);
    corpo->addLayout(numeros);
    corpo->addWidget(dcbImpResp);
    corpo->addWidget(dcbCanhoto);
    // The final stretch keeps everything packed at the top of the page.
    corpo->addStretch();
}
