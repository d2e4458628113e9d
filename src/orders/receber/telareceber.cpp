/*
 * Takes one payment for an order or an instalment. It loads the amount still open into the form
 * and lets the user choose the form of payment, the date, and cheque or boleto details. Every
 * confirmation question is asked first, and only then is a filled Entrada handed to
 * Recebimento::Receber. The mode decides where the data comes from: the current rows of dmZUV
 * tables for the instalment and counter-sale modes, or m_pedido for the by-number modes, which
 * bbPesquisaClick can replace with another order found by its number. The paid and total values
 * seen at load travel with the entry, so a row changed elsewhere comes back as Situacao::Alterado
 * and the form reloads instead of writing. Any outcome that ends the receipt goes through
 * concluir, which disables confirmation until the next load.
 */
#include "orders/receber/telareceber.h"
#include "orders/receber/comandosreceber.h"
#include "core/data/configrow.h"
#include "core/ui/cores.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/inifile.h"
#include "ground/shellroutines.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Recebimento;

namespace {

const QString kTrue = QStringLiteral("True");

QString texto(DataSet *ds, const char *c)
{
    return ds->fieldByName(QLatin1String(c))->asString();
}

// Amounts are read from the field as floating point and converted through Money::fromDouble.
Money valor(DataSet *ds, const char *c)
{
    return Money::fromDouble(ds->fieldByName(QLatin1String(c))->asFloat());
}

// Both the plain and the post-dated cheque count as a cheque for the panel and the observation
// text; only the post-dated one has its good-for date checked in ConfirmarRecebimento1Click.
bool eCheque(const QString &forma)
{
    return forma == QLatin1String("Cheque") || forma == QStringLiteral("Cheque pré-datado");
}

} // namespace

TTelaReceber::TTelaReceber(Modo modo, QWidget *parent, const QVariantMap &pedido, const Verificacao &verificacao)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaReceber")), m_modo(modo), m_pedido(pedido),
      m_verificacao(verificacao)
{
    setObjectName(QStringLiteral("TelaReceber"));
    // montarTela builds the widgets that FormCreate, the connections and the event filters below
    // use, so it must run first.
    montarTela();
    FormCreate();
    connect(bbPesquisa, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbPesquisaClick(); }); });
    // The button only triggers the action, so the button and the action share one guarded path
    // into ConfirmarRecebimento1Click.
    connect(bbConfirmar, &QPushButton::clicked, ConfirmarRecebimento1, &QAction::trigger);
    connect(ConfirmarRecebimento1, &QAction::triggered, this,
            [this] { FieldDataLink::guarded([this] { ConfirmarRecebimento1Click(); }); });
    connect(LocalizarPedido1, &QAction::triggered, this, [this] { LocalizarPedido1Click(); });
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxFormaPagto, &QComboBox::currentIndexChanged, this, [this] { cbxFormaPagtoChange(); });
    connect(ceValorPago, &QLineEdit::textChanged, this, [this] { ceValorPagoChange(); });
    connect(dtpDataRecebimento, &DbDateEdit::dateChanged, this, [this] { CalcularDiasAtraso(); });
    // Each of these widgets goes through eventFilter, which makes Enter move to the next field,
    // makes Enter in edtNumero search, and keeps non-digits out of EditNumeroCheque.
    for (QWidget *w : std::initializer_list<QWidget *>{edtNumero, EditNumeroCheque, ceValorPago, dtpDataRecebimento, dtpChequePre,
                                                       cbxFormaPagto, comboNomeBanco})
        w->installEventFilter(this);
    LigarImpressao();
    // FormShow runs last, after the print commands are wired, and loads the order into the form.
    FormShow();
}

