#include "core/data/dmzuv.h"
#include "core/data/totalitens.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Column names come from the callers' fixed lists; anything else is refused
// rather than put into SQL text.
QString coluna(const QString &nome, const QStringList &permitidas = {})
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const QString c = nome.trimmed();
    if (!ident.match(c).hasMatch() || (!permitidas.isEmpty() && !permitidas.contains(c, Qt::CaseInsensitive)))
        throw ZuvError(QStringLiteral("Campo de pesquisa inválido: %1").arg(nome));
    return c;
}

// A LIKE pattern that matches the typed text literally ('%' and '_' included).
QString literalLike(const QString &v)
{
    QString out;
    for (const QChar c : v) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

void reabrir(DataSet *ds, const QStringList &linhas, const QVariantList &valores)
{
    ds->close();
    ds->setSQL(linhas.join(QLatin1Char('\n')));
    for (int i = 0; i < valores.size(); ++i)
        ds->setParam(QStringLiteral("P%1").arg(i), valores[i]);
    ds->open();
}

} // namespace

bool TdmZUV::PesquisarCliente(const QString &ACampo, const QString &AValor, int ATipoPesquisa)
{
    const QString c = coluna(ACampo, {QStringLiteral("NOME"), QStringLiteral("CELULAR"), QStringLiteral("TELEFONE"), QStringLiteral("CODIGO")});
    QString condicao;
    QString ordem = c;
    QVariant valor = AValor;
    switch (ATipoPesquisa) {
    case PesquisaExata:
        condicao = QStringLiteral("(%1 = :P0)").arg(c);
        break;
    case PesquisaInicio:
        // Same match as LIKE 'x%', but literal and able to use the column's index.
        condicao = QStringLiteral("(%1 STARTING WITH :P0)").arg(c);
        break;
    case PesquisaQualquerLugar:
        condicao = QStringLiteral("(%1 LIKE :P0 ESCAPE '\\')").arg(c);
        valor = QLatin1Char('%') + literalLike(AValor) + QLatin1Char('%');
        // Every row is read to test the pattern: sorting them beats walking the index.
        ordem = Sql::ordemSemIndice(c);
        break;
    default:
        throw ZuvError(QStringLiteral("Tipo de pesquisa inválido."));
    }
    reabrir(qryCadastro,
            {QStringLiteral("SELECT "),
             QStringLiteral("IDCADASTRO, NOME, CODIGO, TIPOPESSOA, CPF_CNPJ, TELEFONE, CELULAR, TELEFONETRABALHO, EMAIL, ENDERECO, "
                            "ENDNUMERO, ENDCOMPLEMENTO, BAIRRO, CIDADE, UF, CEP, DATANASCIMENTO, OBSERVACOES, ULTIMACOMPRA, "
                            "PREFERENCIAS, SEGMENTO, SITUACAO, ENVIAREMAIL, DATACADASTRO "),
             QStringLiteral("FROM "), QStringLiteral("CADASTRO "), QStringLiteral("WHERE "), condicao,
             QStringLiteral("ORDER BY "), ordem},
            {valor});
    return !qryCadastro->isEmpty();
}

void TdmZUV::TodosOsClientes()
{
    // Every customer of a shop of any size: the rows are read as they are shown.
    OnDemandQuery todos;
    todos.columns = QStringLiteral(
        "IDCADASTRO, NOME, CODIGO, CELULAR, TELEFONE, TIPOPESSOA, CPF_CNPJ, TELEFONETRABALHO, EMAIL, ENDERECO, ENDNUMERO, "
        "ENDCOMPLEMENTO, BAIRRO, CIDADE, UF, CEP, PONTOREFERENCIA, DATACADASTRO, DATANASCIMENTO, OBSERVACOES, ULTIMACOMPRA, "
        "PREFERENCIAS, SEGMENTO, SITUACAO, ENVIAREMAIL, GID");
    todos.from = QStringLiteral("cadastro");
    // The keys walk the name index: the first customers come without sorting them
    // all, and the count follows them.
    todos.orderBy = QStringLiteral("NOME");
    todos.key = QStringLiteral("IDCADASTRO");
    todos.countLater = true;
    qryCadastro->setOnDemand(todos);
    qryCadastro->open();
}

