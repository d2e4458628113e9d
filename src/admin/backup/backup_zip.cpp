/*
 * Reads and writes the backup zip archives through libzip. ZipEscrita starts an empty archive at
 * the given path, queues entries taken from files or from byte buffers it keeps alive, marks each
 * as a regular file for its owner only, and writes nothing until fechar calls zip_close; if that
 * runs out of room, tamanhoPrevisto estimates the archive's size for the message. ZipLeitura opens
 * an archive with consistency checks, lists its entries with each name split into folder part and
 * base name, and streams one entry in 1 MB blocks through ler, which extrair uses to create a new
 * file exclusively and flush it to disk. Either destructor discards an archive that was never
 * closed.
 */
#include "admin/backup/backup_zip.h"
#include "admin/backup/backup_temporarios.h"
#include "ground/zuverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// For the code zip_open reports, when there is no archive yet to ask.
QString textoErro(int codigo)
{
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    const QString texto = QString::fromUtf8(zip_error_strerror(&erro));
    zip_error_fini(&erro);
    return texto;
}

// The last error recorded on an open archive.
QString textoErro(zip_t *z)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(z)));
}

QString nativo(const QString &arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

} // namespace

ZipEscrita::ZipEscrita(const QString &arquivo) : m_arquivo(arquivo)
{
    int codigo = 0;
    // ZIP_TRUNCATE starts from no entries even if a file is there; nothing is written until
    // zip_close in fechar.
    m_zip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!m_zip)
        throw ZuvError(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(nativo(arquivo), textoErro(codigo)));
}

ZipEscrita::~ZipEscrita()
{
    // fechar nulls m_zip after a successful close, so only an archive never closed, or whose close
    // failed, is discarded here, without writing anything.
    if (m_zip)
        zip_discard(m_zip);
}

void ZipEscrita::depoisDeAdicionar(qint64 indice, const QString &nome)
{
    // A regular file for its owner only, whatever tool extracts it.
    const zip_uint32_t atributos = (S_IFREG | S_IRUSR | S_IWUSR) << 16;
    if (zip_file_set_external_attributes(m_zip, static_cast<zip_uint64_t>(indice), 0, ZIP_OPSYS_UNIX, atributos) < 0)
        throw ZuvError(QStringLiteral("Erro ao incluir %1 no arquivo: %2").arg(nome, textoErro(m_zip)));
}

void ZipEscrita::adicionarArquivo(const QString &nome, const QString &origem)
{
    // libzip reads this file only when the archive is written, so `origem` must still be there
    // when fechar runs.
    zip_source_t *fonte = zip_source_file(m_zip, QFile::encodeName(origem).constData(), 0, 0);
    if (!fonte)
        throw ZuvError(QStringLiteral("Erro ao incluir %1 no arquivo: %2").arg(nativo(origem), textoErro(m_zip)));
    const zip_int64_t indice = zip_file_add(m_zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        // A source that was not added still belongs to the caller and is freed here.
        zip_source_free(fonte);
        throw ZuvError(QStringLiteral("Erro ao incluir %1 no arquivo: %2").arg(nativo(origem), textoErro(m_zip)));
    }
    depoisDeAdicionar(indice, nome);
    m_fontes << Fonte{nome, origem, {}};
}

void ZipEscrita::adicionarDados(const QString &nome, const QByteArray &dados, const QDateTime &data)
{
    // The bytes are kept in m_buffers because libzip reads them only at zip_close; the last
    // argument 0 tells it not to free them.
    m_buffers << dados;
    const QByteArray &guardado = m_buffers.last();
    zip_source_t *fonte = zip_source_buffer(m_zip, guardado.constData(), static_cast<zip_uint64_t>(guardado.size()), 0);
    if (!fonte)
        throw ZuvError(QStringLiteral("Erro ao incluir %1 no arquivo: %2").arg(nome, textoErro(m_zip)));
    const zip_int64_t indice = zip_file_add(m_zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        zip_source_free(fonte);
        throw ZuvError(QStringLiteral("Erro ao incluir %1 no arquivo: %2").arg(nome, textoErro(m_zip)));
    }
    // An invalid date leaves the entry with libzip's own time.
    if (data.isValid())
        zip_file_set_mtime(m_zip, static_cast<zip_uint64_t>(indice), static_cast<time_t>(data.toSecsSinceEpoch()), 0);
    depoisDeAdicionar(indice, nome);
    // The same kept buffer is counted again by tamanhoPrevisto.
    m_fontes << Fonte{nome, {}, guardado};
}

