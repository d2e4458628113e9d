/*
 * Builds the semicolon-separated text that a QR code window shows for an order or a payment. Small
 * helpers turn one record's values into texts and join them, and LinhaQrcodePedido and
 * LinhaQrcodePagamento fix the order of the fields. The Gerar functions pick the record: the
 * current row of a data set, or an order or payment read from the database. They store the text in
 * the shared MemoCSV and the caption in TituloQrcode; MostrarQrcodePagamento also sets ModoTela
 * and calls acQrCodeExecute.
 */
#include "orders/pedido/qrcodepedido.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "core/util/gid.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "ground/prompt.h"
#include "platform/report/reportlayout.h"
#include "orders/pedido/telaqrcode.h"

#include <QDate>
#include <QTime>

// Holds the last line built; each Gerar function that succeeds, and MostrarQrcodePagamento,
// overwrites it.
QString MemoCSV;

namespace {

const QString kSemRegistro = QStringLiteral("Não existe registro selecionado para visualização!.");

// Drops the field separator and line breaks so a value never shifts the fields after it: "Rua A;
// 10" becomes "Rua A 10".
QString limpo(QString s)
{
    s.remove(QLatin1Char(';'));
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

QString texto(const QVariantMap &m, const char *campo)
{
    const QVariant v = m.value(QLatin1String(campo));
    return v.isNull() ? QString() : limpo(v.toString());
}

QString data(const QVariantMap &m, const char *campo)
{
    const QVariant v = m.value(QLatin1String(campo));
    // A date-time keeps only its date; a null or invalid value gives an empty field, anything else
    // day/month/four-digit year.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return v.isNull() || !d.isValid() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString hora(const QVariantMap &m, const char *campo)
{
    const QVariant v = m.value(QLatin1String(campo));
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    return v.isNull() || !t.isValid() ? QString() : t.toString(QStringLiteral("hh:mm"));
}

QString valor(const QVariantMap &m, const char *campo)
{
    const QVariant v = m.value(QLatin1String(campo));
    if (v.isNull() || !v.isValid())
        return QString();
    // Two decimals with a comma as separator: 12.5 becomes "12,50".
    return Report::ValorMonetario(v).toDecimalString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Every field, the last one included, is followed by ';', so {"a","b"} gives "a;b;".
QString linha(const QStringList &campos)
{
    QString out;
    for (const QString &c : campos)
        out += c + QLatin1Char(';');
    return out;
}

QVariantMap linhaAtual(const DataSet &ds)
{
    QVariantMap m;
    for (const auto &f : ds.fields())
        m.insert(f->fieldName().toUpper(), f->value());
    return m;
}

} // namespace

QString LinhaQrcodePedido(const QVariantMap &p, const QString &nomeCliente, bool ocultarValor)
{
    // The field order is fixed at 25 fields, the eleventh always empty, and a hidden value is
    // written as "0". Notes are cut to 150 characters before cleaning.
    return linha({texto(p, "IDPEDIDO"), limpo(nomeCliente), data(p, "DATAENTREGA"), hora(p, "HORAENTREGA"),
                  texto(p, "TIPOPEDIDO"), ocultarValor ? QStringLiteral("0") : valor(p, "VALORTOTAL"),
                  texto(p, "STATUS"), texto(p, "SITUACAO"), texto(p, "RECEBIDO"), texto(p, "TELEFONECONTATO"),
                  QString(), texto(p, "ENTREGAENDERECO"), texto(p, "ENTREGAENDNUMERO"), texto(p, "ENTREGABAIRRO"),
                  texto(p, "ENTREGAPONTOREFERENCIA"), texto(p, "ENTREGACIDADE"), texto(p, "ENTREGAUF"),
                  texto(p, "ENTREGACEP"), texto(p, "DESCRICAOPEDIDO"), texto(p, "ENTREGADOR"), texto(p, "IDONLINE"),
                  texto(p, "DESTINATARIO"),
                  limpo(p.value(QStringLiteral("OBSERVACOES")).toString().left(150)), texto(p, "IDCADASTRO"),
                  texto(p, "GID")});
}

QString LinhaQrcodePagamento(const QVariantMap &g, const QVariantMap &c, int parcelas)
{
    QString nome = c.value(QStringLiteral("NOME")).toString();
    nome.remove(QLatin1Char('"'));
    nome = limpo(nome);
    // Only one leading and one trailing space are removed: "  X " becomes " X".
    if (nome.startsWith(QLatin1Char(' ')))
        nome.remove(0, 1);
    if (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    QString email = c.value(QStringLiteral("EMAIL")).toString();
    email.remove(QLatin1Char('"'));
    // The name is the second field, the one MostrarQrcodePagamento takes for the caption.
    return linha({texto(g, "IDPAGTO"), nome, QStringLiteral("recibo"), texto(g, "TIPOPAGTO"), valor(g, "VALOR"),
                  valor(g, "VALORPAGO"), data(g, "DATAVENCTO"), data(g, "DATAPAGTO"), texto(g, "PARCELA"),
                  QString::number(parcelas), texto(g, "FORMAPAGAMENTO"), texto(g, "GID"), texto(g, "GID_CADASTRO"),
                  texto(c, "CELULAR"), limpo(email), texto(c, "CPF_CNPJ")});
}

namespace {

bool ocultarValor()
{
    // Only the text "True" in the first CONFIG row hides the value.
    const QVariant v = Sql::scalar(dmZUV->zcFirebird(), QStringLiteral("SELECT FIRST 1 OCULTARVALORQRCODE FROM CONFIG"));
    return v.toString() == QLatin1String("True");
}

} // namespace

bool GerarQrcode(DataSet *ds)
{
    if (!ds || !ds->active() || ds->isEmpty()) {
        Prompt::error(kSemRegistro);
        return false;
    }
    const QVariantMap p = linhaAtual(*ds);
    // ModoTela 1 takes the name from the row itself; any other mode uses the shared
    // NomeClienteQrcode.
    const QString nome = ModoTela == 1 ? p.value(QStringLiteral("NOME")).toString() : NomeClienteQrcode;
    MemoCSV = LinhaQrcodePedido(p, nome, ocultarValor());
    TituloQrcode = nome.toUpper();
    return true;
}

bool GerarQrcodePedido(int idPedido)
{
    const QSqlDatabase db = dmZUV->zcFirebird();
    // Because of the LEFT JOIN, an order without a customer still gives its line, with an empty
    // name and caption.
    const QList<QVariantMap> p = Sql::records(
        db, QStringLiteral("SELECT p.*, c.NOME FROM PEDIDOS p LEFT JOIN CADASTRO c ON c.IDCADASTRO = p.IDCADASTRO "
                           "WHERE p.IDPEDIDO = ?"),
        {idPedido});
    if (p.isEmpty()) {
        Prompt::error(kSemRegistro);
        return false;
    }
    const QString nome = p.first().value(QStringLiteral("NOME")).toString();
    MemoCSV = LinhaQrcodePedido(p.first(), nome, ocultarValor());
    TituloQrcode = nome.toUpper();
    return true;
}

QString GerarRegistroQRCode(int idPagto)
{
    const QSqlDatabase db = dmZUV->zcFirebird();
    // A new GID is made on every call but written only to a payment that has none. The row is read
    // back afterwards, so the line carries whichever GID is stored.
    const QString gid = GerarGID();
    // Given only when it has none, so two workstations never give two.
    Sql::transacao(db, [&] {
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET GID = ? WHERE IDPAGTO = ? AND GID IS NULL"), {gid, idPagto});
    });
    const QList<QVariantMap> g = Sql::records(db, QStringLiteral("SELECT * FROM PAGTOS WHERE IDPAGTO = ?"), {idPagto});
    if (g.isEmpty()) {
        Prompt::error(kSemRegistro);
        return QString();
    }
    const QVariant idPedido = g.first().value(QStringLiteral("IDPEDIDO"));
    // Counts every payment of the same order, this one included.
    const int parcelas =
        Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ?"), {idPedido}).toInt();
    const QList<QVariantMap> c = Sql::records(
        db, QStringLiteral("SELECT c.* FROM CADASTRO c JOIN PEDIDOS p ON p.IDCADASTRO = c.IDCADASTRO WHERE p.IDPEDIDO = ?"),
        {idPedido});
    // If no customer is found, an empty map leaves the customer fields of the line blank.
    return LinhaQrcodePagamento(g.first(), c.isEmpty() ? QVariantMap() : c.first(), parcelas);
}

void MostrarQrcodePagamento(int idPagto, QWidget *parent)
{
    const QString linha = GerarRegistroQRCode(idPagto);
    // Empty only when the payment was not found, which the user has already been told; a built
    // line always has at least its separators.
    if (linha.isEmpty())
        return;
    MemoCSV = linha;
    TituloQrcode = linha.section(QLatin1Char(';'), 1, 1).toUpper();
    // One line, no list to step through.
    ModoTela = 0;
    acQrCodeExecute(parent);
}
