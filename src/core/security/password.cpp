#include "core/security/password.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QRandomGenerator>

#include <atomic>

#include <sodium.h>

namespace Senhas {

namespace {

void iniciarSodium()
{
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw ZuvError(QStringLiteral("A biblioteca de criptografia não pôde ser iniciada."));
}

constexpr unsigned long long kOps = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t kMem = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

std::atomic<quint64> g_verificacoes{0};

Verificacao verificarHash(const QString &armazenado, const QString &digitada)
{
    iniciarSodium();
    ++g_verificacoes;
    const QByteArray hash = armazenado.toLatin1();
    QByteArray senha = digitada.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), senha.constData(),
                                             static_cast<unsigned long long>(senha.size())) == 0;
    Apagar(senha);
    if (!ok)
        return Verificacao::Recusada;
    // Hashes made with other limits (or the older Argon2i) are brought up to date.
    const bool atual = hash.startsWith("$argon2id$")
        && crypto_pwhash_str_needs_rehash(hash.constData(), kOps, kMem) == 0;
    return atual ? Verificacao::Aceita : Verificacao::AceitaTrocarHash;
}

Verificacao verificarAntiga(const QString &armazenado, const QString &digitada)
{
    const QString chave = ChaveAntiga();
    QString exata = Encrypt(digitada, chave);
    bool ok = exata == armazenado;
    Apagar(exata);
    if (!ok) {
        // The old case-insensitive rule: the stored scrambled text upper-cased
        // against the scrambled form of the upper-cased typed text.
        QString maiuscula = digitada.toUpper();
        QString embaralhada = Encrypt(maiuscula, chave);
        ok = embaralhada == armazenado.toUpper();
        Apagar(maiuscula);
        Apagar(embaralhada);
    }
    return ok ? Verificacao::AceitaTrocarHash : Verificacao::Recusada;
}

} // namespace

QString GerarHash(const QString &senha)
{
    iniciarSodium();
    QString maiuscula = senha.toUpper();
    QByteArray bytes = maiuscula.toUtf8();
    Apagar(maiuscula);
    char saida[crypto_pwhash_STRBYTES];
    const int r = crypto_pwhash_str_alg(saida, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                        kOps, kMem, crypto_pwhash_ALG_ARGON2ID13);
    Apagar(bytes);
    if (r != 0)
        throw ZuvError(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
    return QString::fromLatin1(saida);
}

quint64 VerificacoesFeitas()
{
    return g_verificacoes.load();
}

bool EhHash(const QString &armazenado)
{
    return armazenado.startsWith(QLatin1String("$argon2"));
}

const QString &HashFicticio()
{
    static const QString hash = [] {
        QByteArray aleatorio(24, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(aleatorio.data()), aleatorio.size() / 4);
        return GerarHash(QString::fromLatin1(aleatorio.toHex()));
    }();
    return hash;
}

Verificacao Verificar(const QString &armazenado, const QString &digitada)
{
    // A usable Argon2 string costs its own check; an empty, old-form or malformed
    // value costs the same check against a hash of nobody's password, so a
    // refusal's timing does not tell which accounts are the weakest.
    const QByteArray bytes = armazenado.toLatin1();
    const bool hashValido = EhHash(armazenado)
        && crypto_pwhash_str_needs_rehash(bytes.constData(), kOps, kMem) != -1;
    QString maiuscula = digitada.toUpper();
    // A hash made before passwords ignored case holds the text as typed: it is tried
    // too (and then made again). Every refusal tries both, whatever is stored.
    const bool comoDigitada = maiuscula != digitada;
    if (hashValido) {
        Verificacao r = verificarHash(armazenado, maiuscula);
        Apagar(maiuscula);
        if (r == Verificacao::Recusada && comoDigitada && verificarHash(armazenado, digitada) != Verificacao::Recusada)
            r = Verificacao::AceitaTrocarHash;
        return r;
    }
    verificarHash(HashFicticio(), maiuscula);
    Apagar(maiuscula);
    if (comoDigitada)
        verificarHash(HashFicticio(), digitada);
    // An account may be stored without a password: compared exactly, it takes an empty one.
    if (armazenado.isEmpty())
        return digitada.isEmpty() ? Verificacao::Aceita : Verificacao::Recusada;
    if (EhHash(armazenado))
        return Verificacao::Recusada;
    return verificarAntiga(armazenado, digitada);
}

QString Encrypt(const QString &s, const QString &chave)
{
    if (chave.isEmpty())
        return s;
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 1; i <= s.size(); ++i) {
        const qsizetype k = i % chave.size();
        const ushort mascara = k == 0 ? 0 : ushort(chave.at(k - 1).unicode() >> 4);
        r[i - 1] = QChar(ushort((s.at(i - 1).unicode() & 0xFF) ^ mascara));
    }
    return r;
}

QString ChaveAntiga()
{
    const QString chave = LerIni(QStringLiteral("zuv"), QStringLiteral("Seguranca"), QStringLiteral("ChaveSenhas")).trimmed();
    return chave.isEmpty() ? QString::fromLatin1(ChaveAntigaPadrao) : chave;
}

void Apagar(QString &texto)
{
    if (!texto.isEmpty()) {
        texto.detach();
        sodium_memzero(texto.data(), size_t(texto.size()) * sizeof(QChar));
    }
    texto.clear();
}

void Apagar(QByteArray &bytes)
{
    if (!bytes.isEmpty()) {
        bytes.detach();
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
    bytes.clear();
}

} // namespace Senhas