// About what the archive takes, for a disk that ran out of room: every entry
// compressed again as libzip does (deflate at its default level; stored when that
// is no smaller), in pieces of 1 MB, and counted.
qint64 ZipEscrita::tamanhoPrevisto() const
{
    constexpr int kNivel = 9;
    constexpr qsizetype kPedaco = 1 << 20;
    constexpr qint64 kCabecalhos = 30 + 46;   // local and central headers, besides the name twice
    qint64 total = 22;                        // the end of the central directory
    for (const Fonte &f : m_fontes) {
        qint64 comprimido = 0;
        qint64 lidos = 0;
        const auto contar = [&](const QByteArray &pedaco) {
            // qCompress prepends a 4-byte length and zlib adds a 2-byte header and 4-byte
            // checksum: 10 bytes that raw deflate in the zip does not store.
            comprimido += qCompress(pedaco, kNivel).size() - 10;   // qCompress's own length and zlib's frame
            lidos += pedaco.size();
        };
        // An empty file path marks an entry from adicionarDados.
        if (f.arquivo.isEmpty()) {
            for (qsizetype i = 0; i < f.dados.size(); i += kPedaco)
                contar(f.dados.mid(i, kPedaco));
        } else {
            QFile arquivo(f.arquivo);
            // One unreadable source makes the whole estimate -1, and SemEspaco then leaves the
            // figure out of its message.
            if (!arquivo.open(QIODevice::ReadOnly))
                return -1;
            for (QByteArray pedaco; !(pedaco = arquivo.read(kPedaco)).isEmpty();)
                contar(pedaco);
        }
        // Example: a 1000-byte entry compressing to 1010 counts 1000, plus 76 for headers and
        // twice its name's UTF-8 length.
        total += qMin(comprimido, lidos) + kCabecalhos + 2 * f.nome.toUtf8().size();
    }
    return total;
}

void ZipEscrita::fechar(const std::function<void(double)> &progresso)
{
    // Kept in the member because its address is the callback's state for the whole of zip_close;
    // libzip calls it about every 1% done.
    m_progresso = progresso;
    if (m_progresso)
        zip_register_progress_callback_with_state(
            m_zip, 0.01,
            [](zip_t *, double feito, void *estado) { (*static_cast<std::function<void(double)> *>(estado))(feito); },
            nullptr, &m_progresso);
    // zip_close writes the whole archive now; on failure m_zip stays set, so the destructor
    // discards it.
    if (zip_close(m_zip) < 0) {
        if (zip_error_code_system(zip_get_error(m_zip)) == ENOSPC)
            throw SemEspaco(QFileInfo(m_arquivo).absolutePath(), false, tamanhoPrevisto());
        throw ZuvError(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(nativo(m_arquivo), textoErro(m_zip)));
    }
    // A successful close frees the archive, and the buffers are no longer read.
    m_zip = nullptr;
    m_buffers.clear();
}

ZipLeitura::ZipLeitura(const QString &arquivo) : m_arquivo(arquivo)
{
    int codigo = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open and refuse it when that
    // fails.
    m_zip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!m_zip)
        throw ZuvError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nativo(arquivo), textoErro(codigo)));
}

ZipLeitura::~ZipLeitura()
{
    if (m_zip)
        zip_discard(m_zip);
}

