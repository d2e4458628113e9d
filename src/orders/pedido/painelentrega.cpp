/*
 * Builds the order window's delivery box and answers its buttons. Montar binds one edit per
 * delivery field to the window's order data source. It also connects the hour picker, the CEP
 * button and the address-type radios to the handlers below, each run through
 * FieldDataLink::guarded or the window's executar. EnderecoTipoClick and BotaoCEPClick both work
 * on dmZUV->tbPedido, put it in edit when needed, and refuse while the window has no order.
 * CopiarEnderecoCliente fills the delivery fields from a customer row, while BotaoCEPClick fills
 * them from a postal-code service after asking through the replaceable PedirCep.
 */
#include "orders/pedido/painelentrega.h"

#include "core/data/dmzuv.h"
#include "orders/pedido/impressaopedido.h"
#include "orders/pedido/telapedido.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "core/util/documentos.h"
#include "registers/cep/buscacep.h"

#include <QInputDialog>
#include <QLineEdit>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace PainelEntrega {

namespace {

// The object name lets code find the control later: BotaoCEPClick looks up "dbeDestinatario" to
// move the focus back to it.
DbEdit *campo(QWidget *pai, DataSource *ds, const char *nome, const char *objeto)
{
    auto *e = new DbEdit(ds, QLatin1String(nome), pai);
    e->setObjectName(QLatin1String(objeto));
    return e;
}

} // namespace

QGroupBox *Montar(TTelaPedido &t, QWidget *pai)
{
    auto *caixa = new QGroupBox(QStringLiteral("Dados para Entrega / Endereço"), pai);
    caixa->setObjectName(QStringLiteral("gbEntrega"));
    // Every control below has `caixa` as its parent, so they live and die with the box.
    auto *f = new QFormLayout(caixa);
    DataSource *ds = t.dsPedido;
    f->addRow(QStringLiteral("Destinatário"), campo(caixa, ds, "DESTINATARIO", "dbeDestinatario"));
    f->addRow(QStringLiteral("Telefone p/ Contato"), campo(caixa, ds, "TELEFONECONTATO", "dbeTelefone"));
    f->addRow(QStringLiteral("Endereço p/ Entrega"), campo(caixa, ds, "ENTREGAENDERECO", "dbeEndereco"));
    // A row of two fields is captioned by its first one.
    const auto rotulo = [caixa](const QString &texto, QWidget *primeiro) {
        auto *r = new QLabel(texto, caixa);
        r->setBuddy(primeiro);
        return r;
    };
    auto *numeroBairro = new QHBoxLayout;
    DbEdit *numero = campo(caixa, ds, "ENTREGAENDNUMERO", "dbeNumeroEnd");
    // Stretch 1 to 3 gives the number about a quarter of the row and the neighborhood the rest;
    // the city row below splits 4 to 1 with the UF.
    numeroBairro->addWidget(numero, 1);
    numeroBairro->addWidget(campo(caixa, ds, "ENTREGABAIRRO", "dbeBairro"), 3);
    f->addRow(rotulo(QStringLiteral("Nº / Bairro"), numero), numeroBairro);
    auto *cidadeUf = new QHBoxLayout;
    DbEdit *cidade = campo(caixa, ds, "ENTREGACIDADE", "dbeCidade");
    cidadeUf->addWidget(cidade, 4);
    DbEdit *uf = campo(caixa, ds, "ENTREGAUF", "dbeUF");
    // The UF is shown and typed in capitals.
    uf->setCharCase(DbEdit::CharCase::Upper);
    cidadeUf->addWidget(uf, 1);
    f->addRow(rotulo(QStringLiteral("Cidade / UF"), cidade), cidadeUf);
    f->addRow(QStringLiteral("Referência"), campo(caixa, ds, "ENTREGAPONTOREFERENCIA", "dbeReferencia"));
    // Date and hour of the delivery on one line.
    auto *dataEntrega = new DbDateEdit(ds, QStringLiteral("DATAENTREGA"), caixa);
    dataEntrega->setObjectName(QStringLiteral("ddataEntrega"));
    auto *quando = new QHBoxLayout;
    quando->addWidget(dataEntrega, 1);
    auto *horaMarcada = new DbTimeEdit(ds, QStringLiteral("HORAENTREGA"), caixa);
    horaMarcada->setObjectName(QStringLiteral("edbtHoraMarcada"));
    quando->addWidget(rotulo(QStringLiteral("Hora da Entrega"), horaMarcada));
    quando->addWidget(horaMarcada, 1);
    auto *sbHoraFinal = new QToolButton(caixa);
    sbHoraFinal->setObjectName(QStringLiteral("sbHoraFinal"));
    sbHoraFinal->setText(QStringLiteral("..."));
    sbHoraFinal->setToolTip(QStringLiteral("Horários"));
    quando->addWidget(sbHoraFinal);
    f->addRow(rotulo(QStringLiteral("Data para Entrega"), dataEntrega), quando);
    QWidget *janela = &t;
    // Each connection uses `caixa` as its context, so it ends when the box is destroyed; the hour
    // picker receives the window.
    QObject::connect(sbHoraFinal, &QToolButton::clicked, caixa,
                     [janela] { FieldDataLink::guarded([janela] { ImpressaoPedido::EscolherHoraEntrega(janela); }); });
    QObject::connect(t.botaoCEP, &QPushButton::clicked, caixa, [&t] { t.executar([&t] { BotaoCEPClick(t); }); });
    // Every button of the address-type group runs the same handler, which reads the group's value
    // to tell which one was chosen.
    for (QRadioButton *b : t.dgrupoEnderecoTipo->buttons())
        QObject::connect(b, &QRadioButton::clicked, caixa,
                         [&t] { FieldDataLink::guarded([&t] { EnderecoTipoClick(t); }); });
    return caixa;
}