bool TdmZUV::PesquisarPedido(const QString &ACampo, const QString &AValor)
{
    const QString c = coluna(ACampo);
    reabrir(qryPesquisa,
            {QStringLiteral("SELECT "), QStringLiteral(" IDPEDIDO, IDCADASTRO, IDONLINE, DATAPEDIDO, TIPOPEDIDO "),
             QStringLiteral("FROM "), QStringLiteral("PEDIDOS "), QStringLiteral("WHERE "), QStringLiteral("(%1 = :P0)").arg(c)},
            {AValor});
    return !qryPesquisa->isEmpty();
}

bool TdmZUV::PesquisarPedidoAvulso(const QString &ACampo, const QString &AValor)
{
    const QString c = coluna(ACampo);
    // A number is matched exactly ("12" must not open sale 120); a name by its
    // start, the newest sale first.
    const QString condicao = c == QLatin1String("IDPEDIDO")
                                 ? QStringLiteral("(IDPEDIDO = :P0) AND TIPOPEDIDO = :P1 ")
                                 : QStringLiteral("(CAST(%1 AS VARCHAR(100)) STARTING WITH :P0) AND TIPOPEDIDO = :P1 ").arg(c);
    reabrir(qryPesquisa,
            {QStringLiteral("SELECT "), QStringLiteral("IDPEDIDO, IDCADASTRO, IDONLINE, DATAPEDIDO, TIPOPEDIDO, DESTINATARIO "),
             QStringLiteral("FROM "), QStringLiteral("PEDIDOS "), QStringLiteral("WHERE "), condicao,
             QStringLiteral("ORDER BY IDPEDIDO DESC")},
            {AValor, QStringLiteral("AVULSO")});
    return !qryPesquisa->isEmpty();
}

bool TdmZUV::PesquisarPagamento(const QString &ACampo, const QString &AValor)
{
    const QString c = coluna(ACampo);
    reabrir(qryPesquisa,
            {QStringLiteral("SELECT "), QStringLiteral(" * "), QStringLiteral("FROM "), QStringLiteral("PAGTOS pg "),
             QStringLiteral("INNER JOIN pedidos p ON (p.IDPEDIDO = pg.IDPEDIDO) "),
             QStringLiteral("INNER JOIN cadastro c ON (p.IDCADASTRO = c.IDCADASTRO) "), QStringLiteral("WHERE "),
             QStringLiteral("(%1 = :P0)").arg(c)},
            {AValor});
    return !qryPesquisa->isEmpty();
}

void TdmZUV::AbrirPedidosPendentes()
{
    const QDate hoje = QDate::currentDate();
    reabrir(qryPedidosPendentes,
            {QStringLiteral("SELECT IDPEDIDO, IDCADASTRO, DATAPEDIDO, DATAENTREGA, DATAPAGTO, HORAENTREGA, DESTINATARIO, "
                            "TELEFONECONTATO, RECEBIDO, ValorTotal, ENTREGAENDERECO, ENTREGAENDNUMERO, DATACOBRANCA FROM pedidos "
                            "WHERE ((Status = :P0) OR (Status = :P1)) AND (DATAENTREGA BETWEEN :P2 AND :P3) "
                            "ORDER BY DATAENTREGA, HORAENTREGA")},
            // QDate::addMonths clamps the day to the target month's length.
            {QStringLiteral("Processando"), QStringLiteral("Pendente"), hoje.addMonths(-1), hoje.addMonths(1)});
    qryPedidosPendentes->locate(QStringLiteral("DATAENTREGA"), hoje);
}

int TdmZUV::TotalClientesCadastrados()
{
    return Sql::scalar(zcFirebird(), QStringLiteral("SELECT COUNT(IDCADASTRO) AS Total FROM cadastro")).toInt();
}

Money TdmZUV::TotalizarItens()
{
    return SomaDosItens(*tbItem);
}
