/*
 * Checks the shared document validator for CPF, CNPJ and CEP. Each row gives a type, the typed
 * text, whether Validar accepts it and what Formatar returns. The type travels as an int column
 * and is cast back to TipoDocumento for each row.
 */
#include "core/util/documentos.h"

#include <QTest>

// The shared CPF, CNPJ and CEP validator.
class TestDocumentos : public QObject
{
    Q_OBJECT
private slots:
    void valida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("formatado");
        const int cpf = int(TipoDocumento::docCPF), cnpj = int(TipoDocumento::docCNPJ), cep = int(TipoDocumento::docCEP);
        QTest::newRow("cpf punctuated") << cpf << "123.456.789-09" << true << "123.456.789-09";
        QTest::newRow("cpf digits") << cpf << "12345678909" << true << "123.456.789-09";
        QTest::newRow("cpf first digit wrong") << cpf << "12345678919" << false << "123.456.789-19";
        QTest::newRow("cpf second digit wrong") << cpf << "12345678908" << false << "123.456.789-08";
        // The arithmetic for eleven ones gives check digits 1 and 1, yet the row is refused. This
        // shows that numbers made of one repeated digit are rejected on that ground alone.
        QTest::newRow("cpf all equal") << cpf << "11111111111" << false << "111.111.111-11";
        // Formatar punctuates only when the digit count fits the type, even when the check digits
        // are wrong. Otherwise the text comes back unchanged.
        QTest::newRow("cpf short") << cpf << "1234567890" << false << "1234567890";
        QTest::newRow("cpf letter") << cpf << "1234567890a" << false << "1234567890a";
        // An empty field counts as valid and formats to empty.
        QTest::newRow("empty is accepted") << cpf << "" << true << "";
        QTest::newRow("cnpj digits") << cnpj << "11222333000181" << true << "11.222.333/0001-81";
        QTest::newRow("cnpj punctuated") << cnpj << "11.222.333/0001-81" << true << "11.222.333/0001-81";
        QTest::newRow("cnpj wrong digit") << cnpj << "11222333000182" << false << "11.222.333/0001-82";
        QTest::newRow("cnpj 13 digits") << cnpj << "1122233300018" << false << "1122233300018";
        // Refused although its check digits would work out to 0.
        QTest::newRow("cnpj zeros") << cnpj << "00000000000000" << false << "00.000.000/0000-00";
        QTest::newRow("cep digits") << cep << "01001000" << true << "01001-000";
        QTest::newRow("cep formatted") << cep << "01001-000" << true << "01001-000";
        QTest::newRow("cep seven digits") << cep << "0100100" << false << "0100100";
        QTest::newRow("cep letters") << cep << "0100100x" << false << "0100100x";
    }
    void valida()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        const Validador v{TipoDocumento(tipo)};
        // QTEST looks the expected value up by column name, so these strings must match addColumn.
        QTEST(v.Validar(texto), "valido");
        QTEST(v.Formatar(texto), "formatado");
    }
};

QTEST_GUILESS_MAIN(TestDocumentos)
#include "tst_documentos.moc"