QStringList TTelaReceber::Bancos()
{
    // Each entry starts with a three-digit code; ConfirmarRecebimento1Click keeps only the first
    // three characters of the chosen bank text.
    return {QStringLiteral("001 - Banco do Brasil"), QStringLiteral("003 - Banco da Amazônia"), QStringLiteral("021 - BANESTES"),
            QStringLiteral("033 - Banco Santander"), QStringLiteral("070 - BRB - Banco de Brasília"),
            QStringLiteral("073 - BB Banco Popular do Brasil"), QStringLiteral("104 - Caixa Econômica Federal"),
            QStringLiteral("237 - Banco Bradesco"), QStringLiteral("229 - Banco Cruzeiro do Sul"), QStringLiteral("318 - Banco BMG"),
            QStringLiteral("341 - Itaú Unibanco"), QStringLiteral("356 - Banco Real"), QStringLiteral("399 - HSBC Bank Brasil"),
            QStringLiteral("389 - Banco Mercantil do Brasil"), QStringLiteral("409 - UNIBANCO"), QStringLiteral("422 - Banco Safra"),
            QStringLiteral("453 - Banco Rural"), QStringLiteral("745 - Banco Citibank"),
            QStringLiteral("748 - Banco Cooperativo Sicredi"), QStringLiteral("756 - BANCOOB")};
}

void TTelaReceber::FormCreate()
{
    FormPlacement1.restore();
    dtpChequePre->setDate(QDate::currentDate());
    QStringList formas;
    // The forms of payment come from the local SQLite table. With no connection, or when the query
    // throws ZuvError, the combo stays empty.
    if (dmAux && dmAux->conectado()) {
        try {
            for (const QVariantList &l : Sql::rows(dmAux->zcSQLite(), QStringLiteral("SELECT FormaPagamento FROM formapagto")))
                formas << l.value(0).toString();
        } catch (const ZuvError &) {
            // Without the list the typed forms still work.
        }
    }
    // Signals are blocked so that filling the combo does not run cbxFormaPagtoChange and write the
    // ini before any order is loaded.
    const QSignalBlocker b(cbxFormaPagto);
    cbxFormaPagto->addItems(formas);
}

void TTelaReceber::FormShow()
{
    CarregarDadosRecebimento();
    // CarregarDadosRecebimento selects the form with signals blocked, so for a cheque the panel is
    // shown by calling the handler directly.
    if (eCheque(cbxFormaPagto->currentText()))
        cbxFormaPagtoChange();
    // With BLOQCLIENTEDEB set, the receipt date is fixed to today and cannot be edited.
    if (ConfigRow(dmZUV->tbConfig).sim(QStringLiteral("BLOQCLIENTEDEB"))) {
        dtpDataRecebimento->setDate(QDate::currentDate());
        dtpDataRecebimento->setEnabled(false);
    }
    ceValorPago->setFocus();
}

QString TTelaReceber::campo(const char *nome) const
{
    return m_pedido.value(QLatin1String(nome)).toString();
}

Money TTelaReceber::valorPago() const
{
    return ceValorPago->leitura().valor.value_or(Money());
}

Money TTelaReceber::totalPedido() const
{
    return Money::parse(ceTotalPedido->text()).value_or(Money());
}

void TTelaReceber::mostrarValor(QLineEdit *e, Money v)
{
    e->setText(v.toString(2));
}

