/*
 * Turns the order list's filter into SQL and supplies the small rules around it. Listagem builds
 * an on-demand query: a WHERE clause from type, status, period and received state, a sort column
 * limited to a fixed map, a key, and an exact total. Montar turns that same query into one
 * statement for printing. Somar reads the total back, either from the server or by walking the
 * rows. The type entries, status list, export name, row colour and print subtitle complete the
 * filter's vocabulary.
 */
#include "orders/listapedidos/consultapedidos.h"

#include "ground/sql.h"
#include "platform/dataset/dataset.h"
#include "printing/relatorios/periodo.h"

#include <QHash>
#include <QLocale>

namespace ConsultaPedidos {

const QString ColunasPedidoCliente = QStringLiteral(
    "p.IDPEDIDO, p.IDCADASTRO, p.IDBANCO, p.IDONLINE, p.TIPOPEDIDO, p.DATAPEDIDO, p.DATAENTREGA, "
    "p.HORAENTREGA, p.TELEFONECONTATO, p.DESCRICAOPEDIDO, p.REMESSA, p.DESTINATARIO, p.DATAENTREGAFINAL, "
    "p.DATAPAGTO, p.ENTREGAENDERECO, p.ENTREGAENDNUMERO, p.ENTREGABAIRRO, p.ENTREGAPONTOREFERENCIA, "
    "p.ENTREGACIDADE, p.ENTREGAUF, p.ENTREGACEP, p.RECEBIDO, p.FORMAPAGAMENTO, p.DATACOBRANCA, p.SALDO, "
    "p.VALORTOTAL, p.VALORPAGO, p.VALORPEDIDO, p.STATUS, p.SITUACAO, p.ONLINE, p.GID, p.OBSERVACOES, "
    "p.ENTREGADOR, p.COMISSAOENTREGADOR, p.DATAATUALIZACAOONLINE, c.NOME, c.CELULAR, c.TELEFONE, c.EMAIL, "
    "c.ENVIAREMAIL, c.CEP, c.ENDERECO, c.ENDNUMERO, c.ENDCOMPLEMENTO, c.CIDADE, c.UF");

namespace {
// What the list's grid, printout (TReportPedidos), QR code line and copy chooser read.
const QString kColunasLista = QStringLiteral(
    "p.IDPEDIDO, p.IDCADASTRO, p.IDONLINE, p.TIPOPEDIDO, p.DESCRICAOPEDIDO, p.DATAPEDIDO, p.DATAENTREGA, "
    "p.HORAENTREGA, p.DATAENTREGAFINAL, p.VALORTOTAL, p.VALORPAGO, p.STATUS, p.SITUACAO, p.RECEBIDO, "
    "p.TELEFONECONTATO, p.DESTINATARIO, p.ENTREGAENDERECO, p.ENTREGAENDNUMERO, p.ENTREGABAIRRO, "
    "p.ENTREGAPONTOREFERENCIA, p.ENTREGACIDADE, p.ENTREGAUF, p.ENTREGACEP, p.ENTREGADOR, p.OBSERVACOES, p.GID, "
    "c.NOME, c.CELULAR, c.TELEFONE, c.EMAIL");
// The key and total passes read pedidos alone, and join cadastro only when sorting by a customer
// column.
const QString kPedidos = QStringLiteral("pedidos p");
const QString kPedidosClientes = QStringLiteral("pedidos p LEFT JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO");

QString mesAno(const QDate &d)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(d.month()).toUpper() + QLatin1Char('/')
           + QString::number(d.year());
}
} // namespace

// AVULSO is left out for the copy chooser. The month entries are counted from the first day of the
// month: for a day in the twelfth month, they are the eleventh month, the twelfth, and the first
// two months of the next year.
QStringList OpcoesTipo(const QDate &hoje, bool copia)
{
    QStringList l{QStringLiteral("TODOS"), QStringLiteral("GRÁFICA"), QStringLiteral("NORMAL"), QStringLiteral("ORÇAMENTO")};
    if (!copia)
        l << QStringLiteral("AVULSO");
    l << QStringLiteral("OUTROS") << QStringLiteral("BOLETOS");
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    for (int i = -1; i <= 2; ++i)
        l << mesAno(primeiro.addMonths(i));
    return l;
}

