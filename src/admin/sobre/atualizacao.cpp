/*
 * Checks whether a newer version is published. VerificadorAtualizacao::verificar fetches a JSON
 * manifest from an address that must use https (plain http only to this machine). It follows
 * redirects only to addresses that pass the same test, and it aborts a reply that grows past
 * TamanhoMaximo. terminar classifies the finished reply. AvaliarManifesto compares the manifest's
 * "versao" with the running version number by number. Both the early rejection and the finished
 * reply end in concluir, which emits concluida with a ResultadoAtualizacao. MensagemAtualizacao
 * and TipoMensagemAtualizacao then turn that result into a message box's text and kind.
 */
#include "admin/sobre/atualizacao.h"

#include "ground/inifile.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

namespace {

// Notes are shown in a message box: a screenful at most, no control characters.
constexpr int TamanhoMaximoNotas = 2000;

// Drops control characters, format characters and non-characters except '\n', stops after
// TamanhoMaximoNotas kept characters, then trims. For example, "Nova\r\nversão\t" becomes
// "Nova\nversão".
QString limparNotas(const QString &notas)
{
    QString t;
    t.reserve(qMin(int(notas.size()), TamanhoMaximoNotas));
    for (const QChar c : notas) {
        if (t.size() >= TamanhoMaximoNotas)
            break;
        const bool controle = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                              || c.isNonCharacter();
        if (c == QLatin1Char('\n') || !controle)
            t += c;
    }
    return t.trimmed();
}

bool hostLocal(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// Each part separated by dots must start with a digit and parse as a non-negative int. "1.10.2"
// gives [1, 10, 2]. "", "1..2", "v1.2", "+1" and "1.x" give nullopt.
std::optional<QList<int>> partesVersao(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QList<int> partes;
    for (const QString &p : t.split(QLatin1Char('.'))) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 0 || p.isEmpty() || !p.front().isDigit())
            return std::nullopt;
        partes << n;
    }
    return partes;
}

} // namespace

// Reads zuv.ini's Atualizacao/Endereco, trimmed. A blank value falls back to
// EnderecoAtualizacaoPadrao.
QString EnderecoAtualizacao()
{
    const QString e = LerIni(QStringLiteral("zuv"), QStringLiteral("Atualizacao"), QStringLiteral("Endereco")).trimmed();
    return e.isEmpty() ? EnderecoAtualizacaoPadrao : e;
}

// The URL must be valid and have a host. https is accepted for any host; http only for a hostLocal
// host. Any other scheme is refused.
bool EnderecoAtualizacaoAceito(const QUrl &endereco)
{
    if (!endereco.isValid() || endereco.host().isEmpty())
        return false;
    const QString esquema = endereco.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    return esquema == QLatin1String("http") && hostLocal(endereco.host());
}

