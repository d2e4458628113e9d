#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the about box, the Firebird window and the network set-up show about
// the machine. None fails: what cannot be found answers 0, false or empty.

struct StatusMemoria
{
    int cargaMemoria = 0; // percentage of physical memory in use
    qint64 memoriaFisicaTotal = 0;
    qint64 memoriaFisicaDisponivel = 0;
    qint64 swapTotal = 0;
    qint64 swapDisponivel = 0;
};

// Leaves `status` untouched and answers false when the system gives nothing.
bool ObterStatusMemoria(StatusMemoria &status);
qint64 MemoriaFisicaTotal();
qint64 MemoriaFisicaDisponivel();

QString NomeComputador();
// The machine's IPv4 address on its network (the host-name lookup would give
// 127.0.1.1 on Debian); "127.0.0.1" when there is no network, empty when not
// even that.
QString EnderecoIPLocal();

bool JavaInstalado();
QString VersaoJava();

// The Firebird engine (embedded or server) installed on this machine.
bool FirebirdInstalado();
// Its folder with a trailing '/'; empty when none.
QString PastaFirebird();

// No meaning off Windows: "0" (not found).
QString VersaoDirectX();
// Only the Windows NT current-version values have an answer here:
// "ProductName" the system's name, "CurrentVersion" the kernel version;
// anything else is a missing value (empty).
QString LerValorRegistro(const QString &raiz, const QString &chave, const QString &nome);
QString LerValorWindowsNT(const QString &nome);

// True on a 64-bit system.
bool Sistema64Bits();

// 4 (running) when the Firebird server answers on `maquina` (this machine when
// empty); 0 for any other service or when it does not answer.
int EstadoServico(const QString &maquina, const QString &servico);
bool ServicoFirebirdAtivo();

// root, or a member of the groups that administer the system (sudo, wheel, admin).
bool UsuarioWindowsAdministrador();

// Exposed for tests.
namespace probes {
bool lerMeminfo(const QByteArray &conteudo, StatusMemoria &status);
struct InterfaceRede
{
    bool ativa = false;
    bool loopback = false;
    bool virtualIf = false;
    QList<QHostAddress> enderecos;
};
QString escolherIPv4(const QList<InterfaceRede> &interfaces);
QString versaoJavaDoRelease(const QByteArray &release);
QString procurarPastaFirebird(const QString &raiz);
bool portaAtiva(const QString &maquina, quint16 porta, int esperaMs);
} // namespace probes