QList<EntradaZip> ZipLeitura::entradas() const
{
    QList<EntradaZip> lista;
    const zip_int64_t total = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &st) < 0)
            throw ZuvError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(nativo(m_arquivo), textoErro(m_zip)));
        EntradaZip e;
        e.indice = i;
        // Fields libzip does not report become empty or zero.
        e.nomeCompleto = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
        e.tamanho = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
        e.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        if (st.valid & ZIP_STAT_MTIME)
            e.data = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
        // A trailing '/' marks a folder; both '/' and '\' split the name. Example: "dados/zuv.ini"
        // gives nome "zuv.ini" and caminho "dados/"; a bare "zuv.ini" has corte -1, so caminho is
        // empty.
        e.pasta = e.nomeCompleto.endsWith(QLatin1Char('/'));
        const QString semBarra = e.pasta ? e.nomeCompleto.chopped(1) : e.nomeCompleto;
        const int corte = qMax(semBarra.lastIndexOf(QLatin1Char('/')), semBarra.lastIndexOf(QLatin1Char('\\')));
        e.nome = semBarra.mid(corte + 1);
        e.caminho = semBarra.left(corte + 1);
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        // The link flag is read only from attributes made on a Unix system.
        if (zip_file_get_external_attributes(m_zip, static_cast<zip_uint64_t>(i), 0, &sistema, &atributos) == 0
            && sistema == ZIP_OPSYS_UNIX)
            e.simbolico = ((atributos >> 16) & S_IFMT) == S_IFLNK;
        lista << e;
    }
    return lista;
}

// Lists the whole archive on each call; an unmatched name returns a default-built entry.
EntradaZip ZipLeitura::localizar(const QString &nomeCompleto) const
{
    for (const EntradaZip &e : entradas())
        if (e.nomeCompleto == nomeCompleto)
            return e;
    return {};
}

void ZipLeitura::ler(qint64 indice, const std::function<void(const char *, qint64)> &destino) const
{
    zip_file_t *f = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(indice), 0);
    if (!f)
        throw ZuvError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(nativo(m_arquivo), textoErro(m_zip)));
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(f, bloco.data(), static_cast<zip_uint64_t>(bloco.size()));
        if (n < 0) {
            const QString erro = QString::fromUtf8(zip_error_strerror(zip_file_get_error(f)));
            zip_fclose(f);
            throw ZuvError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(nativo(m_arquivo), erro));
        }
        if (n == 0)
            break;
        // The entry is closed before an error from `destino` goes on to the caller.
        try {
            destino(bloco.constData(), n);
        } catch (...) {
            zip_fclose(f);
            throw;
        }
    }
    // zip_fclose returns a libzip error code, made into text by textoErro(int).
    if (const int codigo = zip_fclose(f); codigo != 0)
        throw ZuvError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(nativo(m_arquivo), textoErro(codigo)));
}

void ZipLeitura::extrair(qint64 indice, const QString &arquivoNovo, const std::function<void(qint64)> &lidos) const
{
    // O_EXCL|O_NOFOLLOW: never write through something already at that name.
    const int fd = ::open(QFile::encodeName(arquivoNovo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw ZuvError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                           .arg(nativo(arquivoNovo), QString::fromLocal8Bit(strerror(errno))));
    QFile saida;
    // AutoCloseHandle makes QFile close the descriptor; when QFile cannot take it, it is closed by
    // hand and the empty file removed.
    if (!saida.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(arquivoNovo);
        throw ZuvError(QStringLiteral("Não foi possível criar o arquivo %1").arg(nativo(arquivoNovo)));
    }
    qint64 total = 0;
    try {
        const auto falhaGravando = [&] {
            // A full disk is told as SemEspaco for a restore; any other write error as a plain
            // ZuvError.
            if (errno == ENOSPC || saida.error() == QFileDevice::ResourceError)
                throw SemEspaco(QFileInfo(arquivoNovo).absolutePath(), true);
            throw ZuvError(QStringLiteral("Erro ao gravar %1: %2").arg(nativo(arquivoNovo), saida.errorString()));
        };
        ler(indice, [&](const char *dados, qint64 n) {
            if (saida.write(dados, n) != n)
                falhaGravando();
            total += n;
            if (lidos)
                lidos(total);
        });
        // Flushed and fsynced so the extracted bytes are on the disk before extrair returns.
        if (!saida.flush() || ::fsync(saida.handle()) != 0)
            falhaGravando();
        saida.close();
    } catch (...) {
        saida.close();
        QFile::remove(arquivoNovo);
        throw;
    }
}
