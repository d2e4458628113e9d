#include "orders/receber/comandosreceber.h"
#include "core/util/datasetroutines.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telalernumero.h"
#include "orders/receber/telareceber.h"
#include "ground/prompt.h"

#include <QLineEdit>

namespace ComandosReceber {

namespace {

void atualizar(std::initializer_list<DataSet *> lista)
{
    for (DataSet *ds : lista)
        if (ds->active() && !ds->isEditing())
            ds->refresh();
}

} // namespace

void ReceberParcela(QWidget *pai, bool processando)
{
    if (!TemLinha(dmZUV->tbPagto))
        return;
    Recebimento::Verificacao v = Recebimento::VerificarParcela(*dmZUV);
    if (!v.ok)
        return;
    v.processando = processando;
    const int id = dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    {
        TTelaReceber tela(Recebimento::ModoParcela, pai, {}, v);
        tela.exec();
    }
    if (dmZUV->tbPagto->isEditing())
        dmZUV->tbPagto->cancel();
    atualizar({dmZUV->tbPedido, dmZUV->tbPagto});
    dmZUV->tbPagto->locate(QStringLiteral("IDPAGTO"), id);
}

void ReceberPedidoAvulso(QWidget *pai)
{
    DataSet *a = dmZUV->tbPedidoAvulso;
    if (!TemLinha(a))
        return;
    if (a->isEditing())
        a->post();
    const int id = a->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    a->refresh();
    a->locate(QStringLiteral("IDPEDIDO"), id);
    if (a->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True")) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO."));
        return;
    }
    {
        TTelaReceber tela(Recebimento::ModoAvulso, pai);
        tela.exec();
    }
    a->refresh();
    a->locate(QStringLiteral("IDPEDIDO"), id);
}

bool ReceberPedidoPorNumero(QWidget *pai, const QString &numero)
{
    const std::optional<QVariantMap> o = Recebimento::LocalizarPedidoNumeroReceber(*dmZUV, numero);
    if (!o)
        return false;
    const Recebimento::Modo modo = o->value(QStringLiteral("TIPOPEDIDO")).toString() == QLatin1String("AVULSO")
                                       ? Recebimento::ModoAvulsoNumero : Recebimento::ModoPedidoNumero;
    {
        TTelaReceber tela(modo, pai, *o);
        tela.exec();
    }
    atualizar({dmZUV->tbPedido, dmZUV->tbPedidoAvulso, dmZUV->tbPagto});
    NumeroPedidoReceber = QStringLiteral("0");
    return true;
}

void AbrirLerNumero(QWidget *pai, const QString &inicial)
{
    TTelaLerNumero prompt([pai](const QString &n) { ReceberPedidoPorNumero(pai, n); }, pai);
    if (!inicial.isEmpty())
        prompt.edtNumero->setText(inicial);
    prompt.exec();
}

void LancarPedido(QWidget *)
{
    DataSet *g = dmZUV->tbPagto;
    if (!TemLinha(g))
        return;
    if (g->fieldByName(QStringLiteral("RECEBIDO"))->asString() != QLatin1String("True")) {
        Prompt::error(QStringLiteral("A parcela não foi recebido!"));
        return;
    }
    const Money valor = Money::fromDouble(g->fieldByName(QStringLiteral("VALORPAGO"))->asFloat());
    if (valor.inCents().isZero()) {
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor para efetuar o lançamento."));
        return;
    }
    if (!Permissoes::PodeGravar())
        return;
    const int id = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    const bool ja = Recebimento::LancarParcela(dmZUV->zcFirebird(), id, SessaoAtual().CurrentUser,
                                               [](const Recebimento::Auditoria &a) {
                                                   dmZUV->LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id);
                                               });
    if (ja)
        Avisar(QStringLiteral("Pedido já lançado no caixa.<br/>Relançamento efetuado!"));
    atualizar({g});
    g->locate(QStringLiteral("IDPAGTO"), id);
}

void EstornarRecebimento(QWidget *)
{
    DataSet *g = dmZUV->tbPagto;
    if (!TemLinha(g))
        return;
    if (g->isEditing())
        g->cancel();
    const int id = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    if (Recebimento::EstornarParcela(*dmZUV, id)) {
        atualizar({dmZUV->tbPedido, g});
        g->locate(QStringLiteral("IDPAGTO"), id);
    }
}

void EstornarPedidoAvulso(QWidget *)
{
    DataSet *a = dmZUV->tbPedidoAvulso;
    if (!TemLinha(a))
        return;
    if (a->isEditing())
        a->post();
    const int id = a->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    if (Recebimento::EstornarAvulso(*dmZUV, id)) {
        a->refresh();
        a->locate(QStringLiteral("IDPEDIDO"), id);
    }
}

} // namespace ComandosReceber
