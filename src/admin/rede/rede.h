#pragma once

#include "admin/firebird/firebirddiag.h"
#include "ground/inifile.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The network settings of rede.ini: how this machine reaches the database.
// No widgets here; the set-up window and the main window's commands use it.

enum class PapelRede { Mono, Servidor, Cliente };

// "mono", "servidor", "cliente" (the TipoConfig values).
QString NomePapelRede(PapelRede papel);
// Anything unknown or empty is a single machine.
PapelRede PapelRedeDoTexto(const QString &texto);

struct ConfigRede
{
    PapelRede papel = PapelRede::Mono;
    QString database;   // as typed: on Linux another case names another file
    QString hostname;
    QString usuario;
    QString senha;      // empty in a network role: keep the stored password
};

// The settings as stored. The password is never read back into a form.
ConfigRede LerConfigRede();

// The database of a single machine: the program folder + zuv.fdb.
QString BancoLocal();
// Offered by the window's "padrão" button: the data folder of Debian's server.
QString CaminhoPadraoBanco();
// The folder of a database path with a trailing '/'; empty for an alias.
QString PastaDoBanco(const QString &database);
// The host the program connects through: a server connects through
// "localhost" when none was typed; a single machine through none.
QString HostEfetivo(const ConfigRede &config);

// Why the settings may not be written, or empty when they may.
QString ValidarConfigRede(const ConfigRede &config);

// Exactly what confirming writes into rede.ini, in writing order (the
// password last, once the file is private). Assumes valid settings.
QList<ValorIni> ValoresConfigRede(const ConfigRede &config);
// Writes them; throws ZuvError when the file cannot be written.
void GravarConfigRede(const ConfigRede &config);

// Deletes rede.ini (whatever the capitals of its name). False when there was
// none or it could not be deleted.
bool ApagarArquivoRede();

// ---- Connection test ------------------------------------------------------

// "host" or Firebird's "host/port". False when the port is not a number from 1
// to 65535 or the host is empty.
bool SepararHostPorta(const QString &texto, QString *host, quint16 *porta);

using ResolvedorNomes = std::function<QList<QHostAddress>(const QString &nome)>;

struct TesteConexao
{
    bool ok = false;
    QStringList linhas;
    QString texto() const { return linhas.join(QLatin1Char('\r')); }
};

// Whether the host resolves (`resolver`, default the system's), whether
// Firebird answers on its port and, when a user is given, whether the database
// opens (on a connection of its own, closed afterwards).
TesteConexao TestarConexaoRede(const QString &host, const QString &database, const QString &usuario,
                               const QString &senha, const ResolvedorNomes &resolver = {},
                               int esperaMs = 3000);

// Whether the host rede.ini names ("name", "address" or Firebird's "host/port";
// empty for the embedded engine) is this machine: a loopback or unspecified
// address, one of this machine's addresses, its host name (with or without its
// domain), or a name that resolves (`resolver`, default the system's) to any of
// those. Used where a wrong "no" would let a file the server holds be replaced.
bool HostNestaMaquina(const QString &host, const ResolvedorNomes &resolver = {});

// ---- What a server machine needs ---------------------------------------------

struct VerificacaoServidor
{
    EstadoFirebird firebird;
    bool arquivoVerificado = false; // a file path on this machine (not an alias)
    bool arquivoExiste = false;
    QString donoArquivo;
};

VerificacaoServidor VerificarServidor(const QString &database);
QString TextoRequisitosServidor();
// One line per check, "\n" between them.
QString TextoVerificacaoServidor(const VerificacaoServidor &verificacao, const QString &database);
