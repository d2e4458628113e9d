/*
 * The refusal rule reaches the preloaded library through an environment variable. ok() detects
 * that library by a symbol it exports. The child process is started with the library placed first
 * in LD_PRELOAD.
 */
#include "support/flushrecusado.h"
#include "support/processofilho.h"

#include <QProcessEnvironment>

#include <dlfcn.h>

namespace {
const char kRegra[] = "ZUV_TESTE_FLUSH_RECUSADO";
} // namespace

FlushRecusado::FlushRecusado(const QStringList &padroes, int erro)
{
    qputenv(kRegra, QByteArray::number(erro) + ' ' + padroes.join(QLatin1Char('|')).toLocal8Bit());
}

FlushRecusado::~FlushRecusado()
{
    qunsetenv(kRegra);
}

bool FlushRecusado::ok() const
{
    return ::dlsym(RTLD_DEFAULT, "zuv_flush_recusado_presente") != nullptr;
}

bool ContinuarComFlushRecusavel()
{
    QProcessEnvironment ambiente;
    const QString antes = qEnvironmentVariable("LD_PRELOAD");
    // Any LD_PRELOAD the parent already had is kept after the refusing library.
    ambiente.insert(QStringLiteral("LD_PRELOAD"),
                    QStringLiteral(ZUV_FLUSH_RECUSADO) + (antes.isEmpty() ? QString() : QLatin1Char(':') + antes));
    // A sanitized build wants its runtime first among the libraries loaded.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    return ContinuarNoFilho(ambiente);
}
