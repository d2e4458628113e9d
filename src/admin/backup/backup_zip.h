#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct zip;

// Thin wrappers over libzip for the backup archives. Every failure throws
// ZuvError with libzip's own words.

// One entry of an archive as listed.
struct EntradaZip
{
    qint64 indice = -1;
    QString nomeCompleto;   // as stored ("dir/file.ini")
    QString nome;           // the last part
    QString caminho;        // what precedes it ("dir/"), empty for the top level
    QDateTime data;
    qint64 tamanho = 0;
    quint32 crc = 0;
    bool pasta = false;     // a folder entry
    bool simbolico = false; // a symbolic link stored by a Unix zip tool
};

// Builds a new archive; nothing is written until fechar(). Entries are stored
// as regular files readable by their owner only.
class ZipEscrita
{
public:
    explicit ZipEscrita(const QString &arquivo);
    ~ZipEscrita();   // an archive not closed is discarded
    ZipEscrita(const ZipEscrita &) = delete;
    ZipEscrita &operator=(const ZipEscrita &) = delete;

    void adicionarArquivo(const QString &nome, const QString &origem);
    void adicionarDados(const QString &nome, const QByteArray &dados, const QDateTime &data);
    // Writes everything; `progresso` gets 0.0 to 1.0. A full disk throws SemEspaco
    // with about the room the archive needs.
    void fechar(const std::function<void(double)> &progresso = {});

private:
    void depoisDeAdicionar(qint64 indice, const QString &nome);
    qint64 tamanhoPrevisto() const;

    struct Fonte
    {
        QString nome;
        QString arquivo;    // or
        QByteArray dados;
    };

    zip *m_zip = nullptr;
    QString m_arquivo;
    QList<QByteArray> m_buffers;   // libzip reads them at close
    QList<Fonte> m_fontes;         // of the entries, in their order
    std::function<void(double)> m_progresso;
};

// An archive opened for reading (its structure checked on opening).
class ZipLeitura
{
public:
    explicit ZipLeitura(const QString &arquivo);
    ~ZipLeitura();
    ZipLeitura(const ZipLeitura &) = delete;
    ZipLeitura &operator=(const ZipLeitura &) = delete;

    QList<EntradaZip> entradas() const;
    // The entry with exactly this stored name; indice -1 when there is none.
    EntradaZip localizar(const QString &nomeCompleto) const;
    // Reads the entry to its end, handing each piece to `destino`; libzip checks
    // the CRC at the end, so a damaged entry throws.
    void ler(qint64 indice, const std::function<void(const char *, qint64)> &destino) const;
    // Reads the entry into a file that must not exist yet; `lidos` gets the
    // bytes read so far. A failure removes the file.
    void extrair(qint64 indice, const QString &arquivoNovo,
                 const std::function<void(qint64)> &lidos = {}) const;

private:
    zip *m_zip = nullptr;
    QString m_arquivo;
};
