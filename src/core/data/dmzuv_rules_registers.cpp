// Rules of the registers: employees and payroll, banks and the company record.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/money.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

namespace {

// Same on every installation, so stored e-mails stay readable.
const QString kChaveEmailEmpresa = QStringLiteral("Zu\u010F");

Money somaDe(DataSet &ds, std::initializer_list<const char *> colunas)
{
    Money total;
    for (const char *c : colunas)
        total += Money::fromDouble(ds.fieldByName(QLatin1String(c))->asFloat());
    return total;
}

} // namespace

void TdmZUV::LigarRegrasRegistros()
{
    tbFuncionario->afterInsert = [this](DataSet &d) { tbFuncionarioAfterInsert(d); };
    tbFuncionario->beforeDelete = [this](DataSet &d) { tbFuncionarioBeforeDelete(d); };
    tbFolhaPagto->onCalcFields = tbFolhaPagtoCalcFields;
    tbBanco->beforePost = [this](DataSet &d) { tbBancoBeforePost(d); };

    tbEmpresa->beforePost = [this](DataSet &d) { tbEmpresaBeforePost(d); };
    tbEmpresa->onCalcFields = tbEmpresaCalcFields;
    // EmailDec is recalculated from EMAIL whenever another column changes: keep EMAIL
    // in step with what is typed so the typed e-mail is never replaced by the old one.
    tbEmpresa->afterOpen = [](DataSet &d) {
        if (Field *dec = d.findField(QStringLiteral("EmailDec")))
            dec->onChange = [&d](Field &f) {
                d.fieldByName(QStringLiteral("EMAIL"))->setValue(CodificarTexto(f.asString(), kChaveEmailEmpresa));
            };
    };
}

void TdmZUV::tbFuncionarioAfterInsert(DataSet &ds)
{
    ds.fieldByName(QStringLiteral("CODIGOMATRICULA"))
        ->setValue(QString::number(ds.fieldByName(QStringLiteral("IDFUNCIONARIO"))->asInteger()));
}

void TdmZUV::tbFuncionarioBeforeDelete(DataSet &ds)
{
    GuardaExclusao();
    // Counted in the database: the payslip data set may be closed.
    const int folhas = Sql::scalar(ds.database(), QStringLiteral("SELECT COUNT(*) FROM FOLHAPAG WHERE IDFUNCIONARIO = ?"),
                                   {ds.fieldByName(QStringLiteral("IDFUNCIONARIO"))->value()})
                           .toInt();
    if (folhas > 0) {
        Prompt::information(QStringLiteral("Primeiro você deverá apagar todos as Folhas de Pagamento (")
                            + QString::number(folhas) + QStringLiteral(")")
                            + QStringLiteral("\rdeste funcionário para depois excluí-lo."));
        throw OperationAborted();
    }
}

void TdmZUV::tbFolhaPagtoCalcFields(DataSet &ds)
{
    try {
        // The bonus (VLRGRATIFICACAO) is not part of the payments.
        const Money pagtos = somaDe(ds, {"VLRSALARIOBASE", "VLRHORAEXTRA", "VLRADICIONAL", "VLROUTROSPAG"});
        const Money descontos = somaDe(ds, {"VLRFALTAS", "VLRINSS", "VLRIRRF", "VLROUTROSDESC"});
        ds.fieldByName(QStringLiteral("TotalPagtos"))->setValue(pagtos.toDouble());
        ds.fieldByName(QStringLiteral("TotalDescontos"))->setValue(descontos.toDouble());
        ds.fieldByName(QStringLiteral("VlrLiqPagto"))->setValue((pagtos - descontos).toDouble());
    } catch (const std::exception &) {
        // An amount beyond what money holds leaves the totals empty.
    }
}

void TdmZUV::tbBancoBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (ds.fieldByName(QStringLiteral("CODIGOBANCO"))->asString().isEmpty())
        Recusar(QStringLiteral("Código do Banco EM BRANCO. Favor corrigir.\rOperação cancelada!"));
    if (ds.fieldByName(QStringLiteral("AGENCIACODIGO"))->asString().isEmpty())
        Recusar(QStringLiteral("Número da Agência EM BRANCO. Favor corrigir.\rOperação cancelada!"));
}

void TdmZUV::tbEmpresaBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (Field *dec = ds.findField(QStringLiteral("EmailDec")))
        ds.fieldByName(QStringLiteral("EMAIL"))->setValue(CodificarTexto(dec->asString(), kChaveEmailEmpresa));
}

void TdmZUV::tbEmpresaCalcFields(DataSet &ds)
{
    if (Field *dec = ds.findField(QStringLiteral("EmailDec")))
        dec->setValue(EmailDecodificado(ds.fieldByName(QStringLiteral("EMAIL"))->asString()));
}

QString EmailDecodificado(const QString &emailGravado)
{
    return CodificarTexto(emailGravado, kChaveEmailEmpresa);
}
