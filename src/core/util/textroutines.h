#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// "Blank" below is the space character only; "a to z" casing leaves accented
// letters alone, as the shared routines always did.

QString PreencherZerosEsquerda(const QString &texto, int tamanho);

QString PrimeiraLetraMaiuscula(const QString &texto);
QString PrimeiraLetraMaiusculaAnsi(const QString &texto);
bool TextoMaiusculo(const QString &texto);

QString RemoverCaractere(const QString &texto, QChar caractere);
// Removes every occurrence of the first character of `caractere` (none when empty).
QString RemoverCaractere(const QString &texto, const QString &caractere);
QString RemoverAspas(const QString &texto);
QString RemoverChaves(const QString &texto);
QString RemoverEspacosExtremos(const QString &texto);

QString PrimeiraPalavra(const QString &texto);
QString TextoAposSeparador(const QString &texto);
// An empty pattern or a length below 1 gives an empty text.
QString RepetirTexto(const QString &padrao, int tamanho);

int PosicaoNaLista(const QString &texto, const QStringList &lista);
int IndiceNaLista(const QString &texto, const QStringList &lista);

// Obfuscation only (the stored company e-mail); applying it twice with the same
// key gives the text back. Not for anything secret.
QString CodificarTexto(const QString &texto, const QString &chave);

// Keeps only the digits 0 to 9.
QString SomenteNumeros(const QString &texto);

// Upper/lower case of the letters a to z only.
QString MaiusculasAscii(const QString &texto);
QString MinusculasAscii(const QString &texto);