// Missing parts count as zero, so "2.1" equals "2.1.0". The result is -1 when a is older: "2.9"
// against "2.10" compares 9 with 10 and gives -1, where a text comparison would give the opposite.
std::optional<int> CompararVersoes(const QString &a, const QString &b)
{
    const auto pa = partesVersao(a), pb = partesVersao(b);
    if (!pa || !pb)
        return std::nullopt;
    const qsizetype n = qMax(pa->size(), pb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = i < pa->size() ? pa->at(i) : 0;
        const int y = i < pb->size() ? pb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The result starts as ManifestoInvalido, so each early return reports that. A missing or
// non-string "versao" becomes an empty string and fails the comparison. NovaVersao requires the
// manifest's version to be strictly greater; equal or older gives SemNovidade.
ResultadoAtualizacao AvaliarManifesto(const QByteArray &conteudo, const QString &versaoAtual)
{
    ResultadoAtualizacao r;
    r.versaoAtual = versaoAtual;
    r.situacao = SituacaoAtualizacao::ManifestoInvalido;
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(conteudo, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
        r.detalhe = QStringLiteral("manifesto ilegível");
        return r;
    }
    const QJsonObject o = doc.object();
    const QString nova = o.value(QStringLiteral("versao")).toString().trimmed();
    const std::optional<int> c = CompararVersoes(versaoAtual, nova);
    if (!c) {
        r.detalhe = QStringLiteral("versão inválida no manifesto");
        return r;
    }
    r.versaoNova = nova;
    r.notas = limparNotas(o.value(QStringLiteral("notas")).toString());
    r.situacao = *c < 0 ? SituacaoAtualizacao::NovaVersao : SituacaoAtualizacao::SemNovidade;
    return r;
}

QString MensagemAtualizacao(const ResultadoAtualizacao &r)
{
    switch (r.situacao) {
    case SituacaoAtualizacao::NovaVersao: {
        QString t = QStringLiteral("Nova versão disponível.\r\rVersão atual: %1\rNova versão: %2").arg(r.versaoAtual, r.versaoNova);
        if (!r.notas.isEmpty())
            t += QStringLiteral("\r\rO que há de novo:\r") + r.notas;
        return t + QStringLiteral("\r\rInstale a nova versão pelos pacotes do sistema ou peça ao suporte técnico.");
    }
    case SituacaoAtualizacao::SemNovidade:
        return QStringLiteral("Não há novas versões disponíveis.\r\rVersão atual: %1").arg(r.versaoAtual);
    case SituacaoAtualizacao::ManifestoInvalido:
        return QStringLiteral("Nenhuma atualização encontrada no servidor...\r\r(%1)").arg(r.detalhe);
    case SituacaoAtualizacao::SemConexao:
        return QStringLiteral("Não foi possível conectar ao servidor de atualização ou\rnão há conexão com a Internet.\r\r%1")
            .arg(r.detalhe);
    case SituacaoAtualizacao::EnderecoInvalido:
        return QStringLiteral("Endereço de atualização não aceito (use https):\r%1").arg(r.detalhe);
    }
    // Reached only for a value outside the listed cases.
    return QString();
}

// Only NovaVersao and SemNovidade are informational; every failure is shown as a warning.
Prompt::Kind TipoMensagemAtualizacao(const ResultadoAtualizacao &r)
{
    switch (r.situacao) {
    case SituacaoAtualizacao::NovaVersao:
    case SituacaoAtualizacao::SemNovidade:
        return Prompt::Kind::Information;
    default:
        return Prompt::Kind::Warning;
    }
}

// The network manager is a child of this object and is destroyed with it.
VerificadorAtualizacao::VerificadorAtualizacao(QObject *parent)
    : QObject(parent), m_rede(new QNetworkAccessManager(this))
{
}

// Disconnects before aborting. The abort makes the reply finish, and terminar must not run on an
// object being destroyed.
VerificadorAtualizacao::~VerificadorAtualizacao()
{
    if (m_resposta) {
        m_resposta->disconnect(this);
        m_resposta->abort();
    }
}

// A call while a request is pending is ignored and emits nothing. A refused address is reported as
// EnderecoInvalido through concluir before verificar returns, without any network access.
void VerificadorAtualizacao::verificar(const QUrl &endereco, const QString &versaoAtual)
{
    if (emAndamento())
        return;
    m_endereco = endereco;
    m_versaoAtual = versaoAtual;
    m_grandeDemais = false;
    if (!EnderecoAtualizacaoAceito(endereco)) {
        ResultadoAtualizacao r;
        r.situacao = SituacaoAtualizacao::EnderecoInvalido;
        r.versaoAtual = versaoAtual;
        r.detalhe = endereco.toDisplayString();
        concluir(r);
        return;
    }
    QNetworkRequest pedido(endereco);
    pedido.setTransferTimeout(m_tempoLimite);
    // Every hop of a redirect must be an accepted address too.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Stops after five redirect hops.
    pedido.setMaximumRedirectsAllowed(5);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZUV/") + versaoAtual);
    QNetworkReply *resposta = m_rede->get(pedido);
    m_resposta = resposta;
    // Under UserVerifiedRedirectPolicy the reply waits for redirectAllowed. A refused target
    // aborts it instead, and the reply then finishes through terminar.
    connect(resposta, &QNetworkReply::redirected, this, [resposta](const QUrl &destino) {
        if (EnderecoAtualizacaoAceito(destino))
            emit resposta->redirectAllowed();
        else
            resposta->abort();
    });
    // Both the bytes received and the announced total are checked, so a reply whose announced size
    // exceeds the limit is stopped at once. m_grandeDemais tells terminar that the error came from
    // this abort.
    connect(resposta, &QNetworkReply::downloadProgress, this, [this, resposta](qint64 recebido, qint64 total) {
        if (recebido > TamanhoMaximo || total > TamanhoMaximo) {
            m_grandeDemais = true;
            resposta->abort();
        }
    });
    connect(resposta, &QNetworkReply::finished, this, &VerificadorAtualizacao::terminar);
}

// Takes the reply out of m_resposta; a null one returns without emitting. deleteLater is used
// because terminar runs inside the reply's own finished signal.
void VerificadorAtualizacao::terminar()
{
    QNetworkReply *resposta = m_resposta;
    m_resposta.clear();
    if (!resposta)
        return;
    resposta->deleteLater();

    ResultadoAtualizacao r;
    r.versaoAtual = m_versaoAtual;
    // The status is 0 when no HTTP response arrived at all.
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size abort is checked first because it also leaves a network error. An error with status
    // 0 means no connection. Any status other than 200, such as 404, gives "HTTP 404". Only a 200
    // reply is parsed, reading at most one byte past the limit.
    if (m_grandeDemais) {
        r.situacao = SituacaoAtualizacao::ManifestoInvalido;
        r.detalhe = QStringLiteral("resposta grande demais");
    } else if (resposta->error() != QNetworkReply::NoError && status == 0) {
        r.situacao = SituacaoAtualizacao::SemConexao;
        r.detalhe = m_endereco.toDisplayString();
    } else if (status != 200) {
        r.situacao = SituacaoAtualizacao::ManifestoInvalido;
        r.detalhe = QStringLiteral("HTTP %1").arg(status);
    } else {
        r = AvaliarManifesto(resposta->read(TamanhoMaximo + 1), m_versaoAtual);
    }
    concluir(r);
}

// The single point where a result leaves the object, for both the early rejection and the finished
// reply.
void VerificadorAtualizacao::concluir(const ResultadoAtualizacao &r)
{
    emit concluida(r);
}
