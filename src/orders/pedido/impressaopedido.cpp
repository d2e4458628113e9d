/*
 * Print, QR code, value picker and attachment commands of the order window, all working on the
 * current rows of dmZUV. Each print handler first passes through prepararPedido, which puts the
 * order in browse mode and needs a positive IDPEDIDO, then hands that id to a printing routine;
 * the coupon and receipt handlers ask the reprint question first. Pickers fill a TPickDialog and
 * write the chosen text into the order, putting it into edit when needed. Conectar ties these to
 * the window's actions, buttons and field buttons and keeps their enabled state in step with the
 * order and item sources.
 */
#include "orders/pedido/impressaopedido.h"
#include "orders/pedido/itenspedido.h"

#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/util/datasetroutines.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "core/ui/telamemo.h"
#include "ground/shellroutines.h"
#include "orders/pedido/qrcodepedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/pedido/telaqrcode.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/notice.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"
#include "printing/cupons/cupons.h"
#include "printing/documentos/documentospedido.h"
#include "printing/formatorecibo.h"
#include "printing/relatorios/relatoriocliente.h"
#include "printing/telaimprimir.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTime>

namespace ImpressaoPedido {

namespace {

DataSet *pedido() { return dmZUV->tbPedido; }

QString campo(const DataSet *ds, const char *nome)
{
    // A null data set or a missing column yields an empty string instead of failing; callers
    // compare the result with text such as "True".
    const Field *f = ds ? ds->findField(QLatin1String(nome)) : nullptr;
    return f ? f->asString() : QString();
}

int idPedido()
{
    return pedido()->fieldValue(QStringLiteral("IDPEDIDO")).toInt();
}

// What is typed is saved first: the printouts read the database.
bool prepararPedido()
{
    if (!HaPedido())
        return false;
    // The id is read only after checkBrowseMode; an id of zero or below makes every print handler
    // stop without printing.
    pedido()->checkBrowseMode();
    return idPedido() > 0;
}

bool confirmarReimpressao(const DataSet *ds, const QString &registro, const QString &tabela, int id)
{
    // IMPRESSO holding "True" is passed as already printed, with the current user name, record
    // text, table and id; the answer decides whether printing goes on.
    return ConfirmarReimpressao(campo(ds, "IMPRESSO") == QLatin1String("True"), SessaoAtual().UserName, registro, tabela, id);
}

// The order into edit (when it is not already) and the chosen text into its field.
void gravarEscolha(const char *nome, const QString &valor)
{
    DataSet *p = pedido();
    // edit() is called only when not already editing, so the choice joins any edit already pending
    // instead of starting another.
    if (!p->isEditing())
        p->edit();
    p->fieldByName(QLatin1String(nome))->setValue(valor);
}

bool pedidoDisponivel()
{
    DataSet *p = pedido();
    // A row being inserted counts too, so the pickers work on an order not yet saved, while the
    // print handlers need HaPedido.
    return TemLinha(p) || p->isEditing();
}

// A fresh picker, filled and run; the chosen text, empty when cancelled.
QString escolher(QWidget *parent, const QString &titulo, const QStringList &itens, bool ordenado, QSize tamanho,
                 int fonte)
{
    TPickDialog pick(parent);
    pick.setSorted(ordenado);
    pick.Clear();
    pick.setItems(itens);
    pick.setCaption(titulo);
    pick.setCancelCaption(QStringLiteral("Cancelar"));
    pick.resize(tamanho);
    pick.setListFontSize(fonte);
    // A cancelled picker returns an empty string, and every caller treats empty as no choice, so
    // nothing is written.
    return pick.Execute() ? pick.selectedText() : QString();
}

QStringList coluna(DataSet *ds, const char *nome)
{
    QStringList out;
    // A closed data set is opened only for this read and closed again, so its open state is left
    // as found; a missing column gives an empty list.
    const bool aberto = ds->active();
    if (!aberto)
        ds->open();
    const Field *f = ds->findField(QLatin1String(nome));
    for (int r = 0; f && r < ds->recordCount(); ++r)
        out << ds->valueAt(r, f->index()).toString();
    if (!aberto)
        ds->close();
    return out;
}

} // namespace

bool HaPedido()
{
    return dmZUV && TemLinha(pedido());
}

void Imprimir1Click(QWidget *parent)
{
    if (!HaPedido())
        return;
    // The chooser returns a code; each code below calls one handler, and any other value does
    // nothing.
    const int escolha = TTelaImprimir::Escolher(
        50, QStringLiteral("Pedido"),
        {QStringLiteral("Recibo"), QStringLiteral("Orçamento"), QStringLiteral("Ordem de Serviço"),
         QStringLiteral("Demonstrativo"), QStringLiteral("Contrato"), QStringLiteral("Protocolo de Entrega"),
         QStringLiteral("Protocolo de Entrega com Canhoto")},
        parent);
    switch (escolha) {
    case 501:
        // The receipt code takes one of three routes from FormatoConfigurado: roll coupon, model-2
        // coupon, or two-copy receipt.
        switch (FormatoConfigurado()) {
        case FormatoRecibo::CupomBobina:
            ImprimirCupomClick(false, parent);
            break;
        case FormatoRecibo::CupomModelo2:
            ImprimirCupomClick(true, parent);
            break;
        case FormatoRecibo::DuasVias:
            ImprimirReciboClick(parent);
            break;
        }
        break;
    case 502:
        ImprimirOrcamentoClick(parent);
        break;
    case 503:
        ImprimirOSClick(parent);
        break;
    case 504:
        acImprimirDemonstrativoExecute(parent);
        break;
    case 505:
        ImprimirContratoClick(parent);
        break;
    case 506:
        ImprimirProtocoloClick(false, parent);
        break;
    case 507:
        ImprimirProtocoloClick(true, parent);
        break;
    default:
        break;
    }
}

void ImprimirCupomClick(bool modelo2, QWidget *parent)
{
    if (!prepararPedido())
        return;
    const int id = idPedido();
    if (!confirmarReimpressao(pedido(), QString::number(id), QStringLiteral("Pedido"), id))
        return;
    // ValorLancamento and ValorRecebido are shared globals set from VALORTOTAL and VALORPAGO; the
    // roll coupon also gets them as arguments, while the model-2 coupon receives only the id.
    ValorLancamento = Report::ValorMonetario(pedido()->fieldValue(QStringLiteral("VALORTOTAL")));
    ValorRecebido = Report::ValorMonetario(pedido()->fieldValue(QStringLiteral("VALORPAGO")));
    if (modelo2)
        acImprimirCupomModelo2Pedido(id);
    else
        acImprimirCupomPedido(id, ValorLancamento, ValorRecebido, parent);
    // The order is read again after printing so the window shows the stored row.
    pedido()->refresh();
}

void ImprimirReciboClick(QWidget *parent)
{
    if (!prepararPedido())
        return;
    DataSet *pg = dmZUV->tbPagto;
    // With no current instalment the id is 0: the reprint question is skipped, 0 goes to the
    // receipt routine, and no instalment refresh follows.
    const int idPagto = TemLinha(pg) ? pg->fieldValue(QStringLiteral("IDPAGTO")).toInt() : 0;
    if (idPagto && !confirmarReimpressao(pg, QString::number(idPagto), QStringLiteral("Pagto"), idPagto))
        return;
    acImprimirRecibo2Vias(idPedido(), idPagto, parent);
    if (idPagto)
        pg->refresh();
}

void ImprimirOSClick(QWidget *parent)
{
    if (prepararPedido())
        acImprimirOS(idPedido(), parent);
}

void ImprimirOrcamentoClick(QWidget *parent)
{
    if (prepararPedido())
        acImprimirOrcamento1Via(idPedido(), parent);
}

void ImprimirContratoClick(QWidget *parent)
{
    if (!prepararPedido())
        return;
    // ModoTela is set to 0 before the contract routine, as QrcodeClick does before its screen.
    ModoTela = 0;
    acImprimirContrato(idPedido(), parent);
}

void ImprimirProtocoloClick(bool canhoto, QWidget *parent)
{
    if (!prepararPedido())
        return;
    if (canhoto)
        acImprimirProtocoloComCanhoto(idPedido(), parent);
    else
        acImprimirProtocolo(idPedido(), parent);
}

void ExportarPdfClick(QWidget *parent)
{
    if (prepararPedido())
        ExportarOrcamentoPDF(idPedido(), parent);
}

void QrcodeClick(QWidget *parent)
{
    if (!prepararPedido())
        return;
    ModoTela = 0;
    // The QR code screen reads these shared globals: the customer's NOME, empty when the column is
    // missing, and the order data set. The screen opens only when GerarQrcode succeeds.
    NomeClienteQrcode = campo(dmZUV->tbCadastro, "NOME");
    DataSetQrcode = pedido();
    if (GerarQrcode(pedido()))
        acQrCodeExecute(parent);
}

// ---- pickers ----------------------------------------------------------------

QStringList ListaEntregadores(bool *padrao)
{
    // Nicknames come from employees whose upper-cased CARGO is ENTREGADOR, with empty ones
    // skipped. padrao is set before the two fixed entries are added, so it tells whether the
    // database gave none. After sorting, duplicates appear once, including an employee nicknamed
    // like a fixed entry.
    QStringList lista;
    for (const QVariantList &r : Sql::rows(dmZUV->zcFirebird(),
                                           QStringLiteral("SELECT APELIDO FROM FUNCIONARIOS WHERE UPPER(CARGO) = ?"),
                                           {QStringLiteral("ENTREGADOR")}))
        if (!r.value(0).toString().isEmpty())
            lista << r.value(0).toString();
    if (padrao)
        *padrao = lista.isEmpty();
    lista << QStringLiteral("Correios") << QStringLiteral("Transportadora");
    lista.sort();
    lista.removeDuplicates();
    return lista;
}

QStringList ListaCondicoes()
{
    return {QStringLiteral("À Vista"), QStringLiteral("Entrada + 30 Dias"), QStringLiteral("Entrada + 30 + 60"),
            QStringLiteral("Entrada + 30 + 60 + 90"), QStringLiteral("30 Dias + 60 + 90")};
}

void EscolherEntregador(QWidget *parent)
{
    if (!pedidoDisponivel())
        return;
    bool padrao = false;
    const QStringList lista = ListaEntregadores(&padrao);
    // The notice needs a parent; without one the fixed list is offered with no notice.
    if (padrao && parent) {
        auto *avisos = new NoticeBox(parent, parent);
        avisos->show(QStringLiteral("Não existem entregadores cadastrados!\rUsando padrão..."));
    }
    const QString v = escolher(parent, QStringLiteral("Entregadores"), lista, true, {320, 320}, 9);
    if (!v.isEmpty())
        gravarEscolha("ENTREGADOR", v);
}

void EscolherSituacao(QWidget *parent)
{
    // dmAux must exist because the list comes from its tbStatusPedido.
    if (!pedidoDisponivel() || !dmAux)
        return;
    const QString v = escolher(parent, QStringLiteral("Situação"), coluna(dmAux->tbStatusPedido, "Situacao"), true,
                               {370, 380}, 9);
    if (!v.isEmpty())
        gravarEscolha("SITUACAO", v);
}

void EscolherCondicoes(QWidget *parent)
{
    if (!pedidoDisponivel())
        return;
    // Unsorted, so the list keeps the fixed order of ListaCondicoes.
    const QString v = escolher(parent, QStringLiteral("Condições de Pagamento"), ListaCondicoes(), false, {300, 300}, 10);
    if (!v.isEmpty())
        gravarEscolha("CONDICOESPAGAMENTO", v);
}

void EscolherAtendente(QWidget *parent)
{
    if (!pedidoDisponivel())
        return;
    const Sessao &s = SessaoAtual();
    // Only a logged-in user who is not an admin is refused; with nobody logged in, the picker
    // still opens.
    if (s.logado() && !s.IsAdmin) {
        Prompt::warning(QStringLiteral("Somente um usuário ADMINISTRADOR pode acessar esta opção!"));
        return;
    }
    QStringList logins;
    for (const QVariantList &r : Sql::rows(dmZUV->zcFirebird(), QStringLiteral("SELECT LOGINNAME FROM USERS")))
        logins << r.value(0).toString();
    if (logins.isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem funcionários cadastrados!"));
        return;
    }
    const QString v = escolher(parent, QStringLiteral("Atendente/Vendedor"), logins, false, {320, 400}, 9);
    if (v.isEmpty())
        return;
    // The login is cut to 20 characters for both the field and the log entry, so both hold the
    // same text.
    gravarEscolha("ATENDENTE", v.left(20));
    dmZUV->LancarLog(s.UserName, QStringLiteral("vendedor"), v.left(20), QStringLiteral("Pedido"), idPedido());
}

void EditarObservacoes(QWidget *parent)
{
    DataSet *p = pedido();
    if (!pedidoDisponivel())
        return;
    // A pending edit on the order is posted before the memo editor opens on dsPedido's
    // OBSERVACOES.
    if (p->isEditing())
        p->post();
    TTelaMemo::Editar(parent, QStringLiteral(" Observações "), dmZUV->dsPedido, QStringLiteral("OBSERVACOES"), 250);
}

void EscolherHoraEntrega(QWidget *parent)
{
    if (!pedidoDisponivel() || !dmAux)
        return;
    const QString v = escolher(parent, QStringLiteral("Horários"), coluna(dmAux->tbHorarios, "Horario"), false,
                               {250, 484}, 9);
    if (v.isEmpty())
        return;
    // hh:mm is tried first, then hh:mm:ss. For example, " 08:30 " trims to 08:30 and parses with
    // the first format, while "8h30" fails both and is reported.
    QTime hora = QTime::fromString(v.trimmed(), QStringLiteral("hh:mm"));
    if (!hora.isValid())
        hora = QTime::fromString(v.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!hora.isValid()) {
        Prompt::error(QStringLiteral("'%1' não é um horário válido").arg(v));
        return;
    }
    DataSet *p = pedido();
    // Unlike gravarEscolha, this writes a QTime, not the picked text.
    if (!p->isEditing())
        p->edit();
    p->fieldByName(QStringLiteral("HORAENTREGA"))->setValue(hora);
}

// ---- attachment -------------------------------------------------------------

void EscolherArquivo(QWidget *parent)
{
    DataSet *item = dmZUV->tbItem;
    // Both an order and a current item are needed, since the path goes into the item's ARQUIVO.
    if (!HaPedido() || !TemLinha(item))
        return;
    const QString pasta = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PastaArquivo"));
    // A stored folder shorter than 4 characters is ignored and the program folder is offered
    // instead.
    const QString arquivo =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Anexo"), pasta.size() >= 4 ? pasta : ProgramFolder());
    if (arquivo.isEmpty())
        return;
    if (!item->isEditing())
        item->edit();
    item->fieldByName(QStringLiteral("ARQUIVO"))->setValue(QDir::toNativeSeparators(arquivo));
    // An item is written by its own command, with whatever else of it is pending.
    if (!ItensPedido::GravarItemDaTela(*item))
        return;
    // The folder is remembered only after the item was written, so a refused write keeps the
    // previous one. It is stored with a trailing slash: C:/docs/a.pdf gives C:/docs/.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PastaArquivo"),
              QFileInfo(arquivo).absolutePath() + QLatin1Char('/'));
}

