/*
 * Pins the text helpers to exact inputs and outputs through data-driven rows: padding, casing,
 * removals, word splitting, repetition, list lookup, reversible scrambling, e-mail validation and
 * identifier generation. Each *_data slot builds a table, and the slot of the same name fetches
 * one row at a time, so a new case only needs a new row. No slot depends on another. The GID test
 * is the only random one and is checked by shape and uniqueness.
 */
#include "core/util/email.h"
#include "core/util/gid.h"
#include "core/util/textroutines.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestTextRoutines : public QObject
{
    Q_OBJECT

private slots:
    void zeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("esperado");
        // Zeros are added on the left up to the length and the text is not cut: 123 with 2 stays
        // 123, empty with 3 gives 000, and length 0 leaves the text as it is.
        QTest::newRow("day") << "7" << 2 << "07";
        QTest::newRow("longer stays") << "123" << 2 << "123";
        QTest::newRow("equal stays") << "12" << 2 << "12";
        QTest::newRow("barcode") << "123" << 12 << "000000000123";
        QTest::newRow("empty") << "" << 3 << "000";
        QTest::newRow("zero length") << "5" << 0 << "5";
    }
    void zeros()
    {
        QFETCH(QString, texto);
        QFETCH(int, tamanho);
        QFETCH(QString, esperado);
        QCOMPARE(PreencherZerosEsquerda(texto, tamanho), esperado);
    }

    void casing_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("ansi");
        // The ASCII version raises the first character only when it is a to z, so é stays small.
        // The Ansi version also raises an accented first letter, giving Érica.
        QTest::newRow("plain") << "mARIA" << "Maria" << "Maria";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("accented first") << "éRICA" << "érica" << "Érica";
        // Only a to z are lowered after the first: accented capitals stay.
        QTest::newRow("accented inside") << "JOÃO" << "JoÃo" << "JoÃo";
        QTest::newRow("digit first") << "1ABC" << "1abc" << "1abc";
        QTest::newRow("one letter") << "a" << "A" << "A";
    }
    void casing()
    {
        QFETCH(QString, texto);
        QFETCH(QString, ascii);
        QFETCH(QString, ansi);
        QCOMPARE(PrimeiraLetraMaiuscula(texto), ascii);
        QCOMPARE(PrimeiraLetraMaiusculaAnsi(texto), ansi);
    }

    void upperText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("maiusculo");
        // A text counts as upper case when it has no lower-case letter, accented ones included, so
        // ç makes ORçAMENTO fail. Texts with no letters, the empty one too, pass.
        QTest::newRow("upper") << "ORÇAMENTO 12" << true;
        QTest::newRow("accented lower") << "ORçAMENTO" << false;
        QTest::newRow("lower") << "Ana" << false;
        QTest::newRow("no letters") << "123 -" << true;
        QTest::newRow("empty") << "" << true;
    }
    void upperText()
    {
        QFETCH(QString, texto);
        QFETCH(bool, maiusculo);
        QCOMPARE(TextoMaiusculo(texto), maiusculo);
    }

    void removals()
    {
        // Every occurrence is removed, whether given as a QChar or a string, and an empty string
        // removes nothing. RemoverAspas drops double quotes and semicolons; RemoverChaves drops
        // round, square and curly brackets.
        QCOMPARE(RemoverCaractere("a  b c", QChar(' ')), QString("abc"));
        QCOMPARE(RemoverCaractere("1.234.567", "."), QString("1234567"));
        QCOMPARE(RemoverCaractere("abc", QString()), QString("abc"));
        QCOMPARE(RemoverAspas("Rua \"A\"; 12"), QString("Rua A 12"));
        QCOMPARE(RemoverChaves("(11) [9]{8}-x"), QString("11 98-x"));
    }

    void edgeBlanks_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // At most one blank goes from each end, unlike QString::trimmed, so two leading blanks
        // leave one.
        QTest::newRow("one each side") << " Ana " << "Ana";
        QTest::newRow("two leading, only one goes") << "  Ana" << " Ana";
        QTest::newRow("two trailing, only one goes") << "Ana  " << "Ana ";
        QTest::newRow("inside kept") << "Ana Maria" << "Ana Maria";
        QTest::newRow("single blank") << " " << "";
        QTest::newRow("empty") << "" << "";
    }
    void edgeBlanks()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(RemoverEspacosExtremos(texto), esperado);
    }

    void pieces()
    {
        // The first word needs a blank after it; a single word, or text that starts with a blank,
        // gives empty.
        QCOMPARE(PrimeiraPalavra("Ana Maria Silva"), QString("Ana"));
        QCOMPARE(PrimeiraPalavra("Ana"), QString());
        QCOMPARE(PrimeiraPalavra(" Ana"), QString());
        // The text after " | " loses every blank, so "10 .0. 0.1 " becomes 10.0.0.1. A bar without
        // the surrounding blanks, or no bar at all, returns the whole text unchanged.
        QCOMPARE(TextoAposSeparador("SERVIDOR | 192.168.0.10"), QString("192.168.0.10"));
        QCOMPARE(TextoAposSeparador("PC | 10 .0. 0.1 "), QString("10.0.0.1"));
        QCOMPARE(TextoAposSeparador("a|b c"), QString("a|b c"));
        QCOMPARE(TextoAposSeparador("192.168.0.10"), QString("192.168.0.10"));
    }

    void repeat_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("esperado");
        // The pattern repeats up to the length and is cut inside the pattern if needed: =- with 5
        // gives =-=-=. A zero length or an empty pattern gives empty.
        QTest::newRow("single") << "-" << 5 << "-----";
        QTest::newRow("cut inside the pattern") << "=-" << 5 << "=-=-=";
        QTest::newRow("shorter than pattern") << "abc" << 2 << "ab";
        QTest::newRow("zero") << "-" << 0 << "";
        QTest::newRow("empty pattern") << "" << 4 << "";
    }
    void repeat()
    {
        QFETCH(QString, padrao);
        QFETCH(int, tamanho);
        QFETCH(QString, esperado);
        QCOMPARE(RepetirTexto(padrao, tamanho), esperado);
    }

    void lists()
    {
        const QStringList lista = {"Dinheiro", "CHEQUE", "Cartão", "cheque"};
        // PosicaoNaLista ignores case and counts from 1: Cheque finds CHEQUE at 2, and CARTÃO
        // finds Cartão at 3. IndiceNaLista is case-sensitive and counts from 0, so only the
        // lower-case cheque, at 3, matches. Both give -1 on no match.
        QCOMPARE(PosicaoNaLista("Cheque", lista), 2);
        QCOMPARE(IndiceNaLista("Cheque", lista), -1);
        QCOMPARE(IndiceNaLista("cheque", lista), 3);
        QCOMPARE(PosicaoNaLista("CARTÃO", lista), 3);
        QCOMPARE(PosicaoNaLista("Pix", lista), -1);
        QCOMPARE(PosicaoNaLista("x", {}), -1);
    }

    void scrambling()
    {
        const QString email = QStringLiteral("contato@gráfica.com.br");
        const QString chave = QStringLiteral("ZUV");
        // The scrambling is its own inverse: applying the same key again restores the text, and
        // the length is kept even with accented characters.
        const QString codificado = CodificarTexto(email, chave);
        QVERIFY(codificado != email);
        QCOMPARE(codificado.size(), email.size());
        QCOMPARE(CodificarTexto(codificado, chave), email);
        // Each key character applies in turn: a key with a character twice
        // cancels that character out.
        QCOMPARE(CodificarTexto("abc", "kk"), QString("abc"));
        QCOMPARE(CodificarTexto("abc", QString()), QString("abc"));
        // A is 0x41 and a is 0x61, so a result of 0x20 means the two were XORed. An empty key
        // changes nothing.
        QCOMPARE(CodificarTexto("A", "a"), QString(QChar(0x20)));
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        // Empty text is valid, so this check alone does not make a field required.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("plain") << "ana@grafica.com.br" << true;
        QTest::newRow("dot before @") << "ana.silva@grafica.com" << true;
        QTest::newRow("dash and underscore inside") << "ana_s-1@x.com" << true;
        QTest::newRow("no @") << "ana.grafica.com" << false;
        QTest::newRow("no dot") << "ana@grafica" << false;
        QTest::newRow("@ first") << "@grafica.com" << false;
        QTest::newRow("@ last") << "ana.b@" << false;
        QTest::newRow("dot first") << ".ana@x.com" << false;
        QTest::newRow("dot last") << "ana@x.com." << false;
        QTest::newRow("blank") << "ana @x.com" << false;
        // The rows fix these rules: exactly one @, not first or last; no dot at either end, next
        // to @ or doubled; no blank; no leading _ or -. Characters such as ç, ã, ª, ², °, comma
        // and ` are refused.
        QTest::newRow("@ then dot") << "ana@.com" << false;
        QTest::newRow("dot then @") << "a.@x.com" << false;
        QTest::newRow("two @") << "ana@b@x.com" << false;
        QTest::newRow("double dot") << "ana@x..com" << false;
        QTest::newRow("underscore first") << "_ana@x.com" << false;
        QTest::newRow("dash first") << "-ana@x.com" << false;
        QTest::newRow("degree sign") << "ana°@x.com" << false;
        QTest::newRow("cedilla") << "joão.ça@x.com" << false;
        QTest::newRow("comma") << "ana,b@x.com" << false;
        QTest::newRow("grave accent") << "ana`@x.com" << false;
        QTest::newRow("ordinal") << "anaª@x.com" << false;
        QTest::newRow("superscript") << "ana²@x.com" << false;
        // Only the first 255 characters count.
        QTest::newRow("fault past 255") << QString(250, 'a') + "@x.com" + QString(10, 'b') + " " << true;
    }
    // In the last row, the first 255 characters are 250 a's and @x.co, which is valid on its own,
    // so the b's and the blank after them are never examined.
    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(ValidarEmail(email), valido);
    }

    void gid()
    {
        // The identifier must be a lower-case GUID in 8-4-4-4-12 groups, and all 100 draws must be
        // distinct.
        static const QRegularExpression forma(
            "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
        QSet<QString> vistos;
        for (int i = 0; i < 100; ++i) {
            const QString g = GerarGID();
            QVERIFY2(forma.match(g).hasMatch(), qPrintable(g));
            vistos.insert(g);
        }
        QCOMPARE(vistos.size(), 100);
    }
};

// QTEST_APPLESS_MAIN runs with no application object, since these helpers need no event loop.
QTEST_APPLESS_MAIN(TestTextRoutines)
#include "tst_textroutines.moc"
