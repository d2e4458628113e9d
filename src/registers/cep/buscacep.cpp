/*
 * Builds request URLs for four numbered online CEP lookup services, and reads their XML answers
 * into an address. A service number from 1 to 4 indexes both the service definition and its
 * built-in base address, which zuv.ini can override. The caller gets the URL from UrlServico,
 * fetches it, and passes the body to LerResposta. LerResposta decodes the bytes, flattens the XML
 * into path-to-text pairs, and picks out the fields each service uses. Out-of-range numbers give
 * empty results, or an error when reading an answer.
 */
#include "registers/cep/buscacep.h"

#include "ground/inifile.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace BuscaCEP {

namespace {

struct Definicao
{
    const char *caminho;   // path and query key; the CEP goes at the end
    const char *sufixo;
    // tiraHifen sends the CEP without its hyphen. confereTamanho makes CepAceito demand 8 or 9
    // characters, as in 12345678 or 12345-678.
    bool tiraHifen;
    bool confereTamanho;
};

// The definitions are indexed by service number minus one, like the default addresses below.
const Definicao kServicos[] = {
    {"/web_cep.php?cep=", "", false, true},
    {"/v1/cep/", "?format=xml", true, false},
    {"/webservice/clienteWebService.php?cep=", "&formato=xml", true, true},
    {"/scripts/cep/cep.teste.php?cep=", "", true, true},
};

// Built-in addresses; the shop may point each service elsewhere in zuv.ini.
const char *const kEnderecosPadrao[] = {"http://cep.republicavirtual.com.br", "http://api.postmon.com.br", "", ""};

bool servicoValido(int servico)
{
    return servico >= 1 && servico <= 4;
}

// Text of every element by its path from the document element ("r/uf"); the
// first of equal paths wins. No DTD or entity is ever loaded by this reader.
QHash<QString, QString> elementos(const QString &texto)
{
    QHash<QString, QString> valores;
    QXmlStreamReader xml(texto);
    // These are parallel stacks: the open element names and the text gathered for each. Text goes
    // only to the innermost open element, so a parent's value never includes its children's text.
    QStringList caminho;
    QStringList textos;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            caminho << xml.name().toString();
            textos << QString();
            break;
        case QXmlStreamReader::Characters:
            if (!textos.isEmpty())
                textos.last() += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QString chave = caminho.join(QLatin1Char('/'));
            // For <r><uf>SP</uf></r>, this stores r/uf as SP and r as an empty string.
            if (!valores.contains(chave))
                valores.insert(chave, textos.last());
            caminho.removeLast();
            textos.removeLast();
            break;
        }
        default:
            break;
        }
    }
    // An empty result with no parse error still throws; the message then ends with an empty error
    // text.
    if (xml.hasError() || valores.isEmpty())
        throw ZuvError(QStringLiteral("Resposta inválida do serviço de CEP: ") + xml.errorString());
    return valores;
}

// The answers come in ISO-8859-1 unless they say otherwise; a body that is
// valid UTF-8 without saying so is read as UTF-8.
QString decodificar(const QByteArray &corpo)
{
    static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Only the first 200 bytes are searched for the declaration. They are read as Latin-1 so that
    // any byte maps to a character. An encoding name the decoder does not know falls through to
    // the UTF-8 test.
    const QRegularExpressionMatch m = declaracao.match(QString::fromLatin1(corpo.left(200)));
    if (m.hasMatch()) {
        QStringDecoder d(m.captured(1).toUtf8().constData());
        if (d.isValid())
            return d.decode(corpo);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(corpo);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(corpo);
}

QString juntarRua(const QString &tipo, const QString &nome)
{
    // trimmed drops the joining space when either part is empty, so a type alone or a name alone
    // comes back without a stray space.
    return (tipo + QLatin1Char(' ') + nome).trimmed();
}

} // namespace

int TempoLimite = 20000;

const QStringList &SitesCEP()
{
    static const QStringList sites = {QStringLiteral("Serviço de CEP on-line 1"), QStringLiteral("Serviço de CEP on-line 2"),
                                      QStringLiteral("Serviço de CEP on-line 3"), QStringLiteral("Serviço de CEP on-line 4")};
    return sites;
}