QString MotivoNaoAbrir(const QString &caminho)
{
    const QFileInfo fi(caminho);
    if (!fi.exists())
        return QStringLiteral("O arquivo não existe:\r") + caminho;
    // Directories, symbolic links, and anything executable by permission or by ArquivoExecutavel
    // get a reason; only an existing file passing all of these returns empty.
    if (!fi.isFile() || fi.isSymLink() || fi.isExecutable() || ArquivoExecutavel(caminho))
        return QStringLiteral("Este arquivo não pode ser aberto pelo programa:\r") + caminho;
    return QString();
}

void AbrirArquivo(QWidget *parent)
{
    Q_UNUSED(parent);
    // The file opened is the one the item holds: a path still being typed is written first.
    if (!ItensPedido::GravarItemDaTela(*dmZUV->tbItem))
        return;
    const QString caminho = campo(dmZUV->tbItem, "ARQUIVO").trimmed();
    // After trimming, a path of three characters or fewer is ignored without a message.
    if (caminho.size() <= 3)
        return;
    const QString motivo = MotivoNaoAbrir(caminho);
    if (!motivo.isEmpty()) {
        Prompt::warning(motivo);
        return;
    }
    // The user sees the absolute path and must confirm it before it is passed to ExecutarPrograma.
    if (!Prompt::question(QStringLiteral("Abrir o arquivo:\r") + QFileInfo(caminho).absoluteFilePath() + QLatin1Char('?')))
        return;
    ExecutarPrograma(QFileInfo(caminho).absoluteFilePath());
}

