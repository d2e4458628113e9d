/*
 * Checks the password helpers without a GUI: the old transform made with a key, the argon2id
 * hashing of new passwords, and Verificar, which sorts a stored value and a typed text into
 * Aceita, AceitaTrocarHash or Recusada. The rows cover current hashes, hashes made before letter
 * case was ignored, hashes made with other limits, old transformed values and an empty stored
 * value. ZUV_HOME points at an empty temporary folder, so the old key starts at its built-in
 * default. oldKeyComesFromTheSettings then writes the setting to show that Verificar reads it.
 */
#include "core/security/password.h"
#include "ground/inifile.h"

#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

using Senhas::Verificacao;
// Registers the enum with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Senhas::Verificacao)

namespace {

// A hash of the text exactly as typed, as stored before passwords ignored case.
QString hashComoDigitada(const QString &senha)
{
    // Hashes the UTF-8 bytes untouched, with no case folding, using argon2id version 1.3 at the
    // interactive limits.
    const QByteArray pw = senha.toUtf8();
    // crypto_pwhash_STRBYTES has room for the whole encoded string and its terminating NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), pw.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    // The encoded hash is plain ASCII, so Latin-1 reads it exactly.
    return QString::fromLatin1(out);
}

} // namespace

class TestPassword : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // The old key is a setting of the program folder; this one has none.
        QVERIFY(m_home.isValid());
        // Must be set before any Senhas call reads settings; the first check in
        // oldKeyComesFromTheSettings depends on there being no setting.
        qputenv("ZUV_HOME", m_home.path().toUtf8());
        // sodium_init answers 0 on first success, 1 if it has already run and -1 on failure, so
        // only a negative value stops the run; the hashes below need it.
        QVERIFY(sodium_init() >= 0);
    }

    // The rows show the old transform from outside. Two digit keys give the same output, an empty
    // key returns the text unchanged and an empty text stays empty. A character above U+00FF loses
    // its high byte both at a masked place and at the eighth place, which is kept.
    void oldTransform_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every eighth kept") << "12345678" << "abcdefghij" << "ba`gfedhji";
        QTest::newRow("any digits mask alike") << "98765432" << "abcdefghij" << "ba`gfedhji";
        QTest::newRow("empty text") << "12345678" << "" << "";
        QTest::newRow("no key: as typed") << "" << "Senha" << "Senha";
        QTest::newRow("high byte lost") << "12345678" << QString(QChar(0x0163)) << QString(QChar(0x60));
        QTest::newRow("high byte lost unmasked") << "12345678" << QString("aaaaaaa") + QChar(0x0141)
                                                  << QString("bbbbbbb") + QChar(0x41);
        QTest::newRow("latin-1 letter") << "12345678" << QString::fromUtf8("ç") << QString::fromUtf8("ä");
    }
    void oldTransform()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Encrypt takes the text first and the key second.
        QCOMPARE(Senhas::Encrypt(text, key), expected);
    }

    void hashIsArgon2idAndSalted()
    {
        // Two hashes of the same text differ, which shows a fresh salt on each call.
        const QString a = Senhas::GerarHash("segredo"), b = Senhas::GerarHash("segredo");
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a.size() <= 255);
        QVERIFY(a != b);
        QVERIFY(Senhas::EhHash(a));
        QVERIFY(!a.contains("segredo"));
    }

    void verify_data()
    {
        // Read once here. With no setting written yet it is the default key, the key the
        // old-format rows are transformed with.
        const QString key = Senhas::ChaveAntiga();
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Verificacao>("expected");
        // Accented letters and a euro sign check that letter case is ignored beyond ASCII, for
        // example Ã against ã.
        const QString hash = Senhas::GerarHash(QString::fromUtf8("Pão de açúcar €"));
        QTest::newRow("hash, right") << hash << QString::fromUtf8("Pão de açúcar €") << Verificacao::Aceita;
        QTest::newRow("hash, upper case") << hash << QString::fromUtf8("PÃO DE AÇÚCAR €") << Verificacao::Aceita;
        QTest::newRow("hash, lower case") << hash << QString::fromUtf8("pão de açúcar €") << Verificacao::Aceita;
        QTest::newRow("hash, one letter") << Senhas::GerarHash("x") << "X" << Verificacao::Aceita;
        // Stored before case was ignored: the text as typed is taken, to be hashed again.
        const QString comoDigitada = hashComoDigitada("Segredo");
        QTest::newRow("hash as typed, same text") << comoDigitada << "Segredo" << Verificacao::AceitaTrocarHash;
        QTest::newRow("hash as typed, wrong") << comoDigitada << "Segredo2" << Verificacao::Recusada;
        // Which letters were capitals is not in such a hash: only the text as typed then opens it.
        QTest::newRow("hash as typed, other case") << comoDigitada << "segredo" << Verificacao::Recusada;
        // A hash made directly of the capitals is accepted outright, with no renewal, when the
        // same word is typed in lower case.
        QTest::newRow("hash as typed in capitals, lower typed")
            << hashComoDigitada("SEGREDO") << "segredo" << Verificacao::Aceita;
        QTest::newRow("hash, wrong") << hash << "outra" << Verificacao::Recusada;
        QTest::newRow("hash, empty typed") << hash << "" << Verificacao::Recusada;
        // Old transformed values that match are accepted with AceitaTrocarHash, so the password is
        // taken to be hashed again.
        QTest::newRow("old, exact") << Senhas::Encrypt("Segredo1", key) << "Segredo1" << Verificacao::AceitaTrocarHash;
        // Stored from lower case and typed in capitals: the old upper-case rule accepts it.
        QTest::newRow("old, upper-case rule") << Senhas::Encrypt("segredo", key) << "SEGREDO" << Verificacao::AceitaTrocarHash;
        // The old upper-case rule alone refuses a lower-case c or x at a masked place.
        QTest::newRow("old, c and x") << Senhas::Encrypt("cxcx", key) << "cxcx" << Verificacao::AceitaTrocarHash;
        QTest::newRow("old, wrong") << Senhas::Encrypt("segredo", key) << "segredo2" << Verificacao::Recusada;
        // A plain stored text that was never transformed does not match the same text typed.
        QTest::newRow("old, as typed is not scrambled") << QString("segredo") << "segredo" << Verificacao::Recusada;
        // An empty stored value accepts only an empty typed text; a single blank is not treated as
        // empty.
        QTest::newRow("empty stored, empty typed") << QString() << "" << Verificacao::Aceita;
        QTest::newRow("empty stored, any typed") << QString("") << "x" << Verificacao::Recusada;
        QTest::newRow("empty stored, a blank typed") << QString("") << " " << Verificacao::Recusada;
    }
    void verify()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(Verificacao, expected);
        QCOMPARE(Senhas::Verificar(stored, typed), expected);
    }

    void hashWithOtherLimitsIsRenewed()
    {
        QByteArray pw("segredo");
        char out[crypto_pwhash_STRBYTES];
        // Same algorithm with one more operation than the interactive limit. Verificar accepts the
        // right password but answers AceitaTrocarHash, so the hash gets renewed.
        QCOMPARE(crypto_pwhash_str_alg(out, pw.constData(), pw.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1,
                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13), 0);
        QCOMPARE(Senhas::Verificar(QString::fromLatin1(out), "segredo"), Verificacao::AceitaTrocarHash);
        QCOMPARE(Senhas::Verificar(QString::fromLatin1(out), "errada"), Verificacao::Recusada);
    }

    void oldKeyComesFromTheSettings()
    {
        // With ZUV_HOME pointing at an empty folder, the key is the built-in default.
        QCOMPARE(Senhas::ChaveAntiga(), QString(Senhas::ChaveAntigaPadrao));
        // Letters mask otherwise than digits: the setting is what the old values were made with.
        GravarIni("zuv", "Seguranca", "ChaveSenhas", "ABCDEFGH");
        // Transformed with the letter key, this value differs from the same text under the default
        // key.
        const QString stored = Senhas::Encrypt("segredo", "ABCDEFGH");
        QVERIFY(stored != Senhas::Encrypt("segredo", Senhas::ChaveAntigaPadrao));
        QCOMPARE(Senhas::Verificar(stored, "segredo"), Verificacao::AceitaTrocarHash);
        // Once the setting is emptied, the value made with ABCDEFGH is refused, so Verificar reads
        // the key again instead of keeping the one it had just used.
        GravarIni("zuv", "Seguranca", "ChaveSenhas", "");
        QCOMPARE(Senhas::Verificar(stored, "segredo"), Verificacao::Recusada);
    }
};

// QTEST_GUILESS_MAIN gives a core application only, which is enough for these checks.
QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