void TTelaReceber::CarregarDadosRecebimento()
{
    // Everything that concluir disabled or changed is restored first, so the same window can load
    // another order after a receipt.
    ConfirmarRecebimento1->setEnabled(true);
    bbConfirmar->setEnabled(true);
    CorDoTexto(lbF8, QColor(0x5C, 0x5C, 0x5C));
    CorDoTexto(lbConfirmar, QColor(0x5C, 0x5C, 0x5C));
    bbCancelar->setText(QStringLiteral("Cancelar"));
    CorDoTexto(bbCancelar, Qt::black, false);
    lbInfo->setVisible(false);
    ceValorPago->setReadOnly(false);
    ceTroco->setEnabled(true);
    const QDate hoje = QDate::currentDate();
    // Selects f without firing the change handler and falls back to Dinheiro when f is empty.
    // findText gives -1 for a form not in the list, which leaves no selection.
    const auto formaOuDinheiro = [this](const QString &f) {
        const QSignalBlocker b(cbxFormaPagto);
        cbxFormaPagto->setCurrentIndex(cbxFormaPagto->findText(f.isEmpty() ? QStringLiteral("Dinheiro") : f));
    };
    dtpDataRecebimento->setDate(hoje);
    if (m_modo == ModoParcela) {
        DataSet *g = dmZUV->tbPagto, *p = dmZUV->tbPedido, *c = dmZUV->tbCadastro;
        bool ok = false;
        // The last chosen form is remembered by its index in the ini. An unreadable or
        // out-of-range index falls back to Dinheiro: a stored 3 with only two forms listed gives
        // Dinheiro.
        const int indice = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("FormaPagamento")).toInt(&ok);
        if (!ok || indice < 0 || indice >= cbxFormaPagto->count())
            formaOuDinheiro(QString());
        else {
            const QSignalBlocker b(cbxFormaPagto);
            cbxFormaPagto->setCurrentIndex(indice);
        }
        // A zero VALORTOTAL is rebuilt from its parts: VALOR 100, VALORDESCONTO 10 and
        // VALORACRESCIMO 5 give 95.
        Money total = valor(g, "VALORTOTAL");
        if (total.isZero())
            total = valor(g, "VALOR") - valor(g, "VALORDESCONTO") + valor(g, "VALORACRESCIMO");
        // The paid and total values are kept as read, to be sent with the entry so that Receber
        // can compare them with the row at write time.
        m_pagoVisto = valor(g, "VALORPAGO");
        m_totalVisto = total;
        const Money devido = EmAberto(total, valor(g, "VALORPAGO"));
        mostrarValor(ceTotalPedido, devido);
        // The amount paid starts equal to the open amount, so confirming without editing pays
        // exactly that.
        mostrarValor(ceValorPago, devido);
        edtNumero->setText(texto(p, "IDPEDIDO"));
        lbDataPedido->setText(p->fieldByName(QStringLiteral("DATAPEDIDO"))->asDate().toString(QStringLiteral("dd/MM/yyyy")));
        const QDate venc = g->fieldByName(QStringLiteral("DATAVENCTO"))->asDate();
        lbDataCobranca->setText((venc.isValid() ? venc : hoje).toString(QStringLiteral("dd/MM/yyyy")));
        lbNomeCliente->setText(c->active() && !c->isEmpty() ? texto(c, "NOME") : QString());
        lbNumeroCPF_CNPJ->setText(c->active() && !c->isEmpty() ? texto(c, "CPF_CNPJ") : QString());
        lbNomeVendedor->setText(texto(p, "ATENDENTE"));
        lbNumParcela->setText(texto(g, "NUMERODOCTO"));
        // Days late are counted from the order's DATACOBRANCA, while the label above shows the
        // instalment's DATAVENCTO.
        m_vencimento = p->fieldByName(QStringLiteral("DATACOBRANCA"))->asDate();
    } else if (m_modo == ModoAvulso) {
        DataSet *a = dmZUV->tbPedidoAvulso;
        formaOuDinheiro(texto(a, "FORMAPAGAMENTO"));
        m_pagoVisto = valor(a, "VALORPAGO");
        m_totalVisto = valor(a, "VALORTOTAL");
        const Money devido = EmAberto(valor(a, "VALORTOTAL"), valor(a, "VALORPAGO"));
        mostrarValor(ceTotalPedido, devido);
        mostrarValor(ceValorPago, devido);
        const QDate pagto = a->fieldByName(QStringLiteral("DATAPAGTO"))->asDate();
        // A stored payment date replaces today only when it is valid, differs from today and is
        // after 1900-01-01; an unset or very old date keeps today.
        if (pagto.isValid() && pagto != hoje && pagto > QDate(1900, 1, 1))
            dtpDataRecebimento->setDate(pagto);
        edtNumero->setText(texto(a, "IDPEDIDO"));
        lbDataPedido->setText(a->fieldByName(QStringLiteral("DATAPEDIDO"))->asDate().toString(QStringLiteral("dd/MM/yyyy")));
        m_vencimento = a->fieldByName(QStringLiteral("DATACOBRANCA"))->asDate();
        lbDataCobranca->setText((m_vencimento.isValid() ? m_vencimento : hoje).toString(QStringLiteral("dd/MM/yyyy")));
        lbNomeCliente->setText(texto(a, "DESTINATARIO"));
        lbNumeroCPF_CNPJ->setText(texto(a, "CPF_CNPJ"));
        lbNomeVendedor->setText(texto(a, "ATENDENTE"));
        lbNumParcela->setText(QStringLiteral("00/00"));
    } else {
        formaOuDinheiro(campo("FORMAPAGAMENTO"));
        // What is still open: the total less what was paid.
        m_pagoVisto = Money::fromDouble(m_pedido.value(QStringLiteral("VALORPAGO")).toDouble());
        m_totalVisto = Money::fromDouble(m_pedido.value(QStringLiteral("VALORTOTAL")).toDouble());
        const Money devido = EmAberto(*m_totalVisto, *m_pagoVisto);
        mostrarValor(ceTotalPedido, devido);
        mostrarValor(ceValorPago, devido);
        // By number the amount is read-only and the change field disabled. Counter sales found by
        // number are not porNumero, so their amount stays editable.
        const bool porNumero = m_modo == ModoPedidoNumero;
        ceValorPago->setReadOnly(porNumero);
        ceTroco->setEnabled(!porNumero);
        const QDate pagto = m_pedido.value(QStringLiteral("DATAPAGTO")).toDate();
        if (pagto.isValid() && pagto != hoje && pagto > QDate(1900, 1, 1))
            dtpDataRecebimento->setDate(pagto);
        edtNumero->setText(campo("IDPEDIDO"));
        lbDataPedido->setText(m_pedido.value(QStringLiteral("DATAPEDIDO")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        m_vencimento = m_pedido.value(QStringLiteral("DATACOBRANCA")).toDate();
        lbDataCobranca->setText((m_vencimento.isValid() ? m_vencimento : hoje).toString(QStringLiteral("dd/MM/yyyy")));
        lbNomeVendedor->setText(campo("ATENDENTE"));
        // Orders found by number carry the customer under CPF_CLI and NOME; counter sales carry it
        // under CPF_CNPJ and DESTINATARIO.
        lbNumeroCPF_CNPJ->setText(porNumero ? campo("CPF_CLI") : campo("CPF_CNPJ"));
        lbNomeCliente->setText(porNumero ? campo("NOME") : campo("DESTINATARIO"));
        lbNumParcela->setText(QStringLiteral("00/00"));
        if (porNumero)
            bbConfirmar->setFocus();
    }
    // Change and days late are recomputed last, once both the total and the receipt date are in
    // place.
    ceValorPagoChange();
    CalcularDiasAtraso();
    ceValorPago->setEnabled(true);
    ceValorPago->selectAll();
}

void TTelaReceber::CalcularDiasAtraso()
{
    lbDiasAtraso->setText(TextoAtraso(m_vencimento, dtpDataRecebimento->date()));
}

void TTelaReceber::cbxFormaPagtoChange()
{
    const QString forma = cbxFormaPagto->currentText();
    // Cheques show the panel with the good-for date. Boleto reuses the same panel labelled "Nosso
    // Número" and hides the date. Any other form hides the panel.
    if (eCheque(forma)) {
        pnlCheque->setVisible(true);
        lbInfoCheque->setText(QStringLiteral("Informações do Cheque"));
        lbNumeroCheque->setText(QStringLiteral("Número"));
        lbBomPara->setVisible(true);
        dtpChequePre->setVisible(true);
    } else if (forma == QLatin1String("Boleto")) {
        lbInfoCheque->setText(QStringLiteral("Informações do Boleto"));
        pnlCheque->setVisible(true);
        lbNumeroCheque->setText(QStringLiteral("Nosso Número"));
        lbBomPara->setVisible(false);
        dtpChequePre->setVisible(false);
    } else {
        lbInfoCheque->setText(QStringLiteral("Opções de Recebimento"));
        pnlCheque->setVisible(false);
    }
    // The receipt date's enabled state is reapplied on each change, keeping it locked while
    // BLOQCLIENTEDEB is set.
    dtpDataRecebimento->setEnabled(!ConfigRow(dmZUV->tbConfig).sim(QStringLiteral("BLOQCLIENTEDEB")));
    // Every change is written at once, so the next window opens with the same form.
    gravarFormaPagamento();
}

void TTelaReceber::gravarFormaPagamento()
{
    const int i = cbxFormaPagto->currentIndex();
    try {
        GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("FormaPagamento"),
                  i < 0 ? QStringLiteral("8") : QString::number(i));
    } catch (const ZuvError &) {
        // The choice is only remembered for the next receipt.
    }
}

