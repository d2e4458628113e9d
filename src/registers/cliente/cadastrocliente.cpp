/*
 * Rules of the customer window that work on the data module's data sets with no widget: starting a
 * new customer with today's date and an optional automatic code, checking a record before
 * confirmation and showing the matching message, copying search text and the address into fields,
 * and setting the attendant with an audit record. The functions are independent of one another.
 * Those that write put the record in insert or edit themselves, except PreencherDaPesquisa, which
 * only acts on a record already being inserted.
 */
#include "registers/cliente/cadastrocliente.h"

#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/email.h"
#include "ground/prompt.h"

#include <QDate>

namespace CadastroCliente {

void NovoCliente(TdmZUV &dm)
{
    DataSet *cadastro = dm.tbCadastro;
    cadastro->insert();
    Field *desde = cadastro->fieldByName(QStringLiteral("DATACADASTRO"));
    // Filled only when insert() left the date empty, so a default set on insert is kept.
    if (desde->isNull())
        desde->setValue(QDate::currentDate());
    // Without automatic numbering the code is left for the user to type.
    if (!ConfigRow(dm.tbConfig).UsarNumAuto())
        return;
    const int codigo = ConfigRow::ProximoCodigo(dm.zcFirebird(), ConfigRow::Contador::CodigoCliente);
    // The counter value goes in as text, e.g. 1532 becomes "1532".
    cadastro->fieldByName(QStringLiteral("CODIGO"))->setValue(QString::number(codigo));
    // The cached settings row follows the counter unless someone is editing it.
    if (dm.tbConfig->active() && !dm.tbConfig->isEditing())
        dm.tbConfig->refresh();
}

Impedimento VerificarConfirmacao(const DataSet &cadastro)
{
    const Field *cobranca = cadastro.fieldByName(QStringLiteral("ENDERECOCOBRANCA"));
    // The billing address is checked first: a record with ENDERECO set and ENDERECOCOBRANCA empty
    // gets EnderecoCobranca even when its e-mail is also wrong. An empty e-mail passes the second
    // check.
    if (cobranca->asString().isEmpty() && !cadastro.fieldByName(QStringLiteral("ENDERECO"))->isNull())
        return Impedimento::EnderecoCobranca;
    const QString email = cadastro.fieldByName(QStringLiteral("EMAIL"))->asString();
    if (!email.isEmpty() && !ValidarEmail(email))
        return Impedimento::Email;
    return Impedimento::Nenhum;
}

void AvisarImpedimento(Impedimento impedimento)
{
    switch (impedimento) {
    case Impedimento::EnderecoCobranca:
        Prompt::warning(QStringLiteral("Informe o Endereço de Cobrança ou utilize o mesmo endereço do cliente!"));
        break;
    case Impedimento::Email:
        Prompt::error(QStringLiteral("E-mail do cliente INCORRETO!\r\rDúvidas: contate o Suporte."));
        break;
    case Impedimento::Nenhum:
        break;
    }
}

void PreencherDaPesquisa(DataSet &cadastro, const QString &campoPesquisa, const QString &texto)
{
    static const QStringList campos = {QStringLiteral("NOME"), QStringLiteral("TELEFONE"), QStringLiteral("CODIGO")};
    // Needs a non-empty text, a record in insert and one of the three listed fields; anything else
    // leaves the record as it is.
    if (texto.isEmpty() || cadastro.state() != DataSetState::Insert || !campos.contains(campoPesquisa))
        return;
    cadastro.fieldByName(campoPesquisa)->setValue(texto);
}

QString LegendaDataNascimento(const QString &tipoPessoa)
{
    return tipoPessoa == QStringLiteral("JURÍDICA") ? QStringLiteral("Início Atividades") : QStringLiteral("Data Nascimento");
}

QString AcumularDivulgacao(const QString &atual, const QString &escolha)
{
    // Example: "TV" (2 characters) with "Rádio" gives "Rádio"; "Jornal" with "TV" gives "Jornal,
    // TV".
    return atual.size() < 3 ? escolha : atual + QStringLiteral(", ") + escolha;
}

void CopiarEnderecoCobranca(DataSet &cadastro)
{
    static const char *const pares[][2] = {
        {"CEP", "CEPCOBRANCA"},         {"ENDERECO", "ENDERECOCOBRANCA"},
        {"ENDNUMERO", "ENDNUMEROCOBRANCA"}, {"ENDCOMPLEMENTO", "ENDCOMPLEMENTOCOBRANCA"},
        {"BAIRRO", "BAIRROCOBRANCA"},   {"CIDADE", "CIDADECOBRANCA"},
        {"UF", "UFCOBRANCA"},           {"PONTOREFERENCIA", "PONTOREFERENCIACOBRANCA"},
    };
    if (!cadastro.isEditing())
        cadastro.edit();
    // Each of the eight targets is overwritten, also with an empty source value.
    for (const auto &p : pares)
        cadastro.fieldByName(QLatin1String(p[1]))->setValue(cadastro.fieldValue(QLatin1String(p[0])));
}

QStringList Atendentes(const TdmZUV &dm)
{
    QStringList nomes;
    for (const QVariantList &linha : Sql::rows(dm.zcFirebird(), QStringLiteral("select LOGINNAME from USERS")))
        nomes << linha.value(0).toString();
    return nomes;
}

void DefinirAtendente(TdmZUV &dm, const QString &login)
{
    DataSet *cadastro = dm.tbCadastro;
    if (!cadastro->isEditing())
        cadastro->edit();
    cadastro->fieldByName(QStringLiteral("ATENDENTE"))->setValue(login);
    // The field is set first, then the log gets the login cut to 20 characters and the record's
    // IDCADASTRO.
    dm.LancarLog(SessaoAtual().UserName, QStringLiteral("atendente"), login.left(20), QStringLiteral("cadastro"),
                 cadastro->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger());
}

} // namespace CadastroCliente
