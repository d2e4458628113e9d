// Preloaded into a test's child process in place of fsync(2) and fdatasync(2): a
// flush of a file or folder whose path matches a pattern in
// ZUV_TESTE_FLUSH_RECUSADO ("<errno> <pattern>|<pattern>...", as fnmatch with "*"
// crossing '/') fails with that error, as on a disk that tells of a failed write
// only when it is flushed (a network folder whose disk is full). Every other call
// is the system's.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fnmatch.h>
#include <string>
#include <unistd.h>

namespace {

bool recusar(int fd)
{
    const char *regra = std::getenv("ZUV_TESTE_FLUSH_RECUSADO");
    if (!regra)
        return false;
    char *padrao = nullptr;
    const long erro = std::strtol(regra, &padrao, 10);
    if (padrao == regra || *padrao != ' ')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char caminho[4096];
    const ssize_t n = ::readlink(link, caminho, sizeof caminho - 1);
    if (n < 0)
        return false;
    caminho[n] = '\0';
    for (const char *p = padrao + 1; *p;) {
        const char *fim = std::strchr(p, '|');
        const std::string um(p, fim ? fim : p + std::strlen(p));
        if (::fnmatch(um.c_str(), caminho, 0) == 0) {
            errno = int(erro);
            return true;
        }
        if (!fim)
            break;
        p = fim + 1;
    }
    return false;
}

using Flush = int (*)(int);

Flush doSistema(const char *nome)
{
    return reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const Flush sistema = doSistema("fsync");
    return recusar(fd) ? -1 : sistema(fd);
}

extern "C" int fdatasync(int fd)
{
    static const Flush sistema = doSistema("fdatasync");
    return recusar(fd) ? -1 : sistema(fd);
}

// Tells the test that it stands in for those calls here.
extern "C" int zuv_flush_recusado_presente()
{
    return 1;
}