void TTelaReceber::ceValorPagoChange()
{
    // No change is shown for a text that is not an amount yet.
    const std::optional<Money> pago = ceValorPago->leitura().valor;
    if (!pago) {
        ceTroco->clear();
        return;
    }
    const Money total = totalPedido();
    // With a positive total, change is paid minus total: 120 paid on 100 gives 20, and 80 paid
    // gives -20, shown as Devedor at confirmation. A zero or negative total is added instead: 5
    // paid on -10 gives -5.
    mostrarValor(ceTroco, total.isPositive() ? *pago - total : *pago + total);
}

void TTelaReceber::LocalizarPedido1Click()
{
    edtNumero->clear();
    edtNumero->setFocus();
}

void TTelaReceber::bbPesquisaClick()
{
    const QString n = edtNumero->text().trimmed();
    // Empty or "0" does nothing here. The Enter path in eventFilter closes the window only when
    // the field is empty.
    if (n.isEmpty() || n == QLatin1String("0"))
        return;
    const std::optional<QVariantMap> o = LocalizarPedidoNumeroReceber(*dmZUV, n);
    // A number that finds nothing just clears the field for another try.
    if (!o) {
        edtNumero->clear();
        edtNumero->setFocus();
        return;
    }
    m_pedido = *o;
    // The previous result is reset so that concluir and resultado() do not report the earlier
    // receipt for the new order.
    m_resultado = {};
    // A TIPOPEDIDO of AVULSO makes it a counter sale, whose amount stays editable, so focus goes
    // to the amount; an order goes straight to Confirmar.
    m_modo = m_pedido.value(QStringLiteral("TIPOPEDIDO")).toString() == QLatin1String("AVULSO") ? ModoAvulsoNumero
                                                                                               : ModoPedidoNumero;
    CarregarDadosRecebimento();
    if (m_modo == ModoAvulsoNumero) {
        ceValorPago->setFocus();
        ceValorPago->selectAll();
    } else {
        bbConfirmar->setFocus();
    }
}

