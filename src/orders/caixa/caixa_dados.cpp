#include "orders/caixa/caixa_dados.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"

#include <QDateTime>
#include <memory>

namespace {

const QString kMoeda = QStringLiteral("R$ #,##0.00");

QString TextoRegistro(const DataSet &d)
{
    return d.fieldByName(QStringLiteral("CLIENTEFORNECEDOR"))->asString().left(20);
}

} // namespace

TCaixaDados::TCaixaDados(QObject *parent) : QObject(parent)
{
    qryCaixa = new DataSet(QStringLiteral("qryCaixa"), this);
    qryCaixa->setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
    qryCaixa->setUpdateTable(QStringLiteral("CAIXA"));
    qryCaixa->setKeyFields({QStringLiteral("IDCAIXA")});
    // A correction is written only over the row as it was read here.
    qryCaixa->setConcurrencyFields(ColunasConcorrenciaCaixa());
    qryCaixa->setFieldDisplayFormat(QStringLiteral("VALORCREDITO"), kMoeda);
    qryCaixa->setFieldDisplayFormat(QStringLiteral("VALORDEBITO"), kMoeda);
    qryCaixa->setFieldRegraNumero(QStringLiteral("VALORCREDITO"), RegraNumero::Moeda());
    qryCaixa->setFieldRegraNumero(QStringLiteral("VALORDEBITO"), RegraNumero::Moeda());
    dsCaixa = new DataSource(QStringLiteral("dsCaixa"), qryCaixa, this);
    LigarRegras();
}

void TCaixaDados::GuardaInclusao()
{
    if (NivelAcesso < 2) {
        Prompt::error(QStringLiteral("Permissão somente para LEITURA!"));
        throw OperationAborted();
    }
}

void TCaixaDados::GuardaExclusao()
{
    if (NivelAcesso < 3) {
        Prompt::error(QStringLiteral("Usuário não tem Permissão para EXCLUIR registro..."));
        throw OperationAborted();
    }
}

void TCaixaDados::Auditar(const QString &acao, const QString &registro, int id)
{
    if (!dmZUV)
        return;
    dmZUV->LancarLog(SessaoAtual().UserName, acao, registro, QStringLiteral("caixa"), id);
}

void TCaixaDados::LigarRegras()
{
    qryCaixa->beforeInsert = [](DataSet &) { GuardaInclusao(); };
    qryCaixa->onNewRecord = [](DataSet &d) {
        d.fieldByName(QStringLiteral("IDCAIXA"))
            ->setValue(Sql::scalar(d.database(),
                                   QStringLiteral("SELECT CAST(GEN_ID(CAIXA_IDCAIXA_GEN,1) AS INTEGER) AS IDCAIXA "
                                                  "FROM RDB$DATABASE")).toInt());
    };
    // Changing an existing row needs the same level as entering one.
    qryCaixa->beforePost = [](DataSet &d) {
        GuardaInclusao();
        d.fieldByName(QStringLiteral("DATAHORALANCAMENTO"))->setValue(QDateTime::currentDateTime());
        const QString usuario = SessaoAtual().UserName;
        if (!usuario.isEmpty())
            d.fieldByName(QStringLiteral("OPERADOR"))->setValue(usuario);
    };
    // The audit row goes with the write it reports, never with a refused one.
    qryCaixa->duringPost = [this](DataSet &d) {
        Auditar(QStringLiteral("alterar"), TextoRegistro(d), d.fieldByName(QStringLiteral("IDCAIXA"))->asInteger());
    };
    qryCaixa->afterPost = [this](DataSet &) { m_somasLidas = false; };
    qryCaixa->afterDelete = [this](DataSet &) { m_somasLidas = false; };
    qryCaixa->beforeDelete = [](DataSet &) { GuardaExclusao(); };
    // The row and its audit record go together, or neither does.
    qryCaixa->duringDelete = [this](DataSet &d) {
        Auditar(QStringLiteral("excluir"), TextoRegistro(d), d.fieldByName(QStringLiteral("IDCAIXA"))->asInteger());
    };
}

void TCaixaDados::Listar(const FiltroCaixa &filtro, const QDate &hoje)
{
    qryCaixa->close();
    // A year of cash rows is read as it is shown, never held whole.
    qryCaixa->setOnDemand(ListagemCaixa(filtro, hoje));
    qryCaixa->open();
    m_somasLidas = true;
}

void TCaixaDados::AbrirParaInclusao()
{
    if (qryCaixa->active())
        return;
    const ConsultaSql c = ConsultaCaixaVazia(qryCaixa->database());
    qryCaixa->setSQL(c.sql);
    for (const auto &[nome, valor] : c.params)
        qryCaixa->setParam(nome, valor);
    qryCaixa->open();
}

QList<int> TCaixaDados::RepetirAtual(int n, const QString &periodo)
{
    GuardaInclusao();
    if (qryCaixa->isEditing())
        qryCaixa->post();
    const int base = qryCaixa->fieldByName(QStringLiteral("IDCAIXA"))->asInteger();
    const QString registro = TextoRegistro(*qryCaixa);
    const QList<int> novas = RepetirLancamento(qryCaixa->database(), base, n, periodo, SessaoAtual().UserName);
    Auditar(QStringLiteral("alterar"), registro, base);
    for (int id : novas)
        Auditar(QStringLiteral("alterar"), registro, id);
    // The copies show where the listing would show them; new entries stay in
    // the empty selection, whose rows are those keyed after it opened.
    qryCaixa->refresh();
    m_somasLidas = true;
    qryCaixa->locate(QStringLiteral("IDCAIXA"), base);
    return novas;
}

TotaisCaixa TCaixaDados::Totais()
{
    // Summing the listing's condition again would count rows posted or removed at
    // other workstations that the list, read earlier, does not show (or still
    // shows): the listing is read again instead, its rows, count and totals as
    // of one moment. Never under a pending edit, which the reading would post.
    if (qryCaixa->active() && qryCaixa->onDemand() && !m_somasLidas && !qryCaixa->isEditing()) {
        qryCaixa->refresh();
        m_somasLidas = true;
    }
    return SomarCaixa(*qryCaixa);
}
