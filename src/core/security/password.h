#pragma once
#include <QString>
#include <QtGlobal>

// Stored passwords. New ones are Argon2id strings; a value in the old scrambled
// form is still accepted, by the old rule, so that its user can log in once and
// have it replaced by a hash.
namespace Senhas {

// An Argon2id string (libsodium's interactive limits, random salt) of the password
// upper-cased: passwords do not tell letter case apart.
// Throws ZuvError when the library cannot hash (out of memory).
QString GerarHash(const QString &senha);

// Whether a stored value is an Argon2 string rather than the old form.
bool EhHash(const QString &armazenado);

enum class Verificacao {
    Recusada,
    Aceita,
    AceitaTrocarHash, // right password, but the stored value must be re-hashed
};

// Checks a typed password, in any letter case, against a stored value of either form.
// A hash of the text exactly as typed (made before case was ignored) is accepted
// for re-hashing. An empty stored value matches an empty typed one only. A refusal
// costs the same Argon2id verifications whatever the stored value: one, or two when
// upper-casing changes the typed text.
Verificacao Verificar(const QString &armazenado, const QString &digitada);

// How many Argon2id verifications this process has run: what a refusal costs
// is told by this count rather than by a clock.
quint64 VerificacoesFeitas();

// An Argon2id string of nobody's password (made once per run), checked in place
// of a missing or unusable stored value.
const QString &HashFicticio();

// The old scrambling transform, kept only to recognise old stored values.
QString Encrypt(const QString &s, const QString &chave);

// The old scrambling key: zuv.ini [Seguranca] ChaveSenhas, else the default.
QString ChaveAntiga();
inline constexpr const char *ChaveAntigaPadrao = "20140317";

// Overwrites a text in memory before letting it go.
void Apagar(QString &texto);
void Apagar(QByteArray &bytes);

} // namespace Senhas