void CopiarEnderecoCliente(DataSet &pedido, const DataSet &cliente)
{
    if (!pedido.isEditing())
        pedido.edit();
    const auto texto = [&cliente](const char *nome) {
        // An inactive or empty customer data set, or a field it lacks, gives a null value, so the
        // matching delivery field is cleared rather than kept.
        const Field *f = cliente.active() && !cliente.isEmpty() ? cliente.findField(QLatin1String(nome)) : nullptr;
        return f ? f->value() : QVariant();
    };
    // Each pair maps a customer field to an order field; ENTREGAPONTOREFERENCIA has no pair, so a
    // typed reference point survives the copy.
    const std::pair<const char *, const char *> pares[] = {
        {"CEP", "ENTREGACEP"},           {"CIDADE", "ENTREGACIDADE"}, {"UF", "ENTREGAUF"},
        {"ENDERECO", "ENTREGAENDERECO"}, {"ENDNUMERO", "ENTREGAENDNUMERO"}, {"BAIRRO", "ENTREGABAIRRO"},
        {"NOME", "DESTINATARIO"},        {"TELEFONE", "TELEFONECONTATO"}};
    for (const auto &[de, para] : pares)
        pedido.fieldByName(QLatin1String(para))->setValue(texto(de));
}

void EnderecoTipoClick(TTelaPedido &t)
{
    DataSet *p = dmZUV->tbPedido;
    // Without an order nothing changes; the user is only told.
    if (!t.haPedido()) {
        Prompt::error(QStringLiteral("Insira no novo pedido antes de alterar o endereço!"));
        return;
    }
    // Any value other than "mesmo" counts as another recipient: the order goes into edit for
    // typing and the CEP lookup is enabled.
    if (t.dgrupoEnderecoTipo->value() == QLatin1String("mesmo")) {
        t.botaoCEP->setEnabled(false);
        CopiarEnderecoCliente(*p, *dmZUV->tbCadastro);
    } else {
        if (!p->isEditing())
            p->edit();
        t.botaoCEP->setEnabled(true);
    }
}

std::function<QString(QWidget *)> PedirCep = [](QWidget *pai) {
    bool ok = false;
    const QString cep = QInputDialog::getText(pai, QStringLiteral("Consulta CEP"),
                                              QStringLiteral("Informe o CEP (formato: 00000-000):"), QLineEdit::Normal,
                                              QStringLiteral("00000-000"), &ok);
    // Cancel answers an empty text, which BotaoCEPClick treats as giving up; if the dialog is
    // accepted untouched, the placeholder mask is passed on as typed.
    return ok ? cep : QString();
};

void BotaoCEPClick(TTelaPedido &t)
{
    if (!t.haPedido()) {
        Prompt::error(QStringLiteral("Insira no novo pedido antes de consultar o endereço!"));
        return;
    }
    const QString digitado = PedirCep(&t).trimmed();
    // Returns before Foco exists, so a cancelled prompt leaves the focus where it was.
    if (digitado.isEmpty())
        return;
    // On every exit from here on, whether the CEP is refused or the lookup finishes, its
    // destructor puts the focus on the recipient field.
    struct Foco
    {
        TTelaPedido &t;
        ~Foco()
        {
            if (QWidget *w = t.findChild<QWidget *>(QStringLiteral("dbeDestinatario")))
                w->setFocus();
        }
    } foco{t};
    const Validador validador(TipoDocumento::docCEP);
    // The CEP is validated in its formatted form, the same form that is handed to the lookup.
    const QString cep = validador.Formatar(digitado);
    if (!validador.Validar(cep)) {
        Prompt::error(validador.MensagemErro());
        return;
    }
    DataSet *p = dmZUV->tbPedido;
    // The order is put in edit before the lookup so the service can write its fields into it.
    if (!p->isEditing())
        p->edit();
    const int servico = BuscaCEP::BuscarCEPOnLine();
    // A zero service means no lookup, and the order is left in edit with its fields unchanged. The
    // CEP itself is not among the fields written here.
    if (servico)
        BuscaCEP::BuscarCEPServico(servico, cep, p,
                                   {QStringLiteral("ENTREGAENDERECO"), QStringLiteral("ENTREGABAIRRO"),
                                    QStringLiteral("ENTREGACIDADE"), QStringLiteral("ENTREGAUF")});
}

} // namespace PainelEntrega