int ServicoDoSite(const QString &siteCep)
{
    // indexOf gives -1 for a name not in the list, which becomes 0 and fails servicoValido. The
    // second name gives 2.
    return int(SitesCEP().indexOf(siteCep)) + 1;
}

QString EnderecoServico(int servico)
{
    if (!servicoValido(servico))
        return {};
    const QString ini = LerIni(QStringLiteral("zuv"), QStringLiteral("CEP"), QStringLiteral("Servico") + QString::number(servico)).trimmed();
    // A blank ini value, even after trimming, falls back to the built-in address. Services 3 and 4
    // have none, so without an ini entry UrlServico gets no host and returns an empty URL.
    return ini.isEmpty() ? QString::fromLatin1(kEnderecosPadrao[servico - 1]) : ini;
}

bool CepAceito(int servico, const QString &cep)
{
    if (!servicoValido(servico))
        return false;
    if (!kServicos[servico - 1].confereTamanho)
        return true;
    return cep.size() == 8 || cep.size() == 9;
}

QUrl UrlServico(int servico, const QString &cep)
{
    if (!servicoValido(servico))
        return {};
    const Definicao &d = kServicos[servico - 1];
    QString base = EnderecoServico(servico);
    // Trailing slashes are removed so the definition's path, which starts with a slash, joins with
    // exactly one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl raiz(base, QUrl::StrictMode);
    const QString esquema = raiz.scheme().toLower();
    // The base must be an absolute http or https address with a host and no query or fragment,
    // since the path and query are appended as raw text.
    if (!raiz.isValid() || raiz.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        || raiz.hasQuery() || raiz.hasFragment())
        return {};
    const QString valor = d.tiraHifen ? RemoverCaractere(cep, QLatin1Char('-')) : cep;
    // The CEP is percent-encoded before joining, so only the base and the fixed path and suffix
    // reach the strict parser unencoded. A malformed result gives an invalid URL.
    const QByteArray alvo = base.toUtf8() + d.caminho + QUrl::toPercentEncoding(valor) + d.sufixo;
    return QUrl::fromEncoded(alvo, QUrl::StrictMode);
}

Resposta LerResposta(int servico, const QByteArray &corpo)
{
    const QHash<QString, QString> v = elementos(decodificar(corpo));
    QString raiz;
    // Only the document element's path has no slash, so this loop finds the root name.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (!it.key().contains(QLatin1Char('/')))
            raiz = it.key();
    const auto no = [&](const QString &caminho) { return v.value(raiz + QLatin1Char('/') + caminho); };

    Resposta r;
    switch (servico) {
    case 1:
        r.endereco = {juntarRua(no(QStringLiteral("tipo_logradouro")), no(QStringLiteral("logradouro"))),
                      no(QStringLiteral("bairro")), no(QStringLiteral("cidade")), no(QStringLiteral("uf"))};
        break;
    case 2:
        r.endereco = {no(QStringLiteral("logradouro")), no(QStringLiteral("bairro")), no(QStringLiteral("cidade")),
                      no(QStringLiteral("estado"))};
        break;
    case 3:
        // Here the document element must be "endereco".
        if (raiz != QLatin1String("endereco"))
            raiz = QStringLiteral("endereco");
        // Only an explicit 0 marks a CEP as not found. A missing sucesso element reads as empty
        // and counts as found.
        r.encontrado = no(QStringLiteral("cep/sucesso")) != QLatin1String("0");
        r.endereco = {juntarRua(no(QStringLiteral("dados/tipoLogradouro")), no(QStringLiteral("dados/logradouro"))),
                      no(QStringLiteral("dados/bairro")), no(QStringLiteral("dados/cidade")), no(QStringLiteral("dados/estado"))};
        break;
    case 4:
        r.endereco = {no(QStringLiteral("retorno/logradouro")), no(QStringLiteral("retorno/bairro")),
                      no(QStringLiteral("retorno/cidade")), no(QStringLiteral("retorno/uf"))};
        break;
    default:
        throw ZuvError(QStringLiteral("Serviço de CEP desconhecido."));
    }
    // An answer without any address is a CEP the service does not know: the
    // address the user typed must not be wiped by it.
    if (r.endereco.vazio())
        r.encontrado = false;
    return r;
}

} // namespace BuscaCEP
