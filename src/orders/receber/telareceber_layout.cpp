/*
 * Builds the receiving window's widgets: a row to search by order number, a grid of bold labels
 * for the order's data, the payment and amount fields, a hidden cheque panel, a hidden notice of a
 * completed entry, a row of key hints and the buttons. Every widget gets its object name through
 * nomear, and the currency fields share one enlarged, right-aligned look. F3, F8, F9 and F7 are
 * actions added to both the window and its context menu. Printing and the QR code start disabled
 * and are turned on only by LigarImpressao, so that call must come after this one.
 */
#include "orders/receber/telareceber.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/nomear.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Creates a label owned by pai and named nome. The text defaults to empty for labels that the
// window fills in later with the order's data.
QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto = QString())
{
    return nomear(new QLabel(texto, pai), nome);
}

// Right-aligns the edit and makes its font bold and 4 points larger. It returns the same pointer
// so it can wrap the construction; as a template it serves both QLineEdit and DbEdit.
template<typename Edit>
Edit *moeda(Edit *e)
{
    e->setAlignment(Qt::AlignRight);
    QFont f = e->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    e->setFont(f);
    return e;
}

} // namespace

void TTelaReceber::montarTela()
{
    setWindowTitle(QStringLiteral("Receber Pedido"));
    resize(560, 470);
    auto *raiz = new QVBoxLayout(this);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Pedido Nº:"), this));
    edtNumero = nomear(new QLineEdit(QStringLiteral("0"), this), "edtNumero");
    edtNumero->setToolTip(QStringLiteral("Pressione <Enter> no campo vazio para fechar a tela"));
    busca->addWidget(edtNumero);
    bbPesquisa = nomear(new QPushButton(QStringLiteral("Localizar"), this), "bbPesquisa");
    bbPesquisa->setToolTip(QStringLiteral("Localizar pedido por número"));
    bbPesquisa->setAutoDefault(false);
    busca->addWidget(bbPesquisa);
    busca->addStretch();
    raiz->addLayout(busca);

    auto *dados = new QGridLayout;
    // Puts the caption at column c and the bolded value label at c + 1, so each grid row holds two
    // caption/value pairs, at columns 0 and 2.
    const auto linha = [&](int l, int c, const QString &titulo, QLabel *valor) {
        dados->addWidget(new QLabel(titulo, this), l, c);
        QFont f = valor->font();
        f.setBold(true);
        valor->setFont(f);
        dados->addWidget(valor, l, c + 1);
    };
    lbDataPedido = rotulo(this, "lbDataPedido");
    lbNumParcela = rotulo(this, "lbNumParcela", QStringLiteral("00/00"));
    lbNomeVendedor = rotulo(this, "lbNomeVendedor");
    lbNomeCliente = rotulo(this, "lbNomeCliente");
    lbNumeroCPF_CNPJ = rotulo(this, "lbNumeroCPF_CNPJ");
    lbDataCobranca = rotulo(this, "lbDataCobranca");
    // The delay starts as "-" and is shown in dark red.
    lbDiasAtraso = rotulo(this, "lbDiasAtraso", QStringLiteral("-"));
    QPalette vermelho = lbDiasAtraso->palette();
    vermelho.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lbDiasAtraso->setPalette(vermelho);
    linha(0, 0, QStringLiteral("Data do Pedido:"), lbDataPedido);
    linha(0, 2, QStringLiteral("Parcela:"), lbNumParcela);
    linha(1, 0, QStringLiteral("Cliente:"), lbNomeCliente);
    linha(1, 2, QStringLiteral("CPF/CNPJ:"), lbNumeroCPF_CNPJ);
    linha(2, 0, QStringLiteral("Vencimento:"), lbDataCobranca);
    linha(2, 2, QStringLiteral("Atendente:"), lbNomeVendedor);
    linha(3, 0, QStringLiteral("Atraso:"), lbDiasAtraso);
    raiz->addLayout(dados);

    auto *valores = new QGridLayout;
    cbxFormaPagto = nomear(new QComboBox(this), "cbxFormaPagto");
    cbxFormaPagto->setMaxVisibleItems(20);
    dtpDataRecebimento = nomear(new DbDateEdit(this), "dtpDataRecebimento");
    dtpDataRecebimento->setRotulo(QStringLiteral("Data do Pagamento"));
    ceTotalPedido = moeda(nomear(new QLineEdit(this), "ceTotalPedido"));
    ceTotalPedido->setReadOnly(true);
    // The amount received is the only editable amount and takes the currency number rule. The
    // total and the change are read-only, and the change also takes no focus, so tabbing never
    // stops on it.
    ceValorPago = moeda(nomear(new DbEdit(this), "ceValorPago"));
    ceValorPago->setRegraNumero(RegraNumero::Moeda());
    ceValorPago->setRotulo(QStringLiteral("Valor Recebido"));
    ceTroco = moeda(nomear(new QLineEdit(this), "ceTroco"));
    ceTroco->setReadOnly(true);
    ceTroco->setFocusPolicy(Qt::NoFocus);
    lbTroco = rotulo(this, "lbTroco", QStringLiteral("Troco"));
    valores->addWidget(new QLabel(QStringLiteral("Forma de Pagamento"), this), 0, 0);
    valores->addWidget(cbxFormaPagto, 1, 0);
    valores->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), this), 0, 1);
    valores->addWidget(dtpDataRecebimento, 1, 1);
    valores->addWidget(new QLabel(QStringLiteral("Total do Pedido"), this), 2, 0);
    valores->addWidget(ceTotalPedido, 3, 0);
    valores->addWidget(new QLabel(QStringLiteral("Valor Recebido"), this), 2, 1);
    valores->addWidget(ceValorPago, 3, 1);
    valores->addWidget(lbTroco, 4, 0);
    valores->addWidget(ceTroco, 5, 0);
    raiz->addLayout(valores);

    // The cheque fields are children of pnlCheque, so hiding that frame at the start hides all of
    // them together.
    lbInfoCheque = rotulo(this, "lbInfoCheque", QStringLiteral("Opções de Recebimento"));
    raiz->addWidget(lbInfoCheque);
    pnlCheque = nomear(new QFrame(this), "pnlCheque");
    pnlCheque->setFrameShape(QFrame::StyledPanel);
    auto *cheque = new QGridLayout(pnlCheque);
    comboNomeBanco = nomear(new QComboBox(pnlCheque), "comboNomeBanco");
    comboNomeBanco->addItems(Bancos());
    EditNumeroCheque = nomear(new QLineEdit(pnlCheque), "EditNumeroCheque");
    // Only digits are accepted, and an empty field also passes, because the pattern uses *.
    EditNumeroCheque->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditNumeroCheque));
    dtpChequePre = nomear(new DbDateEdit(pnlCheque), "dtpChequePre");
    dtpChequePre->setRotulo(QStringLiteral("Bom para"));
    lbNumeroCheque = rotulo(pnlCheque, "lbNumeroCheque", QStringLiteral("Número"));
    lbBomPara = rotulo(pnlCheque, "lbBomPara", QStringLiteral("Bom para"));
    cheque->addWidget(new QLabel(QStringLiteral("Banco"), pnlCheque), 0, 0);
    cheque->addWidget(comboNomeBanco, 1, 0);
    cheque->addWidget(lbNumeroCheque, 0, 1);
    cheque->addWidget(EditNumeroCheque, 1, 1);
    cheque->addWidget(lbBomPara, 0, 2);
    cheque->addWidget(dtpChequePre, 1, 2);
    pnlCheque->setVisible(false);
    raiz->addWidget(pnlCheque);

    // The notice of a completed entry is bold, 2 points larger, and hidden until it is needed.
    lbInfo = rotulo(this, "lbInfo", QStringLiteral("Lançamento Efetuado"));
    QFont fi = lbInfo->font();
    fi.setBold(true);
    fi.setPointSize(fi.pointSize() + 2);
    lbInfo->setFont(fi);
    lbInfo->setVisible(false);
    raiz->addWidget(lbInfo);
    raiz->addStretch();

    auto *teclas = new QHBoxLayout;
    lbF3 = rotulo(this, "lbF3", QStringLiteral("F3"));
    lbLocalizar = rotulo(this, "lbLocalizar", QStringLiteral("Localizar Pedido"));
    lbF8 = rotulo(this, "lbF8", QStringLiteral("F8"));
    lbConfirmar = rotulo(this, "lbConfirmar", QStringLiteral("Confirmar Recebimento"));
    lbF9 = rotulo(this, "lbF9", QStringLiteral("F9"));
    lbImprimir = rotulo(this, "lbImprimir", QStringLiteral("Imprimir Recibo"));
    // The hints pair each function key with its caption in the order F3, F8, F9.
    for (QLabel *l : {lbF3, lbLocalizar, lbF8, lbConfirmar, lbF9, lbImprimir})
        teclas->addWidget(l);
    teclas->addStretch();
    raiz->addLayout(teclas);

    auto *botoes = new QHBoxLayout;
    bbImprimir = nomear(new QPushButton(QStringLiteral("Imprimir"), this), "bbImprimir");
    bbImprimir->setToolTip(QStringLiteral("Imprimir Recibo"));
    // Printing is wired with the receipt printouts.
    bbImprimir->setEnabled(false);
    bbConfirmar = nomear(new QPushButton(QStringLiteral("Confirmar"), this), "bbConfirmar");
    bbCancelar = nomear(new QPushButton(QStringLiteral("Cancelar"), this), "bbCancelar");
    // Auto-default is turned off for every button, as it is for bbPesquisa, so pressing Enter in a
    // field does not fall through to whichever button is the dialog's default.
    for (QPushButton *b : {bbImprimir, bbConfirmar, bbCancelar})
        b->setAutoDefault(false);
    botoes->addWidget(bbImprimir);
    botoes->addStretch();
    botoes->addWidget(bbConfirmar);
    botoes->addWidget(bbCancelar);
    raiz->addLayout(botoes);

    PopupMenu1 = nomear(new QMenu(this), "PopupMenu1");
    // Each action is added to the window itself as well as to PopupMenu1, so its key works
    // anywhere in the window (WindowShortcut) without the menu being open.
    const auto acao = [this](const char *nome, const QString &legenda, Qt::Key tecla) {
        auto *a = nomear(new QAction(legenda, this), nome);
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(a);
        addAction(a);
        return a;
    };
    LocalizarPedido1 = acao("LocalizarPedido1", QStringLiteral("Localizar Pedido"), Qt::Key_F3);
    ConfirmarRecebimento1 = acao("ConfirmarRecebimento1", QStringLiteral("Confirmar Recebimento"), Qt::Key_F8);
    ImprimirRecibo1 = acao("ImprimirRecibo1", QStringLiteral("Imprimir Recibo"), Qt::Key_F9);
    GerarQRCode1 = acao("GerarQRCode1", QStringLiteral("Gerar QRCode"), Qt::Key_F7);
    // These stay disabled until LigarImpressao enables them; the QR code is enabled only in
    // instalment mode.
    ImprimirRecibo1->setEnabled(false);
    GerarQRCode1->setEnabled(false);
    // A right click opens PopupMenu1 at the clicked point, which is mapped from window coordinates
    // to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    // The tab chain runs from the number, through the payment and cheque fields, to Confirmar and
    // Cancelar. The read-only total and the change are left out of it.
    setTabOrder(edtNumero, bbPesquisa);
    setTabOrder(bbPesquisa, cbxFormaPagto);
    setTabOrder(cbxFormaPagto, dtpDataRecebimento);
    setTabOrder(dtpDataRecebimento, ceValorPago);
    setTabOrder(ceValorPago, comboNomeBanco);
    setTabOrder(comboNomeBanco, EditNumeroCheque);
    setTabOrder(EditNumeroCheque, dtpChequePre);
    setTabOrder(dtpChequePre, bbConfirmar);
    setTabOrder(bbConfirmar, bbCancelar);
}
