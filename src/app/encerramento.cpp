#include "app/encerramento.h"
#include "ground/firebird.h"
#include "app/telaprincipal.h"
#include "platform/dataset/dataset.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_par[2] = {-1, -1};
constexpr int kSinais[] = {SIGTERM, SIGINT};
// Passes of the event loop given to dismissed windows to unwind.
constexpr int kRodadas = 100;

extern "C" void aoReceberSinal(int sinal)
{
    const int salvo = errno;
    const char byte = char(sinal);
    // Non-blocking: a full buffer already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(g_par[0], &byte, 1);
    errno = salvo;
}

void instalar(void (*acao)(int))
{
    struct sigaction sa = {};
    sa.sa_handler = acao;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSinais)
        sigaction(s, &sa, nullptr);
}

// Every open dialog ends as if closed without a button; the window's own rules
// (which would ask about unconfirmed changes) are passed by.
bool dispensarDialogos()
{
    bool algum = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
            d->QDialog::done(QDialog::Rejected);
            algum = true;
        }
    }
    return algum;
}

} // namespace

SinaisEncerramento::SinaisEncerramento(QObject *parent) : QObject(parent)
{
    if (g_par[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_par) != 0)
        return;
    m_notifier = new QSocketNotifier(qintptr(g_par[1]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SinaisEncerramento::ler);
    RecusarEncerramentoPorSinal();
    instalar(aoReceberSinal);
}

SinaisEncerramento::~SinaisEncerramento()
{
    if (m_notifier)
        instalar(SIG_DFL);
}

void SinaisEncerramento::lacoPrincipalIniciado()
{
    m_laco = true;
    if (m_recebido)
        rodada(kRodadas);
}

void SinaisEncerramento::ler()
{
    char bytes[16];
    ssize_t n;
    int sinal = 0;
    while ((n = ::read(g_par[1], bytes, sizeof bytes)) > 0)
        sinal = bytes[n - 1];
    if (sinal == 0 || m_recebido)
        return;   // one close is enough
    m_recebido = true;
    // From here on nothing that was not confirmed is written on the way out.
    DataSet::setDiscardPending(true);
    emit pedido(sinal);
    rodada(kRodadas);
}

void SinaisEncerramento::rodada(int restantes)
{
    const bool dispensou = dispensarDialogos();
    if (!m_laco)
        return;   // start-up checks recebido() and goes no further
    // The dismissed windows' loops unwind only after this returns, and the code after
    // them may open another box: the main window waits for the main loop alone.
    if ((dispensou || QThread::currentThread()->loopLevel() > 1) && restantes > 0) {
        QTimer::singleShot(0, this, [this, restantes] { rodada(restantes - 1); });
        return;
    }
    if (TelaPrincipal && TelaPrincipal->isVisible())
        TelaPrincipal->EncerrarPrograma();
}
