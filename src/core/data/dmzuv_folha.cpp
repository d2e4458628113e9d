// Paying a payslip: the cash-book debit and the payslip's "posted" flag change
// together, so a refused or failed step leaves neither, and two workstations
// paying the same payslip cannot both post it without being asked.
#include "core/data/dmzuv.h"
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "ground/money.h"
#include "ground/prompt.h"

#include <QDateTime>

namespace {

// The flag is set only when it is not set yet: no row answered means already posted.
const QString kMarcarNovo = QStringLiteral(
    "UPDATE folhapag SET LANCADOCAIXA = 'True' WHERE IDFOLHAPAG = ? AND LANCADOCAIXA IS DISTINCT FROM 'True'");
const QString kMarcarDeNovo = QStringLiteral("UPDATE folhapag SET LANCADOCAIXA = 'True' WHERE IDFOLHAPAG = ?");
bool PerguntarLancarDeNovo()
{
    return Prompt::question(QStringLiteral("Valor já lançado no caixa!\r\rDeseja lançar novamente?"));
}

} // namespace

bool TdmZUV::LancarFolhaNoCaixa(const QSqlDatabase &db, int idFolha, bool deNovo, const LivroCaixa::Lancamento &caixa)
{
    // The flag and the cash row in one transaction: a row marked here is posted here.
    return Sql::transacao(db, [&] {
        if (Sql::exec(db, deNovo ? kMarcarDeNovo : kMarcarNovo, {idFolha}) == 0)
            return false;
        LivroCaixa::Lancar(db, caixa);
        return true;
    });
}

bool TdmZUV::PagarFolhaPagto()
{
    DataSet *folha = tbFolhaPagto;
    if (!folha->active() || (folha->isEmpty() && !folha->isEditing()))
        return false;
    // The net value is checked and paid as typed, whichever key or button asked.
    if (folha->isEditing())
        folha->updateRecord();
    const auto liquido = [folha] {
        const Field *f = folha->fieldByName(QStringLiteral("VlrLiqPagto"));
        return f->isNull() ? Money() : Money::fromDouble(f->asFloat());
    };
    if (!liquido().isPositive()) {
        Prompt::warning(QStringLiteral("Valor líquido inválido!"));
        return false;
    }
    // The debit must fit a cash row: the payments' fields are what to correct.
    if (liquido() > LivroCaixa::MaiorValor()) {
        Prompt::warning(QStringLiteral("Valor inválido em \"Valor Líquido\": ") + liquido().toCurrencyString()
                        + QStringLiteral("\rO maior valor aceito num lançamento do caixa é ") + LivroCaixa::MaiorValor().toCurrencyString()
                        + QStringLiteral(".\rCorrija \"Salário-base\", \"H. Extras\", \"Adicional\" ou \"Outros - Pagamentos\".\r"
                                         "Nada foi lançado."));
        return false;
    }
    if (folha->isEditing())
        folha->post();
    // Checked before any write: plain SQL passes no data-set guard.
    GuardaLeitura();

    const int id = folha->fieldByName(QStringLiteral("IDFOLHAPAG"))->asInteger();
    const Money valor = liquido();
    LivroCaixa::Lancamento parametros;
    parametros.dataLancamento = QDate::currentDate();
    parametros.cliente = tbFuncionario->fieldByName(QStringLiteral("NOMEFUNCIONARIO"))->asString();
    parametros.numDocto = QStringLiteral("FP") + QString::number(id);
    parametros.tipoDocto = QStringLiteral("Pagamento: ") + folha->fieldByName(QStringLiteral("TIPOPAGTO"))->asString();
    parametros.historico = QStringLiteral("Pag. funcionário: ") + folha->fieldByName(QStringLiteral("COMPETENCIA"))->asString();
    parametros.debito = valor;
    parametros.semCredito = true;
    parametros.dataVencimento = folha->fieldByName(QStringLiteral("DATAPAGTO"))->asDate();
    parametros.situacao = QStringLiteral("Pago");
    parametros.tipoLancamento = QStringLiteral("D");
    parametros.categoria = QStringLiteral("Folha de Pagamento");

    // What this workstation shows decides the first question; the database
    // decides again inside the transaction.
    bool deNovo = folha->fieldByName(QStringLiteral("LANCADOCAIXA"))->asString() == QLatin1String("True");
    if (deNovo && !PerguntarLancarDeNovo())
        return false;
    const QSqlDatabase db = zcFirebird();
    for (;;) {
        if (LancarFolhaNoCaixa(db, id, deNovo, parametros))
            break;
        folha->refresh();
        if (deNovo) {
            Prompt::warning(Sql::RegistroAlterado().message());
            return false;
        }
        // Posted meanwhile by another workstation.
        if (!PerguntarLancarDeNovo())
            return false;
        deNovo = true;
    }
    folha->refresh();
    Prompt::information(QStringLiteral("Pagamento efetuado !"));
    return true;
}