QStringList OpcoesStatus()
{
    return {QStringLiteral("Todos"),    QStringLiteral("Registrado"), QStringLiteral("Processando"), QStringLiteral("Pendente"),
            QStringLiteral("Entregue"), QStringLiteral("Finalizado"), QStringLiteral("Cancelado")};
}

bool EntradaMes(const QString &tipo)
{
    // Among the type entries, only the month entries contain a slash.
    return tipo.contains(QLatin1Char('/'));
}

QString ColunaOrdem(const QString &campo)
{
    static const QHash<QString, QString> colunas{
        {QStringLiteral("IDPEDIDO"), QStringLiteral("p.IDPEDIDO")},
        {QStringLiteral("NOME"), QStringLiteral("c.NOME")},
        {QStringLiteral("DATAENTREGA"), QStringLiteral("p.DATAENTREGA")},
        {QStringLiteral("DATAPEDIDO"), QStringLiteral("p.DATAPEDIDO")},
        {QStringLiteral("TIPOPEDIDO"), QStringLiteral("p.TIPOPEDIDO")},
        {QStringLiteral("VALORTOTAL"), QStringLiteral("p.VALORTOTAL")},
        {QStringLiteral("VALORPAGO"), QStringLiteral("p.VALORPAGO")},
        {QStringLiteral("STATUS"), QStringLiteral("p.STATUS")},
        {QStringLiteral("SITUACAO"), QStringLiteral("p.SITUACAO")},
        {QStringLiteral("RECEBIDO"), QStringLiteral("p.RECEBIDO")},
        {QStringLiteral("CELULAR"), QStringLiteral("c.CELULAR")},
        {QStringLiteral("TELEFONE"), QStringLiteral("c.TELEFONE")},
        {QStringLiteral("ENTREGAENDERECO"), QStringLiteral("p.ENTREGAENDERECO")},
        {QStringLiteral("ENTREGAENDNUMERO"), QStringLiteral("p.ENTREGAENDNUMERO")},
        {QStringLiteral("ENTREGABAIRRO"), QStringLiteral("p.ENTREGABAIRRO")},
        {QStringLiteral("ENTREGAPONTOREFERENCIA"), QStringLiteral("p.ENTREGAPONTOREFERENCIA")},
        {QStringLiteral("EMAIL"), QStringLiteral("c.EMAIL")},
        {QStringLiteral("HORAENTREGA"), QStringLiteral("p.HORAENTREGA")},
        {QStringLiteral("DESCRICAOPEDIDO"), QStringLiteral("p.DESCRICAOPEDIDO")},
        {QStringLiteral("DESTINATARIO"), QStringLiteral("p.DESTINATARIO")},
        {QStringLiteral("DATAPAGTO"), QStringLiteral("p.DATAPAGTO")},
    };
    // The lookup is case-insensitive on the field name. An unknown field gives an empty string, so
    // only columns from this map can reach ORDER BY.
    return colunas.value(campo.toUpper());
}

