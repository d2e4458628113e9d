// Rules of products and services (tbEstoque): defaults, barcode, sold quantities
// and the raw-material filter.
#include "core/data/dmzuv.h"
#include "core/util/checkdigits.h"
#include "ground/money.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"

#include <QDate>

namespace {

// Only the ASCII digits 0 to 9 count, so other Unicode digits fail too; an empty text answers
// false, so a blank CODIGO is refused as well.
bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Both audit hooks get the same label, the same reader of CODIGO and the key column IDESTOQUE.
void TdmZUV::LigarRegrasEstoque()
{
    tbEstoque->onNewRecord = [this](DataSet &d) { tbEstoqueNewRecord(d); };
    tbEstoque->beforePost = [this](DataSet &d) { tbEstoqueBeforePost(d); };
    tbEstoque->onCalcFields = tbEstoqueCalcFields;
    tbEstoque->onFilterRecord = tbEstoqueFilterRecord;
    const auto codigo = [](DataSet &d) { return d.fieldByName(QStringLiteral("CODIGO"))->asString(); };
    AuditarInclusao(tbEstoque, QStringLiteral("estoque"), codigo, QStringLiteral("IDESTOQUE"));
    AuditarExclusao(tbEstoque, QStringLiteral("estoque"), codigo, QStringLiteral("IDESTOQUE"));
}

// IDESTOQUE comes from GerarChave when the record is created, before any post.
void TdmZUV::tbEstoqueNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDESTOQUE"));
    ds.fieldByName(QStringLiteral("DATAALTERACAO"))->setValue(QDate::currentDate());
    ds.fieldByName(QStringLiteral("FRENTE"))->setValue(QStringLiteral("False"));
    ds.fieldByName(QStringLiteral("VERSO"))->setValue(QStringLiteral("False"));
    ds.fieldByName(QStringLiteral("TIPO"))->setValue(QStringLiteral("produto"));
}

void TdmZUV::tbEstoqueBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (ds.fieldByName(QStringLiteral("DESCRICAOPRODUTO"))->asString().trimmed().isEmpty())
        Recusar(QStringLiteral("Nome do produto/serviço EM BRANCO.\rFavor corrigir (operação cancelada)!"));

    // The barcode follows the code, which holds digits only.
    const QString codigo = ds.fieldByName(QStringLiteral("CODIGO"))->asString();
    // This check comes after the description check, so a record with both faults reports only the
    // blank name.
    if (!soDigitos(codigo))
        throw ZuvError(QStringLiteral("\"%1\" não é um código numérico válido").arg(codigo));
    QString candidato = codigo;
    // A short code is padded with zeros to 12 digits and given its EAN-13 check digit: code "123"
    // becomes "000000000123" followed by CalcularDVEAN13 of those 12 digits. A code of 12 or more
    // digits is its own candidate.
    if (codigo.size() < 12) {
        const QString doze = PreencherZerosEsquerda(codigo, 12);
        candidato = doze + CalcularDVEAN13(doze);
    }
    Field *barras = ds.fieldByName(QStringLiteral("CODIGOBARRAS"));
    // The barcode is written only when it differs from the candidate. An 11-digit code that
    // already passes ValidarDVEAN13 is then kept with its own digit, padded to 13, instead of
    // being given a second one.
    if (barras->asString() != candidato)
        barras->setValue(ValidarDVEAN13(codigo) && codigo.size() > 10 ? PreencherZerosEsquerda(codigo, 13)
                                                                       : candidato);
}

// Rows without BAIXAR return early, so their calculated fields are left as they are.
void TdmZUV::tbEstoqueCalcFields(DataSet &ds)
{
    // Only products whose stock goes down when sold know what they sold.
    if (!ds.fieldByName(QStringLiteral("BAIXAR"))->asBoolean())
        return;
    // Quantity sold is ESTOQUEMAXIMO minus QUANTESTOQUE: with a maximum of 50 and 38 in stock, 12
    // were sold, and at a VALORVENDA of 2.50 the total sold is 30.00. If a value overflows Money,
    // both fields are cleared.
    try {
        const Money maximo = Money::fromDouble(ds.fieldByName(QStringLiteral("ESTOQUEMAXIMO"))->asFloat());
        const Money atual = Money::fromDouble(ds.fieldByName(QStringLiteral("QUANTESTOQUE"))->asFloat());
        const double vendida = (maximo - atual).toDouble();
        const Money venda = Money::fromDouble(ds.fieldByName(QStringLiteral("VALORVENDA"))->asFloat());
        ds.fieldByName(QStringLiteral("quantidadevendida"))->setValue(vendida);
        ds.fieldByName(QStringLiteral("totalvendido"))->setValue(venda.multiplied(vendida).toDouble());
    } catch (const std::exception &) {
        ds.fieldByName(QStringLiteral("quantidadevendida"))->clear();
        ds.fieldByName(QStringLiteral("totalvendido"))->clear();
    }
}

// Only rows whose TIPO is exactly "matéria-prima" are hidden; any other value, an empty one
// included, passes.
bool TdmZUV::tbEstoqueFilterRecord(DataSet &ds)
{
    return ds.fieldByName(QStringLiteral("TIPO"))->asString() != QStringLiteral("matéria-prima");
}