void TTelaReceber::ConfirmarRecebimento1Click()
{
    // A disabled button means concluir already ran for this load, so the action is refused even
    // when triggered another way.
    if (!bbConfirmar->isEnabled()) {
        Prompt::error(QStringLiteral("Pedido já RECEBIDO!\rOpção não disponível."));
        return;
    }
    if (cbxFormaPagto->currentText().isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione a Forma de Pagamento!"));
        cbxFormaPagto->setFocus();
        return;
    }
    if (!ComandosReceber::SemEdicaoPendente())
        return;
    // What was typed is read before anything is asked or written.
    const std::optional<Money> pago = ceValorPago->lerValor();
    if (!pago)
        return;
    const std::optional<QDate> dataRecebimento = dtpDataRecebimento->lerData();
    if (!dataRecebimento)
        return;
    const int i = cbxFormaPagto->currentIndex();
    // Text in the combo that does not match the selected item is not a listed form, and Dinheiro
    // is used instead.
    const QString forma = i >= 0 && cbxFormaPagto->itemText(i) == cbxFormaPagto->currentText() ? cbxFormaPagto->currentText()
                                                                                                 : QStringLiteral("Dinheiro");
    // The label and colour come from the change shown on screen: negative is red and labelled
    // Devedor, positive is blue, zero is black.
    const Money troco = Money::parse(ceTroco->text()).value_or(Money());
    lbTroco->setText(troco.isNegative() ? QStringLiteral("Devedor") : QStringLiteral("Troco"));
    CorDoTexto(ceTroco, troco.isNegative() ? QColor(Qt::red) : troco.isPositive() ? QColor(Qt::blue) : QColor(Qt::black));

    Entrada e;
    e.modo = m_modo;
    e.pago = *pago;
    e.devido = totalPedido();
    e.forma = forma;
    e.dataRecebimento = *dataRecebimento;
    // The posting date starts as the receipt date; for a cheque it is replaced by the good-for
    // date below.
    e.dataLancamento = e.dataRecebimento;
    const QString autor = SessaoAtual().UserName;
    const int numero = edtNumero->text().toInt();
    // The underpayment and overpayment questions apply only to instalments and orders by number;
    // counter sales ask their own question further down.
    if (m_modo == ModoParcela || m_modo == ModoPedidoNumero) {
        // Paid below what is due, for example 80 on 100. Yes sets tipoBaixa 2. No needs a second
        // confirmation and adds an audit of the lower amount. Any other answer stops.
        if (e.devido > e.pago) {
            const Prompt::Button b = MensagemComBotoes(
                QStringLiteral("Valor RECEBIDO < MENOR > que o valor da PARCELA!\r\rClique em LANÇAR para lançar o Valor Recebido e "
                               "Baixar a parcela\rOU\rclique em DEVEDOR para lançar a Diferença no SALDO DEVEDOR da parcela.")
                    + QStringLiteral("\r\rConfirma o lançamento?"),
                Prompt::Kind::Question, Prompt::Yes | Prompt::No | Prompt::Cancel,
                {QStringLiteral("&DEVEDOR"), QStringLiteral("&Lançar"), QStringLiteral("Cancelar")});
            if (b == Prompt::Yes) {
                e.tipoBaixa = 2;
            } else if (b == Prompt::No) {
                if (MensagemComBotoes(QStringLiteral("ATENÇÃO !\rEsta opção irá BAIXAR e FINALIZAR o lançamento com saldo DEVEDOR\r"
                                                     "(não será possível recebimentos posteriores)\r\rConfirmar?"),
                                      Prompt::Kind::Warning, Prompt::Yes | Prompt::No, {QStringLiteral("&Sim"), QStringLiteral("&Não")})
                    != Prompt::Yes)
                    return;
                const QString t = QStringLiteral("Lançamento a MENOR = ") + e.pago.toDecimalString(2);
                e.auditorias << Auditoria{autor, QStringLiteral("Saldo"), t, QStringLiteral("pagamento"), numero};
            } else {
                return;
            }
        } else if (e.pago > e.devido && e.devido.isPositive()) {
            const Prompt::Button b = MensagemComBotoes(
                QStringLiteral("Valor TOTAL da parcela < MENOR > que o valor PAGO!\r\rClique em TROCO para retornar o valor da "
                               "diferença para o cliente\rOU\rclique em CREDOR para lançar o valor restante no saldo da parcela (CREDOR).")
                    + QStringLiteral("\r\rConfirma o lançamento?"),
                Prompt::Kind::Question, Prompt::Yes | Prompt::No | Prompt::Cancel,
                {QStringLiteral("&Troco"), QStringLiteral("Cre&dor"), QStringLiteral("Cancelar")});
            if (b == Prompt::No) {
                e.tipoBaixa = 2;
                const QString t = QStringLiteral("Lançamento CREDOR = ") + (e.pago - e.devido).toDecimalString(2);
                e.auditorias << Auditoria{autor, QStringLiteral("Saldo"), t, QStringLiteral("pagamento"), numero};
            } else if (b != Prompt::Yes) {
                return;
            }
        }
    }
    // Cheque forms need a readable good-for date, which becomes the posting date. For the
    // post-dated cheque, a date up to today must be confirmed, and a later one sets situacaoCaixa
    // to A Receber. A plain cheque skips both checks.
    if (eCheque(forma)) {
        const std::optional<QDate> bomPara = dtpChequePre->lerData();
        if (!bomPara)
            return;
        e.dataLancamento = *bomPara;
        if (forma != QLatin1String("Cheque")) {
            if (*bomPara <= QDate::currentDate()) {
                if (Prompt::ask(Prompt::Kind::Warning, QStringLiteral("Data do cheque menor ou igual que a data atual.\rConfirma a data?"),
                                Prompt::Yes | Prompt::No) != Prompt::Yes)
                    return;
            } else {
                e.situacaoCaixa = QStringLiteral("A Receber");
            }
        }
        // Only the first three characters of the bank text are kept: "237 - Banco Bradesco" gives
        // "Banco: 237 - Cheque: " followed by the number.
        e.observacao = QStringLiteral("Banco: ") + comboNomeBanco->currentText().left(3) + QStringLiteral(" - Cheque: ")
                       + EditNumeroCheque->text();
    } else if (forma == QLatin1String("Boleto")) {
        e.observacao = QStringLiteral("Banco: ") + comboNomeBanco->currentText().left(3) + QStringLiteral(" - N/Número: ")
                       + EditNumeroCheque->text();
    }
    // Counter sales paying less ask once. For the current sale, the message warns that the order
    // will not be marked received.
    if (m_modo == ModoAvulso && e.pago < e.devido
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Valor Recebido MENOR que o Valor do Pedido!\r\rConfirma este recebimento?\r(O pedido NÃO será "
                                      "marcado como RECEBIDO.)"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return;
    if (m_modo == ModoAvulsoNumero && e.pago < e.devido
        && Prompt::ask(Prompt::Kind::Warning, QStringLiteral("Valor Recebido MENOR que o Valor do Pedido!\r\rConfirma o recebimento?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return;

    // The finalize question is asked only while CONFIRMARFINALIZACAO is unset, and only for orders
    // whose status is neither Finalizado nor Cancelado.
    const ConfigRow cfg(dmZUV->tbConfig);
    const bool perguntarFinalizar = !cfg.sim(QStringLiteral("CONFIRMARFINALIZACAO"));
    const auto aberto = [](const QString &status) {
        return status != QLatin1String("Finalizado") && status != QLatin1String("Cancelado");
    };
    // Unless LANCARTUDOCAIXA is set, forms for which PerguntaCaixa is true ask whether to post to
    // the cash book; answering No clears lancarCaixa.
    const auto perguntaCaixa = [&] {
        if (!cfg.sim(QStringLiteral("LANCARTUDOCAIXA")) && PerguntaCaixa(forma)
            && Prompt::ask(Prompt::Kind::Warning,
                           QStringLiteral("Pagamento em ") + forma.toUpper() + QStringLiteral(".\r\rDeseja efetuar este lançamento no caixa?"),
                           Prompt::Yes | Prompt::No) != Prompt::Yes)
            e.lancarCaixa = false;
    };
    // Instalments ask the cash question before the finalize question; orders by number ask it
    // after.
    if (m_modo == ModoParcela) {
        e.tornarNormal = m_verificacao.tornarNormal;
        e.processando = m_verificacao.processando;
        perguntaCaixa();
        e.id = dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
        // Asked only when this receipt leaves the order received.
        if (m_verificacao.ultimaParcela && perguntarFinalizar && aberto(texto(dmZUV->tbPedido, "STATUS"))
            && FechaPedido(dmZUV->zcFirebird(), e))
            e.finalizar = Prompt::ask(Prompt::Kind::Question,
                                      QStringLiteral("Status do pedido = Em Processamento \r\rDeseja FINALIZAR o pedido?"),
                                      Prompt::Yes | Prompt::No, {}, QStringLiteral("Confirmar")) == Prompt::Yes;
    } else if (m_modo == ModoAvulso) {
        e.id = dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    } else {
        e.id = m_pedido.value(QStringLiteral("IDPEDIDO")).toInt();
        if (m_modo == ModoPedidoNumero && perguntarFinalizar && aberto(campo("STATUS")))
            e.finalizar = Prompt::ask(Prompt::Kind::Question, QStringLiteral("Status do pedido = Processando\r\rDeseja FINALIZAR o pedido?"),
                                      Prompt::Yes | Prompt::No, {}, QStringLiteral("Confirmar")) == Prompt::Yes;
        perguntaCaixa();
    }
    // Nothing is written without PodeGravar, and this check comes after every question.
    if (!Permissoes::PodeGravar())
        return;

    // The values seen at load go with the entry. A row that no longer matches them comes back as
    // Alterado.
    e.pagoVisto = m_pagoVisto;
    e.totalVisto = m_totalVisto;
    // The audit records go with the receipt: written in its transaction or not at all.
    m_resultado = Receber(dmZUV->zcFirebird(), e, SessaoAtual().CurrentUser, [](const Auditoria &a) {
        dmZUV->LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id);
    });
    // Alterado shows the current total, paid and open amounts, then reloads. Nothing was written,
    // and confirmation stays enabled.
    if (m_resultado.situacao == Situacao::Alterado) {
        Prompt::warning((m_modo == ModoParcela ? QStringLiteral("Os valores desta parcela foram alterados em outra estação!")
                                               : QStringLiteral("Os valores deste pedido foram alterados em outra estação!"))
                        + QStringLiteral("\rValor total: ") + m_resultado.totalAtual.toCurrencyString()
                        + QStringLiteral("\rValor pago: ") + m_resultado.pagoAtual.toCurrencyString()
                        + QStringLiteral("\rValor em aberto agora: ") + m_resultado.devidoAtual.toCurrencyString()
                        + QStringLiteral("\rNada foi lançado."));
        recarregar();
        return;
    }
    // ParcelasDiferentes only warns; the form stays as it is for another try.
    if (m_resultado.situacao == Situacao::ParcelasDiferentes) {
        Prompt::warning(TextoParcelasDiferentes(m_resultado.totalAtual, m_resultado.somaParcelas));
        return;
    }
    // PedidoPago and any other result that is not Recebido end the load through concluir, which
    // then shows no info label.
    if (m_resultado.situacao == Situacao::PedidoPago) {
        Prompt::warning(TextoPedidoPago(m_resultado.totalAtual, m_resultado.pagoAtual));
        concluir();
        return;
    }
    if (m_resultado.situacao != Situacao::Recebido) {
        Prompt::warning(m_modo == ModoParcela
                            ? QStringLiteral("Esta parcela já foi recebida em outra estação!\rNada foi lançado.")
                            : QStringLiteral("Este pedido já foi recebido em outra estação!\rNada foi lançado."));
        concluir();
        return;
    }
    if (m_modo == ModoAvulso || m_modo == ModoAvulsoNumero)
        UltimoValorEntregue = {e.id, e.pago};
    if (m_resultado.relancamento)
        Avisar(QStringLiteral("Pedido já lançado no caixa.<br/>Relançamento efetuado!"));
    if (m_resultado.faltaNoPedido.isPositive())
        Prompt::warning(TextoFaltaNoPedido(m_resultado.totalAtual, m_resultado.pagoAtual, m_resultado.faltaNoPedido));
    // By number a zero amount is recorded but never posted to the cash book.
    if ((m_modo == ModoPedidoNumero || m_modo == ModoAvulsoNumero) && e.lancarCaixa && !m_resultado.lancado.isPositive())
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor para efetuar o lançamento."));
    concluir();
}

void TTelaReceber::concluir()
{
    // Confirmation is disabled and Cancelar becomes Fechar; the guard at the top of
    // ConfirmarRecebimento1Click relies on this disabled state.
    ConfirmarRecebimento1->setEnabled(false);
    bbConfirmar->setEnabled(false);
    CorDoTexto(lbF8, QColor(0xC0, 0xC0, 0xC0));
    CorDoTexto(lbConfirmar, QColor(0xC0, 0xC0, 0xC0));
    bbCancelar->setText(QStringLiteral("Fechar"));
    CorDoTexto(bbCancelar, Qt::black, true);
    // Only a receipt whose cash row exists says it was posted.
    if (m_resultado.situacao == Situacao::Recebido) {
        lbInfo->setText(m_resultado.caixa ? QStringLiteral("Lançamento Efetuado") : QStringLiteral("Recebimento Efetuado"));
        lbInfo->setVisible(true);
    }
    // The amount is disabled and the number cleared, so the next step is a new search.
    // ComandosReceber::AtualizarRecebidos then runs.
    ceValorPago->setEnabled(false);
    edtNumero->clear();
    edtNumero->setFocus();
    ComandosReceber::AtualizarRecebidos();
}

void TTelaReceber::recarregar()
{
    if (m_modo == ModoPedidoNumero || m_modo == ModoAvulsoNumero) {
        // Paid in part elsewhere: no longer received by its number.
        edtNumero->clear();
        edtNumero->setFocus();
        return;
    }
    // The other modes run AtualizarRecebidos and then read the dataset rows again through
    // CarregarDadosRecebimento.
    ComandosReceber::AtualizarRecebidos();
    CarregarDadosRecebimento();
}

void TTelaReceber::closeEvent(QCloseEvent *event)
{
    // The form is also saved on close, which covers a window closed without the form ever being
    // changed.
    gravarFormaPagamento();
    QDialog::closeEvent(event);
}

bool TTelaReceber::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the number field closes the window when the field is empty and searches
        // otherwise. Enter anywhere else moves focus to the next field instead of reaching a
        // button.
        if (watched == edtNumero && enter) {
            if (edtNumero->text().isEmpty())
                reject();
            else
                FieldDataLink::guarded([this] { bbPesquisaClick(); });
            return true;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
        // In the cheque number, printable non-digit keys are swallowed; Backspace and keys without
        // text pass through.
        if (watched == EditNumeroCheque && !k->text().isEmpty() && k->key() != Qt::Key_Backspace
            && !k->text().at(0).isDigit() && k->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
