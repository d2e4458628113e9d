#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What this machine has of Firebird, from the distribution's packages. Read
// only: the program installs, downloads and runs nothing; it tells the user
// which packages and settings are missing.

// Firebird's default port.
constexpr quint16 PortaFirebird = 3050;
// The server's settings file of the Debian packages.
QString ArquivoConfFirebird(const QString &raiz = QStringLiteral("/"));

struct EstadoFirebird
{
    bool motorEmbutido = false;     // engine plugin (firebird3.0-server-core)
    QString pastaFirebird;          // the engine's folder, with a trailing '/'
    bool bibliotecaCliente = false; // libfbclient2
    bool servidorInstalado = false; // firebird3.0-server (fbguard / firebird daemon)
    bool servidorAtivo = false;     // something answers on 127.0.0.1:3050
    bool confLido = false;          // firebird.conf could be read
    QString remoteBindAddress;      // its RemoteBindAddress; empty: every interface
};

// Probes below `raiz` (tests give a folder of their own); the port probe always
// asks this machine.
EstadoFirebird VerificarFirebird(const QString &raiz = QStringLiteral("/"));

// The RemoteBindAddress in force in a firebird.conf: the last line that sets
// it, comments ignored; empty when none sets it (the server then listens on
// every interface).
QString LerRemoteBindAddress(const QByteArray &conf);
// Whether a bind address leaves the server reachable from this machine only.
bool EscutaSomenteLocal(const QString &bindAddress);

// A yes or no as the status lines show it: "SIM" or "NÃO".
QString SimNao(bool v);
// Whether the server takes connections from the network, as the status lines
// say it; `naoLido` when firebird.conf could not be read.
QString TextoEscutaRede(const EstadoFirebird &estado, const QString &naoLido);

// Copyable instructions for what is missing, one command or step per line, in
// the order to follow. `servidor`: this machine is meant to serve others.
QString InstrucoesFirebird(const EstadoFirebird &estado, bool servidor);

// Everything the Firebird window shows.
struct FatosMaquina
{
    QString sistema;        // product name
    QString versaoSistema;  // kernel version
    qint64 memoriaDisponivel = 0;
    qint64 memoriaTotal = 0;
    bool sistema64 = false;
    int larguraTela = 0;
    int alturaTela = 0;
    QString ipLocal;
    QString localBaseDados; // where the database is configured to be
    QString tipoRede;       // "mono", "servidor" or "cliente"
    EstadoFirebird firebird;
};

FatosMaquina ColetarFatosMaquina();
