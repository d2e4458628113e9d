/*
 * Reads and writes the contract printout preferences kept in the zuv ini file under section
 * Contrato. It also gives new clauses their numbers and deletes a contract together with its
 * clauses. All three preference keys are stored as text: the signature choice and the witnesses
 * flag as "1" or "0", the font size as a decimal number. A read can also write:
 * LerPreferenciasContrato stores a default font size through GravarTamanhoFonteContrato when the
 * stored one is unusable.
 */
#include "registers/contrato/contrato.h"

#include "ground/sql.h"
#include "platform/dataset/dataset.h"
#include "ground/inifile.h"

namespace {

const QString kIni = QStringLiteral("zuv");
const QString kSecao = QStringLiteral("Contrato");

} // namespace

PreferenciasContrato LerPreferenciasContrato()
{
    PreferenciasContrato p;
    const QString assinatura = LerIni(kIni, kSecao, QStringLiteral("ImprimirContratante"));
    // Only "1" and "0" choose a signature; any other text leaves assinatura at its Nenhuma
    // default.
    if (assinatura == QLatin1String("1"))
        p.assinatura = PreferenciasContrato::Contratante;
    else if (assinatura == QLatin1String("0"))
        p.assinatura = PreferenciasContrato::NomeCliente;
    // Only "1" sets the flag; "0" or any other text leaves it false.
    p.semTestemunhas = LerIni(kIni, kSecao, QStringLiteral("ImprimirTestemunha")) == QLatin1String("1");
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 10 " reads as 10. Text such as "" or "10pt" fails
    // the conversion, so 8 is used and written back. Any integer that converts is accepted here as
    // it is.
    const int fonte = LerIni(kIni, kSecao, QStringLiteral("TamanhoFonte")).trimmed().toInt(&ok);
    if (ok) {
        p.tamanhoFonte = fonte;
    } else {
        p.tamanhoFonte = 8;
        GravarTamanhoFonteContrato(8);
    }
    return p;
}

void GravarPreferenciasContrato(const PreferenciasContrato &p)
{
    // With Nenhuma, the ImprimirContratante key is left untouched, so the choice already in the
    // file stays.
    if (p.assinatura != PreferenciasContrato::Nenhuma)
        GravarIni(kIni, kSecao, QStringLiteral("ImprimirContratante"),
                  p.assinatura == PreferenciasContrato::Contratante ? QStringLiteral("1") : QStringLiteral("0"));
    // The font size is not written here; GravarTamanhoFonteContrato saves it separately.
    GravarIni(kIni, kSecao, QStringLiteral("ImprimirTestemunha"), p.semTestemunhas ? QStringLiteral("1") : QStringLiteral("0"));
}

void GravarTamanhoFonteContrato(int tamanho)
{
    GravarIni(kIni, kSecao, QStringLiteral("TamanhoFonte"), QString::number(tamanho));
}

int ProximoNumeroClausula(const QSqlDatabase &db, int idContrato)
{
    // With no clause for the contract, MAX is NULL and COALESCE turns it into 0, giving 1. With
    // clauses numbered 1, 2 and 5, the result is 6. Only rows already stored in CLAUSULA count.
    return Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM CLAUSULA WHERE IDCONTRATO = ?"),
                       {idContrato})
        .toInt();
}

void ExcluirContrato(DataSet &contratos)
{
    // The id is read before deleteRecordWith runs, so the callback uses the id of the contract
    // being deleted. A null id means the clause query is skipped.
    const QVariant id = contratos.fieldByName(QStringLiteral("IDCONTRATO"))->value();
    contratos.deleteRecordWith([&] {
        if (!id.isNull())
            Sql::exec(contratos.database(), QStringLiteral("DELETE FROM CLAUSULA WHERE IDCONTRATO = ?"), {id});
    });
}
