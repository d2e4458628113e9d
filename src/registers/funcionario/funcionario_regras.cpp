/*
 * These are the employee-register rules that need no widget, working on the employee DataSet, on
 * dmZUV's shared qrySQL and on plain SQL. They insert a record with defaults, derive the nickname
 * from the name, check a photo's size against LimiteFotoBytes and build the warning text, open the
 * bank list and copy the chosen bank into the employee, and recognise couriers.
 */
#include "registers/funcionario/funcionario_regras.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/textroutines.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"

namespace RegrasFuncionario {

void NovoFuncionario(DataSet &funcionarios)
{
    // The company is read before the insert, so the new record is not the current row while the
    // query runs. FIRST 1 ordered by IDEMPRESA takes the company with the lowest id.
    const QList<QVariantMap> empresa =
        Sql::records(funcionarios.database(), QStringLiteral("SELECT FIRST 1 CIDADE, UF FROM EMPRESA ORDER BY IDEMPRESA"));
    funcionarios.insert();
    // The company's columns are wider: the fields cut the values to their own size.
    if (!empresa.isEmpty()) {
        funcionarios.fieldByName(QStringLiteral("CIDADE"))->setValue(empresa.first().value(QStringLiteral("CIDADE")));
        funcionarios.fieldByName(QStringLiteral("UF"))->setValue(empresa.first().value(QStringLiteral("UF")));
    }
    // The "Ativo" value set here is one of the values the Situação radio group offers.
    funcionarios.fieldByName(QStringLiteral("SITUACAO"))->setValue(QStringLiteral("Ativo"));
}

void PreencherApelido(DataSet &funcionarios)
{
    const QString nome = funcionarios.fieldByName(QStringLiteral("NOMEFUNCIONARIO"))->asString();
    funcionarios.fieldByName(QStringLiteral("APELIDO"))->setValue(PrimeiraPalavra(nome));
}

bool FotoAcimaDoLimite(qint64 tamanho)
{
    return tamanho > LimiteFotoBytes;
}

QString PerguntaFotoGrande()
{
    // The limit is shown in kilobytes: 200 * 1024 / 1024 gives "(200kb)". Each \r is a line break
    // in the message box.
    return QStringLiteral("O tamanho da imagem é maior do que o indicado (%1kb).\r"
                          "Isto pode COMPROMETER O BOM FUNCIONAMENTO do programa.\r"
                          "Veja mais informações no arquivo de ajuda.\r\rConfirma a inclusão?")
        .arg(LimiteFotoBytes / 1024);
}

bool AbrirBancos(TdmZUV &dm)
{
    // qrySQL is shared, so it is closed before its SQL is replaced. On success it stays open for
    // the caller, who has to close it.
    DataSet *q = dm.qrySQL;
    q->close();
    q->setSQL(QStringLiteral("SELECT NomeBanco, CodigoBanco, AGENCIACODIGO FROM Bancos ORDER BY NomeBanco"));
    q->open();
    if (q->isEmpty()) {
        q->close();
        Prompt::information(QStringLiteral("Não há bancos cadastrados!"));
        return false;
    }
    return true;
}

void AplicarBanco(DataSet &funcionarios, const DataSet &bancos)
{
    // Editing starts only when needed, so an insert already in progress stays an insert.
    if (!funcionarios.isEditing())
        funcionarios.edit();
    funcionarios.fieldByName(QStringLiteral("CODIGOBANCO"))->setValue(bancos.fieldValue(QStringLiteral("CODIGOBANCO")));
    funcionarios.fieldByName(QStringLiteral("CODIGOAGENCIA"))->setValue(bancos.fieldValue(QStringLiteral("AGENCIACODIGO")));
}

bool EhEntregador(const QString &cargo)
{
    // As the database compares: trailing blanks do not count.
    QString c = cargo;
    // For example, "Entregador  " becomes "ENTREGADOR" and matches. Leading blanks are not
    // removed, so " Entregador" does not match.
    while (c.endsWith(QLatin1Char(' ')))
        c.chop(1);
    return c.toUpper() == QLatin1String("ENTREGADOR");
}

QStringList Entregadores(const QSqlDatabase &db)
{
    QStringList nomes;
    for (const QVariantList &linha :
         Sql::rows(db, QStringLiteral("SELECT APELIDO FROM FUNCIONARIOS WHERE UPPER(CARGO) = 'ENTREGADOR' ORDER BY APELIDO")))
        nomes << linha.value(0).toString();
    return nomes;
}

} // namespace RegrasFuncionario
