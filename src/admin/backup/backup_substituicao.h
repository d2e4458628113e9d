#pragma once
#include "ground/acessoarquivo.h"
#include "ground/zuverror.h"

#include <QString>

// Putting a restored file in the place of the one in use.

// The file a link at `arquivo` leads to (absolute), or `arquivo` itself when it is
// no link (or nothing is there). Throws ZuvError, with the reason, for a link that
// leads nowhere: nothing is put in its place.
QString ArquivoReal(const QString &arquivo);

// Held over a file (the one a link leads to) while it is replaced or copied. The
// Firebird engine (a server, or the embedded one in any process) keeps an
// exclusive or shared flock on every database it has open: taking one here tells
// that none has the file open, and keeps any from opening it until the lock goes.
// A file this process may not open is looked up in the kernel's list of locks
// instead (nothing is held then). Throws ZuvError when the file stays in use for
// `esperaMs`, or when it is a link leading nowhere.
class TravaArquivoLivre
{
public:
    explicit TravaArquivoLivre(const QString &arquivo, int esperaMs = 5000);
    ~TravaArquivoLivre();
    TravaArquivoLivre(const TravaArquivoLivre &) = delete;
    TravaArquivoLivre &operator=(const TravaArquivoLivre &) = delete;

private:
    int m_fd = -1;
};

// Gives `novo` the owner and group of `alvo` (of the file it leads to, for a link;
// of `alvo`'s folder, when it can, if there is no such file yet and `pastaSeNovo`),
// so that a file the server serves stays the server's. False when `alvo` exists,
// its owner differs and could not be given (not run as root).
bool ManterDono(const QString &novo, const QString &alvo, bool pastaSeNovo);

// The file was put in place, but the disk refused the flush of its new name or
// folder: it is in place now, and a power cut may still undo that.
class SubstituicaoNaoConfirmada : public ZuvError
{
public:
    using ZuvError::ZuvError;
};

// Puts `novo` at `alvo` (the file a link there leads to: the link stays) in one
// rename, once nothing has that file open, on the disk (RenomearNoDisco). `novo`
// must be on that file's disk, prepared with its owner and mode. Throws ZuvError
// when nothing was replaced, SubstituicaoNaoConfirmada when it was.
void SubstituirArquivo(const QString &novo, const QString &alvo);
