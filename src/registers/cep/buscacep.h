#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

class DataSet;
class DbEdit;
class QWidget;

// The on-line postal-code (CEP) lookup shared by the windows that hold an
// address: one of four interchangeable web services answers street, district,
// city and state for a CEP, and the lookup writes them into four fields of the
// caller's data set (the caller has put it in edit). Nothing else is written.
namespace BuscaCEP {

// The four target fields of the caller's data set.
struct Campos
{
    QString endereco, bairro, cidade, uf;
};

struct Endereco
{
    QString logradouro, bairro, cidade, uf;
    bool vazio() const { return logradouro.isEmpty() && bairro.isEmpty() && cidade.isEmpty() && uf.isEmpty(); }
};

struct Resposta
{
    Endereco endereco;
    bool encontrado = true;   // false: the service says it has no such CEP
};

// The CONFIG.SITECEP texts, service 1 to 4.
const QStringList &SitesCEP();
// The service a SITECEP text names; 0 when none.
int ServicoDoSite(const QString &siteCep);

// Where service 1 to 4 lives: zuv.ini [CEP] Servico1..Servico4 (scheme, host
// and port, e.g. "http://host:8080"), else the built-in address (empty for
// the services that have none).
QString EnderecoServico(int servico);
// Services 1, 3 and 4 accept a text of 8 or 9 characters only; service 2 any.
bool CepAceito(int servico, const QString &cep);
// The request of a service for a CEP; invalid when the service has no usable
// address. The CEP is percent-encoded, so no typed character changes the request.
QUrl UrlServico(int servico, const QString &cep);
// Reads a service's answer; throws ZuvError when it is not an XML document.
Resposta LerResposta(int servico, const QByteArray &corpo);
// Runs the request (a blocking wait that keeps user input out); throws ZuvError
// when it fails, times out or answers more than the size limit.
QByteArray Baixar(int servico, const QUrl &url);

// Longest wait for an answer, in milliseconds.
extern int TempoLimite;
// Longest answer read, in bytes.
constexpr qint64 TamanhoMaximo = 64 * 1024;

// The whole lookup with its messages and the hourglass. True when the fields
// were written.
bool BuscarCEPServico(int servico, const QString &cep, DataSet *ds, const Campos &campos);

// The service named by CONFIG.SITECEP; 0 (after the warning) when none.
int BuscarCEPOnLine();
// The service picked by the user (company and supplier windows): the data set
// is put in edit first and stays so when the user cancels (0).
int EscolherServico(DataSet *ds, QWidget *parent = nullptr);

// "Buscar" of the company and supplier windows: a CEP only typed so far is
// stored and looked up through the service the user picks, into ENDERECO,
// BAIRRO, CIDADE and UF. False when no service was chosen.
bool BuscarComEscolhaDeServico(DataSet *ds, DbEdit *cep, QWidget *parent);

} // namespace BuscaCEP
