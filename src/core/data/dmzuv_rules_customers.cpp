// Rules of the customer records (tbCadastro).
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QDate>

void TdmZUV::LigarRegrasCadastro()
{
    tbCadastro->onNewRecord = [this](DataSet &d) { tbCadastroNewRecord(d); };
    tbCadastro->beforePost = [this](DataSet &d) { tbCadastroBeforePost(d); };
    tbCadastro->beforeDelete = [this](DataSet &d) { tbCadastroBeforeDelete(d); };
    // The customer goes with its orders, their items and instalments, in the
    // delete's own transaction: all or nothing, and nothing when the customer was
    // already removed at another workstation.
    tbCadastro->duringDelete = [](DataSet &d) {
        const QSqlDatabase db = d.database();
        const QVariant id = d.fieldByName(QStringLiteral("IDCADASTRO"))->value();
        const QString dosPedidos = QStringLiteral("IDPEDIDO IN (SELECT IDPEDIDO FROM PEDIDOS WHERE IDCADASTRO = ?)");
        Sql::exec(db, QStringLiteral("DELETE FROM PAGTOS WHERE ") + dosPedidos, {id});
        Sql::exec(db, QStringLiteral("DELETE FROM ITENSPEDIDO WHERE ") + dosPedidos, {id});
        Sql::exec(db, QStringLiteral("DELETE FROM PEDIDOS WHERE IDCADASTRO = ?"), {id});
    };
    const auto nome = [](DataSet &d) { return d.fieldByName(QStringLiteral("NOME"))->asString(); };
    AuditarInclusao(tbCadastro, QStringLiteral("cadastro"), nome, QStringLiteral("IDCADASTRO"));
    AuditarExclusao(tbCadastro, QStringLiteral("cadastro"), nome, QStringLiteral("IDCADASTRO"));
}

void TdmZUV::tbCadastroNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDCADASTRO"));
    ds.fieldByName(QStringLiteral("ENVIAREMAIL"))->setValue(QStringLiteral("False"));
    ds.fieldByName(QStringLiteral("TIPOPESSOA"))->setValue(QStringLiteral("FÍSICA"));
    ds.fieldByName(QStringLiteral("SITUACAO"))->setValue(QStringLiteral("Efetivo"));
    ds.fieldByName(QStringLiteral("SEGMENTO"))->setValue(QStringLiteral("Cliente Simples"));
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), true);
    NovoGID(ds, QStringLiteral("GID"), false);
}

void TdmZUV::tbCadastroBeforePost(DataSet &ds)
{
    // The name checks come before the level guard: an empty name is reported at any level.
    const QString nome = ds.fieldByName(QStringLiteral("NOME"))->asString();
    if (nome.isEmpty())
        Recusar(QStringLiteral("Nome do cliente EM BRANCO. Favor corrigir.\rOperação cancelada!"));
    if (nome.front() == QLatin1Char(' '))
        Recusar(QStringLiteral("Espaço EM BRANCO no INÍCIO do nome.\rFavor corrigir (operação cancelada)!"));
    if (nome.back() == QLatin1Char(' '))
        Recusar(QStringLiteral("Espaço EM BRANCO no FINAL do nome. Favor corrigir.\rOperação cancelada!"));
    GuardaLeitura();
    ds.fieldByName(QStringLiteral("DATAALTERACAO"))->setValue(QDate::currentDate());
    NovoGID(ds, QStringLiteral("GID"), true);
    ds.fieldByName(QStringLiteral("SINCRONIZADO"))->setValue(0);
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), false);
}

void TdmZUV::tbCadastroBeforeDelete(DataSet &ds)
{
    GuardaExclusao();
    const QSqlDatabase db = ds.database();
    const QVariant id = ds.fieldByName(QStringLiteral("IDCADASTRO"))->value();
    // Counted in the database: the order data set may be closed or show another customer.
    const int pedidos = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE IDCADASTRO = ?"), {id}).toInt();
    if (pedidos > 0
        && !Prompt::question(QStringLiteral("Todos os pedidos (") + QString::number(pedidos)
                             + QStringLiteral(") deste cliente serão excluídos.") + QStringLiteral("\r")
                             + QStringLiteral("Deseja continuar?")))
        throw OperationAborted();
}