// ---- wiring -----------------------------------------------------------------

namespace {

void botaoNoCampo(QLineEdit *edit, const QString &nome, const std::function<void()> &f)
{
    // A down-arrow action is added at the trailing end of the line edit, and its trigger runs f
    // through FieldDataLink::guarded. f is captured by value, so the callback outlives the
    // caller's temporary.
    QAction *a = edit->addAction(edit->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    a->setObjectName(nome);
    a->setToolTip(QStringLiteral("Escolher"));
    QObject::connect(a, &QAction::triggered, edit, [f] { FieldDataLink::guarded(f); });
}

} // namespace

void Conectar(TTelaPedido &t)
{
    // Every dialog gets w as its parent. The lambdas hold &t, and each connection uses the window
    // as its context, so Qt drops them when the window is destroyed.
    QWidget *w = &t;
    // A note or attachment still being typed into the item is written by its own
    // command first: the printout shows the item as stored.
    const auto liga = [&t](const char *acao, std::function<void()> f) {
        // An action missing from the window is skipped without a message. Found ones are tagged
        // with the "impressao" property so that atualizar can enable them together.
        if (QAction *a = t.findChild<QAction *>(QLatin1String(acao))) {
            QObject::connect(a, &QAction::triggered, &t, [&t, f] { t.executar(f); });
            a->setProperty("impressao", true);
        }
    };
    liga("Imprimir1", [w] { Imprimir1Click(w); });
    liga("ImprimirCupom1", [w] { ImprimirCupomClick(false, w); });
    liga("ImprimirCupomMod21", [w] { ImprimirCupomClick(true, w); });
    liga("ImprimirRecibo1", [w] { ImprimirReciboClick(w); });
    liga("ImprimirOrdemdeServico1", [w] { ImprimirOSClick(w); });
    liga("ImprimirOrcamento1", [w] { ImprimirOrcamentoClick(w); });
    liga("ImprimirContrato1", [w] { ImprimirContratoClick(w); });
    liga("ImprimirProtocolo1", [w] { ImprimirProtocoloClick(false, w); });
    liga("ImprimirProtocoloComCanhoto1", [w] { ImprimirProtocoloClick(true, w); });
    liga("ExportarparaPDF1", [w] { ExportarPdfClick(w); });
    // The buttons go through t.executar like the actions but carry no tag; atualizar enables them
    // by name.
    QObject::connect(t.btnImprimir, &QPushButton::clicked, &t, [&t, w] { t.executar([w] { Imprimir1Click(w); }); });
    QObject::connect(t.bbQrcode, &QPushButton::clicked, &t, [&t, w] { t.executar([w] { QrcodeClick(w); }); });
    QObject::connect(t.bbAbrirArquivo, &QPushButton::clicked, &t, [&t, w] { t.executar([w] { AbrirArquivo(w); }); });
    botaoNoCampo(t.rdceEntregador, QStringLiteral("rdceEntregadorBotao"), [w] { EscolherEntregador(w); });
    botaoNoCampo(t.dcampoSituacao, QStringLiteral("dcampoSituacaoBotao"), [w] { EscolherSituacao(w); });
    botaoNoCampo(t.dbeCondicoes, QStringLiteral("dbeCondicoesBotao"), [w] { EscolherCondicoes(w); });
    botaoNoCampo(t.dcampoAtendente, QStringLiteral("dcampoAtendenteBotao"), [w] { EscolherAtendente(w); });
    botaoNoCampo(t.rdbxArquivo, QStringLiteral("rdbxArquivoBotao"), [w] { EscolherArquivo(w); });
    botaoNoCampo(t.dcampoObservacoes, QStringLiteral("dcampoObservacoesBotao"), [w] { EditarObservacoes(w); });

    // Usable exactly when an order is shown.
    const auto atualizar = [&t] {
        // An order in Insert state disables printing and the QR code even while HaPedido holds.
        // The attachment button depends only on whether tbItem has a row.
        const bool ha = HaPedido() && pedido()->state() != DataSetState::Insert;
        t.btnImprimir->setEnabled(ha);
        t.bbQrcode->setEnabled(ha);
        for (QAction *a : t.findChildren<QAction *>())
            if (a->property("impressao").toBool())
                a->setEnabled(ha);
        t.bbAbrirArquivo->setEnabled(TemLinha(dmZUV->tbItem));
    };
    // Both sources run the same update on state, data and scroll changes, so moving between orders
    // or items, or entering edit, updates the controls. The call after the loops sets the initial
    // state.
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        QObject::connect(t.dsPedido, sinal, &t, atualizar);
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        QObject::connect(t.dsItem, sinal, &t, atualizar);
    atualizar();
}

} // namespace ImpressaoPedido
