/*
 * Flattens records into maps keyed by upper-cased field name plus an optional prefix, the form the
 * printed layouts name their fields by. CnpjImpresso normalises a stored CNPJ for printing.
 */
#include "printing/impressos/registroatual.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"

QVariantMap RegistroAtual(const DataSet &ds, const QString &prefixo)
{
    QVariantMap r;
    // A closed or empty set yields an empty map rather than failing.
    if (!ds.active() || ds.isEmpty())
        return r;
    for (const auto &f : ds.fields())
        r.insert(prefixo + f->fieldName().toUpper(), f->value());
    return r;
}

QVariantMap RegistroEmpresa(const QString &prefixo)
{
    QVariantMap r;
    if (!dmZUV || !dmZUV->conectado())
        return r;
    // When EMPRESA holds several rows, the one with the lowest IDEMPRESA is used.
    const auto linhas = Sql::records(dmZUV->zcFirebird(),
                                     QStringLiteral("SELECT FIRST 1 CNPJ, RAZAOSOCIAL, NOMEFANTASIA, ENDERECO, ENDNUMERO, "
                                                    "BAIRRO, CIDADE, UF, CEP FROM EMPRESA ORDER BY IDEMPRESA"));
    if (linhas.isEmpty())
        return r;
    for (auto it = linhas.first().begin(); it != linhas.first().end(); ++it)
        r.insert(prefixo + it.key().toUpper(), it.value());
    return r;
}

QString CnpjImpresso(const QVariant &cnpj)
{
    const QString t = cnpj.toString().trimmed();
    // The value is trimmed first, so " 0 " also counts as no CNPJ.
    return t == QLatin1String("0") ? QString() : t;
}
