#include "orders/pedido/telapedido.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "registers/montagem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Tab follows the screen: each page top to bottom, a block in full before the one
// beside it, then the bottom bar.
void TTelaPedido::ordenarTabulacao()
{
    const auto item = [](DbRadioGroup *g, int i) -> QWidget * { return g->buttons().value(i); };
    const auto entrega = [this](const char *nome) { return findChild<QWidget *>(QLatin1String(nome)); };
    Montagem::ordemTabulacao({
        // " Conteúdo ": the order's type, the item entry and grid, then the side column.
        item(daorgTipoPedido, 0), item(daorgTipoPedido, 1), item(daorgTipoPedido, 2),
        campoCodigo, bbIncluirItem, bbExcluirItem, bbAlterarItem, bbCopiar, navItemAnterior, navItemProximo,
        rdbgItensPedido,
        edbcbFaturado, dcbxDescricao,
        item(dgrupoEnderecoTipo, 0), item(dgrupoEnderecoTipo, 1), botaoCEP,
        entrega("dbeDestinatario"), entrega("dbeTelefone"), entrega("dbeEndereco"), entrega("dbeNumeroEnd"),
        entrega("dbeBairro"), entrega("dbeCidade"), entrega("dbeUF"), entrega("dbeReferencia"),
        entrega("ddataEntrega"), entrega("edbtHoraMarcada"), entrega("sbHoraFinal"),
        rdbxArquivo, bbAbrirArquivo, dbeObsItem,
        // "Status": the stage, the order's data beside it, the totals below.
        item(drgStatus, 0), item(drgStatus, 1), item(drgStatus, 2), item(drgStatus, 3), item(drgStatus, 4),
        item(drgStatus, 5),
        dcampoSituacao, dcampoObservacoes, dcampoAtendente, edcbObjetoContrato, rdceValorContrato, dbeValidade,
        dbeNfe, dbeCodVer, dbeRemessa, rdceEntregador, dcampoComissao, dcheckFaturado, edcbRetirada, dbeCondicoes,
        dbeValorPedido, botaoSomaItens, dbeAcrescimo, dbeDesconto, dbeTotalPedido, botaoTotalPedido,
        ddeDataEntregaFinal, ddeDataPedido, dbaspParcelas, bbGerarParcelas, dasePrazoPagto,
        // "Financeiro": the instalments, their editors, the receipt, the commands.
        rdgPagtos,
        rdcbParcela, ddataVencimento, rdceValor, rdceValorDesconto, rdceValorAcrescimo, rdceValorTotal, bbTotalizar,
        rdceAtendentePagto, rdcbInfoPagto,
        ddeRecebimento, dbeValorPago, dbeFormaPagto, dcheckRecebido, bbEstornar,
        bbNovoPagto, bbConfirmarPg, bbCancelarPg, bbExcluirPg, bbApagaParcelas, DBAdvSpinEdit1, bbGerarParcelas2,
        // The bottom bar.
        btnNovo, btnConfirmar, btnCancelar, btnExcluir, dbnvgrAnterior, dbnvgrProximo, dbnvgrAtualizar,
        btnHistorico, btnReceber, btnImprimir, bbQrcode, btnFechar,
    });
}