OnDemandQuery Listagem(const Filtro &f)
{
    OnDemandQuery c;
    QStringList cond;
    bool periodo = f.periodo;
    if (f.modo == Modo::Copia && f.tipo == QLatin1String("TODOS")) {
        // The customer's other orders, never a counter sale, whatever the period.
        cond << QStringLiteral("(p.TIPOPEDIDO <> 'AVULSO') AND (p.IDCADASTRO = :IDCADASTRO) AND (p.IDPEDIDO <> :IDPEDIDO)");
        c.params.insert(QStringLiteral("IDCADASTRO"), f.idCadastro);
        c.params.insert(QStringLiteral("IDPEDIDO"), f.idPedidoAtual);
        periodo = false;
    } else if (f.tipo == QStringLiteral("GRÁFICA")) {
        cond << QStringLiteral("(p.TIPOPEDIDO <> 'AVULSO')");
    } else if (f.tipo == QLatin1String("BOLETOS")) {
        cond << QStringLiteral("(p.BOLETOWEB = 'True')");
    } else if (EntradaMes(f.tipo)) {
        cond << QStringLiteral("(p.DESCRICAOPEDIDO = :TIPO)");
        c.params.insert(QStringLiteral("TIPO"), f.tipo);
    } else if (f.tipo != QLatin1String("TODOS")) {
        cond << QStringLiteral("(p.TIPOPEDIDO = :TIPO)");
        c.params.insert(QStringLiteral("TIPO"), f.tipo);
    }
    if (f.status != QLatin1String("Todos") && OpcoesStatus().contains(f.status)) {
        cond << QStringLiteral("(p.STATUS = :STATUS)");
        c.params.insert(QStringLiteral("STATUS"), f.status);
    }
    if (periodo) {
        cond << QStringLiteral("(p.DATAPEDIDO BETWEEN :INICIO AND :FIM)");
        c.params.insert(QStringLiteral("INICIO"), f.inicio);
        c.params.insert(QStringLiteral("FIM"), f.fim);
    }
    // "Not received" also matches a null RECEBIDO.
    if (f.recebido.has_value())
        cond << (*f.recebido ? QStringLiteral("(p.RECEBIDO = 'True')")
                             : QStringLiteral("((p.RECEBIDO = 'False') OR (p.RECEBIDO IS NULL))"));
    QString ordem = ColunaOrdem(f.ordem);
    if (ordem.isEmpty())
        ordem = QStringLiteral("p.DATAPEDIDO");
    // Only the copy branch binds :IDCADASTRO, so this is true just for the customer's own orders.
    const bool doCliente = cond.join(QString()).contains(QLatin1String(":IDCADASTRO"));
    c.columns = kColunasLista;
    c.from = kPedidosClientes;
    // The keys and the sum read the customers only to sort by one of their columns.
    c.keyFrom = ordem.startsWith(QLatin1String("c.")) ? kPedidosClientes : kPedidos;
    c.where = cond.join(QStringLiteral(" AND "));
    // One customer's orders are few: sorted, not found by walking a whole index.
    c.orderBy = (doCliente ? Sql::ordemSemIndice(ordem) : ordem) + (f.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    c.key = QStringLiteral("p.IDPEDIDO");
    // Read with the count: each amount to ten-thousandths, summed as integers, exact.
    c.totals << QStringLiteral("CAST(COALESCE(SUM(CAST(p.VALORTOTAL AS NUMERIC(18, 4))), 0) * 10000 AS BIGINT)");
    // A pass over every order: after the first rows are shown.
    c.countLater = true;
    return c;
}

ConsultaRelatorio Montar(const Filtro &f)
{
    const OnDemandQuery l = Listagem(f);
    ConsultaRelatorio c;
    c.sql = l.statement();
    c.params = l.params;
    return c;
}

Money Somar(DataSet &lista)
{
    Money total;
    // A closed list gives a zero total.
    if (!lista.active())
        return total;
    if (lista.onDemand()) {
        // The count fills the totals, so total(0), the first entry, is read after it. Its integer
        // is in ten-thousandths, the scale Listagem's total uses.
        lista.countRows();
        return Money::fromRaw(lista.total(0).toLongLong());
    }
    // Controls are disabled while the walk runs and enabled again afterwards, leaving the cursor
    // past the last row.
    lista.disableControls();
    for (lista.first(); !lista.eof(); lista.next())
        total += Money::fromDouble(lista.fieldByName(QStringLiteral("VALORTOTAL"))->asFloat());
    lista.enableControls();
    return total;
}

QString NomeArquivo(const QString &status, const QDateTime &agora)
{
    // For example, status "Pendente" gives "zuv_pedidos_pendente_" followed by the day and time of
    // the call.
    return QStringLiteral("zuv_pedidos_") + status.toLower() + QLatin1Char('_') + agora.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

QColor CorLinha(int recNo, const QString &status, bool recebido)
{
    // Received is checked first, so a received order that is also cancelled is still shown green.
    if (recebido)
        return QColor(0xE6, 0xF0, 0xE6);
    if (status == QLatin1String("Pendente") || status == QLatin1String("Cancelado"))
        return QColor(0xFF, 0xE8, 0xE8);   // $E8E8FF
    return recNo % 2 ? QColor(0xFF, 0xFA, 0xDF) : QColor(Qt::white);   // $DFFAFF
}

QString Subtitulo(const QString &tipo, const QDate &inicio, const QDate &fim)
{
    // The type is followed by a colon and two spaces, then the two short dates joined by " - ".
    return tipo + QStringLiteral(":  ") + DataCurta(inicio) + QStringLiteral(" - ") + DataCurta(fim);
}

} // namespace ConsultaPedidos
