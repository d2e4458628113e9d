/*
 * Turns the choices of a payment listing into SQL and display values: option lists for the combos,
 * a query with named date parameters built from a Filtro, totals over the loaded rows, date ranges
 * for period shortcuts, an export file name and row colours. The option labels are the same
 * strings that MontarConsulta, ColunaOrdem and AplicarAtalho compare against, so renaming a label
 * means changing its matching branch too. Only Somar touches outside state: it moves the dataset
 * cursor and then puts it back.
 */
#include "orders/listapagamentos/consultapagamentos.h"

#include "platform/dataset/dataset.h"

namespace ConsultaPagamentos {

QStringList OpcoesStatus()
{
    return {QStringLiteral("Todos"), QStringLiteral("Recebido"), QStringLiteral("Pendente"), QStringLiteral("Cancelado")};
}

QStringList OpcoesOrdem()
{
    return {QStringLiteral("Nome do Cliente"), QStringLiteral("Tipo de Pagamento"), QStringLiteral("Data Vencimento"),
            QStringLiteral("Data Pagamento")};
}

QStringList OpcoesAtalho()
{
    // Any entry that AplicarAtalho does not compare against leaves the given dates as they are,
    // with both ends in use.
    return {QString(),
            QStringLiteral("TODOS"),
            QStringLiteral("Dia Atual"),
            QStringLiteral("Semana"),
            QStringLiteral("Mês Atual"),
            QStringLiteral("Mês Anterior"),
            QStringLiteral("Bimestre"),
            QStringLiteral("Trimestre"),
            QStringLiteral("Semestre"),
            QStringLiteral("Ano"),
            QStringLiteral("Ano Anterior"),
            QStringLiteral("Próximos"),
            QStringLiteral("Anteriores")};
}

// Only fixed column names can come back, so the ORDER BY never contains the given text. Any
// unknown label, as well as "Data Pagamento", sorts by p.DATAPAGTO.
QString ColunaOrdem(const QString &ordem)
{
    if (ordem == QStringLiteral("Nome do Cliente"))
        return QStringLiteral("c.NOME");
    if (ordem == QStringLiteral("Tipo de Pagamento"))
        return QStringLiteral("p.FORMAPAGAMENTO");
    if (ordem == QStringLiteral("Data Vencimento"))
        return QStringLiteral("p.DATAVENCTO");
    return QStringLiteral("p.DATAPAGTO");
}

// Conditions are joined with AND; the caller binds :INICIO and :FIM from params. For example,
// Pendente with a period gives "... WHERE (pending test) AND (p.DATAVENCTO BETWEEN :INICIO AND
// :FIM) ORDER BY ...". The trailing space in the base text is what separates it from WHERE or
// ORDER BY.
ConsultaSql MontarConsulta(const Filtro &filtro)
{
    ConsultaSql c;
    c.sql = QStringLiteral(
        "SELECT c.NOME, c.IDCADASTRO, c.CODIGO, c.TELEFONE, c.CELULAR, c.ENDERECO, c.ENDNUMERO, c.CIDADE, c.BAIRRO, c.UF, "
        "c.CPF_CNPJ, c.SITUACAO, c.EMAIL, p.IDPAGTO, p.IDPEDIDO, p.NUMERODOCTO, p.DATAVENCTO, p.DATAPAGTO, p.VALOR, "
        "p.VALORDESCONTO, p.VALORACRESCIMO, p.VALORTOTAL, p.VALORPAGO, p.FORMAPAGAMENTO, p.RECEBIDO, p.DADOSPAGTOS "
        "FROM pagtos p INNER JOIN pedidos pd ON pd.IDPEDIDO = p.IDPEDIDO INNER JOIN cadastro c ON pd.IDCADASTRO = c.IDCADASTRO ");
    // The instalments carry no status of their own: cancelling is the order's.
    QStringList condicoes;
    // A NULL in RECEBIDO fails the <> comparison, so it is tested separately. IS DISTINCT FROM
    // keeps orders whose STATUS is NULL in the result.
    if (filtro.status == QStringLiteral("Pendente"))
        condicoes << QStringLiteral("((p.RECEBIDO <> 'True') OR (p.RECEBIDO IS NULL)) AND (pd.STATUS IS DISTINCT FROM 'Cancelado')");
    else if (filtro.status == QStringLiteral("Recebido"))
        condicoes << QStringLiteral("(p.RECEBIDO = 'True')");
    else if (filtro.status == QStringLiteral("Cancelado"))
        condicoes << QStringLiteral("(pd.STATUS = 'Cancelado')");
    if (filtro.periodo) {
        // BETWEEN includes both ends, so payments due on the start or end date are listed.
        condicoes << QStringLiteral("(p.DATAVENCTO BETWEEN :INICIO AND :FIM)");
        c.params.append({QStringLiteral("INICIO"), filtro.inicio});
        c.params.append({QStringLiteral("FIM"), filtro.fim});
    }
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    c.sql += QStringLiteral("ORDER BY ") + ColunaOrdem(filtro.ordem);
    return c;
}

// Returns zero totals for an inactive or empty dataset. Otherwise it visits records 1 to
// recordCount through setRecNo, adding VALOR and VALORPAGO as Money, and then restores the record
// that was current.
Totais Somar(DataSet &lista)
{
    Totais t;
    if (!lista.active() || lista.isEmpty())
        return t;
    const int atual = lista.recNo();
    for (int i = 1; i <= lista.recordCount(); ++i) {
        lista.setRecNo(i);
        t.valor += Money::fromDouble(lista.fieldByName(QStringLiteral("VALOR"))->asFloat());
        t.pago += Money::fromDouble(lista.fieldByName(QStringLiteral("VALORPAGO"))->asFloat());
    }
    lista.setRecNo(atual);
    return t;
}

Atalho AplicarAtalho(const QString &atalho, const QDate &inicio, const QDate &fim, const QDate &hoje)
{
    Atalho a{inicio, fim, true, true};
    const QDate mes(hoje.year(), hoje.month(), 1);
    const QDate mesAnterior = mes.addMonths(-1);
    // First day of the next month minus one day, so month length and leap years need no special
    // handling.
    auto ultimoDia = [](const QDate &primeiro) { return primeiro.addMonths(1).addDays(-1); };
    if (atalho == QStringLiteral("TODOS")) {
        a.inicioLigado = a.fimLigado = false;
    } else if (atalho == QStringLiteral("Dia Atual")) {
        a.inicio = a.fim = hoje;
    } else if (atalho == QStringLiteral("Semana")) {
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 makes Sunday 0 and the week starts
        // on Sunday. A Wednesday (3) gives a start three days back and an end on the Saturday.
        a.inicio = hoje.addDays(-(hoje.dayOfWeek() % 7));
        a.fim = a.inicio.addDays(6);
    } else if (atalho == QStringLiteral("Mês Atual")) {
        a.inicio = mes;
        a.fim = ultimoDia(mes);
    } else if (atalho == QStringLiteral("Mês Anterior")) {
        a.inicio = mesAnterior;
        a.fim = ultimoDia(mesAnterior);
    } else if (atalho == QStringLiteral("Bimestre")) {
        // Bimestre, Trimestre and Semestre all start on the first day of last month and end on the
        // last day of the current month, of the next month, and of the fifth month after the
        // current one.
        a.inicio = mesAnterior;
        a.fim = ultimoDia(mes);
    } else if (atalho == QStringLiteral("Trimestre")) {
        a.inicio = mesAnterior;
        a.fim = ultimoDia(mes.addMonths(1));
    } else if (atalho == QStringLiteral("Semestre")) {
        a.inicio = mesAnterior;
        a.fim = ultimoDia(mes.addMonths(5));
    } else if (atalho == QStringLiteral("Ano")) {
        a.inicio = QDate(hoje.year(), 1, 1);
        a.fim = QDate(hoje.year(), 12, 31);
    } else if (atalho == QStringLiteral("Ano Anterior")) {
        a.inicio = QDate(hoje.year() - 1, 1, 1);
        a.fim = QDate(hoje.year() - 1, 12, 31);
    } else if (atalho == QStringLiteral("Próximos")) {
        a.fimLigado = false;
    } else if (atalho == QStringLiteral("Anteriores")) {
        a.inicioLigado = false;
    }
    return a;
}

QString NomeArquivo(const QString &status, const QDate &hoje)
{
    // Gives names such as "pagamentos_pendente_" followed by the eight digits of ddMMyyyy, with no
    // extension.
    return QStringLiteral("pagamentos_") + status.toLower() + QLatin1Char('_') + hoje.toString(QStringLiteral("ddMMyyyy"));
}

// Checks are made in order: a received row gets the first colour. An unpaid row with a valid due
// date strictly before today gets the second, so a row due today is not marked. Any other row gets
// a third colour when recNo is odd and white when it is even.
QColor CorLinha(int recNo, bool recebido, const QDate &vencimento, const QDate &pagamento, const QDate &hoje)
{
    if (recebido)
        return QColor(0xE6, 0xF0, 0xE6);
    if (!pagamento.isValid() && vencimento.isValid() && vencimento < hoje)
        return QColor(0xFF, 0xD7, 0xE1);
    return recNo % 2 == 1 ? QColor(0xFF, 0xFF, 0xDD) : QColor(Qt::white);
}

} // namespace ConsultaPagamentos
