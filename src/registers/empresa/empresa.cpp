/*
 * Holds two pieces of the company record's logic that are kept out of its window. One is the fixed
 * list that fills the state combo box. The other is the confirm step, which may fill the site from
 * the e-mail, checks the CNPJ and posts the record.
 */
#include "registers/empresa/empresa.h"

#include "core/util/documentos.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"

const QStringList &ListaUFEmpresa()
{
    // Built once, on the first call, and returned by reference, so every caller shares the same
    // list for the life of the program.
    static const QStringList ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO"), QString(), QString()};
    return ufs;
}

void ConfirmarEmpresa(DataSet &empresa)
{
    // The site counts as empty after trimming, so a site of only spaces also brings up the
    // question.
    if (empresa.fieldByName(QStringLiteral("HOMEPAGE"))->asString().trimmed().isEmpty()
        && Prompt::question(QStringLiteral("Site não informado!\rDeseja incluir o E-MAIL no campo SITE para "
                                           "visualização nos impressos e relatórios?"))) {
        if (!empresa.isEditing())
            empresa.edit();
        empresa.fieldByName(QStringLiteral("HOMEPAGE"))->setValue(empresa.fieldByName(QStringLiteral("EmailDec"))->asString());
    }
    const QString cnpj = empresa.fieldByName(QStringLiteral("CNPJ"))->asString();
    if (cnpj.size() > 1 && !Validador(TipoDocumento::docCNPJ).Validar(cnpj))
        Prompt::error(QStringLiteral("CNPJ Inválido!"));
    // Posts only while editing: if the site was already filled, or the offer was declined, and the
    // record was not in edit, nothing is written.
    if (empresa.isEditing())
        empresa.post();
}
