#pragma once

#include "ground/prompt.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The program-update check: reads a small version manifest and tells the user
// whether a newer version exists. Nothing is downloaded or run: updates come as
// the distribution's packages.
//
// The manifest is JSON: {"versao": "8.1.0", "notas": "what is new"}.
// Its address is zuv.ini [Atualizacao] Endereco, the maker's by default.

inline const QString EnderecoAtualizacaoPadrao = QStringLiteral("https://www.zuv.com.br/atualizacao/zuv.json");

QString EnderecoAtualizacao();
// https anywhere; plain http only to this machine (a local mirror, tests).
bool EnderecoAtualizacaoAceito(const QUrl &endereco);

// Dotted numbers ("8.0.1"); missing parts count as 0. Empty when either is not
// such a text; else <0, 0 or >0 as a is older, the same or newer than b.
std::optional<int> CompararVersoes(const QString &a, const QString &b);

enum class SituacaoAtualizacao { NovaVersao, SemNovidade, ManifestoInvalido, SemConexao, EnderecoInvalido };

struct ResultadoAtualizacao
{
    SituacaoAtualizacao situacao = SituacaoAtualizacao::SemConexao;
    QString versaoAtual;
    QString versaoNova;
    QString notas;
    QString detalhe;     // the address or the server's answer, for support
};

// The manifest's bytes against the running version.
ResultadoAtualizacao AvaliarManifesto(const QByteArray &conteudo, const QString &versaoAtual);

// What the user is told, and as what kind of box.
QString MensagemAtualizacao(const ResultadoAtualizacao &r);
Prompt::Kind TipoMensagemAtualizacao(const ResultadoAtualizacao &r);

// One check at a time, asynchronous; `concluida` comes once per check.
class VerificadorAtualizacao : public QObject
{
    Q_OBJECT
public:
    // Manifests larger than this are not manifests.
    static constexpr qint64 TamanhoMaximo = 64 * 1024;

    explicit VerificadorAtualizacao(QObject *parent = nullptr);
    ~VerificadorAtualizacao() override;

    void setTempoLimite(int ms) { m_tempoLimite = ms; }
    bool emAndamento() const { return !m_resposta.isNull(); }
    void verificar(const QUrl &endereco, const QString &versaoAtual);

signals:
    void concluida(const ResultadoAtualizacao &resultado);

private:
    void terminar();
    void concluir(const ResultadoAtualizacao &r);

    QNetworkAccessManager *m_rede;
    QPointer<QNetworkReply> m_resposta;
    QString m_versaoAtual;
    QUrl m_endereco;
    int m_tempoLimite = 15000;
    bool m_grandeDemais = false;
};
