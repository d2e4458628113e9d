/*
 * Reads one order, and everything its printouts need, from the Firebird connection into a
 * DadosPedido. It also gives the layouts helpers that read a row's column as text, money, date or
 * flag. CarregarDadosPedido stops early and leaves the struct empty when there is no connection or
 * no order row. Otherwise it reads the company, the CONFIG row, the customer, the items and the
 * instalments in turn. Items get computed columns before any layout sees them.
 */
#include "printing/documentos/dadospedido.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "platform/report/reportlayout.h"

#include <QDate>
#include <QTime>

namespace {

// An empty map stands for "no row". Callers rely on this: valido() tests only whether pedido is
// empty, and TextoCampo on any key of an empty map yields empty text.
QVariantMap primeira(const QList<QVariantMap> &linhas)
{
    return linhas.isEmpty() ? QVariantMap() : linhas.first();
}

} // namespace

DadosPedido CarregarDadosPedido(int idPedido, int idPagto)
{
    DadosPedido d;
    // Without a connected data module the struct comes back empty, so every command that checks
    // valido() does nothing.
    if (!dmZUV || !dmZUV->conectado())
        return d;
    const QSqlDatabase db = dmZUV->zcFirebird();
    d.pedido = primeira(Sql::records(db, QStringLiteral("SELECT * FROM PEDIDOS WHERE IDPEDIDO = ?"), {idPedido}));
    // A missing order stops before the other queries run, and every other member stays empty.
    if (d.pedido.isEmpty())
        return d;
    // Only the company row with the lowest IDEMPRESA is used.
    d.empresa = primeira(Sql::records(db, QStringLiteral("SELECT FIRST 1 * FROM EMPRESA ORDER BY IDEMPRESA")));
    // Empty or undecodable LOGOTIPO1 bytes give a null QImage. The raw bytes are then dropped from
    // the map, so the image lives only in logotipo.
    d.logotipo = QImage::fromData(d.empresa.value(QStringLiteral("LOGOTIPO1")).toByteArray());
    d.empresa.remove(QStringLiteral("LOGOTIPO1"));
    d.config = primeira(Sql::records(db, QStringLiteral("SELECT FIRST 1 * FROM CONFIG")));
    const QVariant idCadastro = d.pedido.value(QStringLiteral("IDCADASTRO"));
    // A null IDCADASTRO skips the query, and cliente stays empty.
    if (!idCadastro.isNull())
        d.cliente = primeira(
            Sql::records(db, QStringLiteral("SELECT * FROM CADASTRO WHERE IDCADASTRO = ?"), {idCadastro}));
    d.itens = Sql::records(db, QStringLiteral("SELECT * FROM ITENSPEDIDO WHERE IDPEDIDO = ? ORDER BY IDITEM"), {idPedido});
    // VALORTOTAL is unit price times quantity through Money, rounded to two places: 2.5 × 4.00
    // gives 10.00. FRENTECHK and VERSOCHK copy FRENTE and VERSO under the names the layouts' check
    // boxes bind to.
    for (QVariantMap &i : d.itens) {
        const double qt = i.value(QStringLiteral("QUANTIDADE")).toDouble();
        i.insert(QStringLiteral("VALORTOTAL"),
                 ValorCampo(i, QStringLiteral("VALORUNITARIO")).multiplied(qt).rounded(2).toDouble());
        i.insert(QStringLiteral("FRENTECHK"), i.value(QStringLiteral("FRENTE")));
        i.insert(QStringLiteral("VERSOCHK"), i.value(QStringLiteral("VERSO")));
    }
    d.parcelas = Sql::records(
        db, QStringLiteral("SELECT * FROM PAGTOS WHERE IDPEDIDO = ? ORDER BY DATAVENCTO, IDPAGTO"), {idPedido});
    // The loop does not break, so the last matching row wins. An idPagto of 0, or one absent from
    // this order, leaves parcela empty.
    for (const QVariantMap &p : d.parcelas)
        if (idPagto && p.value(QStringLiteral("IDPAGTO")).toInt() == idPagto)
            d.parcela = p;
    return d;
}

QString TextoCampo(const QVariantMap &linha, const QString &campo)
{
    return Report::TextoValor(linha.value(campo));
}

Money ValorCampo(const QVariantMap &linha, const QString &campo)
{
    return Report::ValorMonetario(linha.value(campo));
}

QDate DataCampo(const QVariantMap &linha, const QString &campo)
{
    const QVariant v = linha.value(campo);
    // DateTime values are cut to their date. Anything else goes through toDate and may give an
    // invalid date.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

bool MarcadoCampo(const QVariantMap &linha, const QString &campo)
{
    // The comparison is exact and case-sensitive: "true", "1" or null all count as unmarked.
    return linha.value(campo).toString() == QLatin1String("True");
}

QString CnpjImpresso(const QVariantMap &empresa)
{
    const QString c = empresa.value(QStringLiteral("CNPJ")).toString().trimmed();
    // The value is trimmed first, so " 0 " also prints nothing.
    return c == QLatin1String("0") ? QString() : c;
}
