// The request of the postal-code lookup and the whole lookup with its messages.
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/dataset/dataset.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"
#include "registers/cep/buscacep.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>

namespace BuscaCEP {

// Fetches with a local manager and waits in a nested event loop. The checks after the wait run in
// a fixed order, so a cut-off oversized answer reports its size, not the cancellation that abort()
// causes.
QByteArray Baixar(int servico, const QUrl &url)
{
    // UrlServico gives an invalid URL for a service without a usable address; this is where that
    // case becomes an error.
    if (!url.isValid())
        throw ZuvError(QStringLiteral("Serviço de CEP sem endereço configurado."));
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(TempoLimite);
    // Only service 2 gets these request headers; the other services go out with the default ones.
    if (servico == 2) {
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
        pedido.setRawHeader("Accept", "text/html, */*");
        pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    }
    QNetworkReply *resposta = rede.get(pedido);
    // Declared after the manager, so the reply is deleted before the manager it came from goes out
    // of scope.
    const auto liberar = qScopeGuard([resposta] { delete resposta; });
    QByteArray corpo;
    bool grandeDemais = false;
    QEventLoop espera;
    // The body is gathered as it arrives. Once it passes TamanhoMaximo (65536 bytes) the flag is
    // set and the transfer aborted, so at most one chunk beyond the limit is held.
    QObject::connect(resposta, &QNetworkReply::readyRead, &espera, [&] {
        corpo += resposta->readAll();
        if (corpo.size() > TamanhoMaximo) {
            grandeDemais = true;
            resposta->abort();
        }
    });
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // The window waits for the answer as a whole: typing and clicks are kept out
    // meanwhile, so the lookup cannot be started twice.
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    // Checked before error(): an aborted reply also carries an error, which would otherwise hide
    // the reason.
    if (grandeDemais)
        throw ZuvError(QStringLiteral("Resposta do serviço de CEP grande demais."));
    if (resposta->error() != QNetworkReply::NoError)
        throw ZuvError(resposta->errorString());
    // Bytes still buffered when finished fired, with no readyRead after them, are taken here, so
    // the limit is checked again.
    corpo += resposta->readAll();
    if (corpo.size() > TamanhoMaximo)
        throw ZuvError(QStringLiteral("Resposta do serviço de CEP grande demais."));
    return corpo;
}

namespace {

// Wait cursor for as long as the object lives; the destructor restores it even when an exception
// leaves the scope.
struct Ampulheta
{
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

// An empty field name means the caller has no such target, and that part of the address is
// skipped.
void gravar(DataSet *ds, const QString &campo, const QString &valor)
{
    if (!campo.isEmpty())
        ds->fieldByName(campo)->setValue(valor);
}

} // namespace

// Checks the CEP, fetches and reads under the hourglass, then writes. Each failure shows its own
// message and returns false with no field written.
bool BuscarCEPServico(int servico, const QString &cep, DataSet *ds, const Campos &campos)
{
    if (!CepAceito(servico, cep)) {
        Prompt::warning(QStringLiteral("CEP nulo ou inválido."), QStringLiteral("Erro - Aviso do Sistema"));
        return false;
    }
    Resposta r;
    bool falhou = false;
    {
        // The enclosing block ends the hourglass before any message box opens.
        Ampulheta ampulheta;
        try {
            r = LerResposta(servico, Baixar(servico, UrlServico(servico, cep)));
        } catch (const std::exception &) {
            // Any std::exception from building the request, downloading or reading ends in the one
            // generic message below.
            falhou = true;
        }
    }
    if (falhou) {
        Prompt::error(QStringLiteral("Erro ao localizar CEP."), QStringLiteral("Erro"));
        return false;
    }
    if (!r.encontrado) {
        Prompt::warning(QStringLiteral("Serviço indisponível / CEP não encontrado!"));
        return false;
    }
    // All four are known before the first is written: the record never holds
    // half an answer. Service 3 writes from the state up, the others from the street down.
    const Endereco &e = r.endereco;
    if (servico == 3) {
        gravar(ds, campos.uf, e.uf);
        gravar(ds, campos.cidade, e.cidade);
        gravar(ds, campos.bairro, e.bairro);
        gravar(ds, campos.endereco, e.logradouro);
    } else {
        gravar(ds, campos.endereco, e.logradouro);
        gravar(ds, campos.bairro, e.bairro);
        gravar(ds, campos.cidade, e.cidade);
        gravar(ds, campos.uf, e.uf);
    }
    return true;
}

int BuscarCEPOnLine()
{
    // Without the data module there is no setting to read: the result is 0, with the warning.
    const int servico = dmZUV ? ServicoDoSite(ConfigRow(dmZUV->tbConfig).SiteCep()) : 0;
    if (servico == 0)
        Prompt::warning(QStringLiteral("Selecione nas Configurações do programa o Serviço para consulta on-line do CEP"));
    return servico;
}

int EscolherServico(DataSet *ds, QWidget *parent)
{
    TPickDialog picker(parent);
    picker.setSorted(true);
    picker.setItems({QStringLiteral("CEP on-line 1"), QStringLiteral("CEP on-line 2"), QStringLiteral("CEP on-line 3"),
                     QStringLiteral("CEP on-line 4")});
    picker.setCaption(QStringLiteral("Selecionar Serviço"));
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.resize(picker.width(), 164);
    picker.setListFontSize(9);
    // Put in edit before the dialog runs, so the record is in edit even after a cancel.
    if (ds && !ds->isEditing())
        ds->edit();
    if (!picker.Execute())
        return 0;
    const QString escolha = picker.selectedText();
    return escolha.startsWith(QLatin1String("CEP on-line ")) ? escolha.right(1).toInt() : 0;
}

bool BuscarComEscolhaDeServico(DataSet *ds, DbEdit *cep, QWidget *parent)
{
    // Committing the CEP editor's link stores what was typed so far before cep->text() is used; a
    // closed data set or a failed commit stops here.
    if (!ds->active() || !cep->link()->commit())
        return false;
    int servico = 0;
    // A cancel (0) or a false from guarded ends the search with no lookup.
    if (!FieldDataLink::guarded([&] { servico = EscolherServico(ds, parent); }) || servico == 0)
        return false;
    // The lookup's own result is not passed on: true only says a service was chosen.
    BuscarCEPServico(servico, cep->text(), ds,
                     {QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
    return true;
}

} // namespace BuscaCEP
