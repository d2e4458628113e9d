#include "core/shell/telaprincipal_erro.h"
#include "core/util/zuverror.h"
#include "support/fakeprompt.h"

#include <QTest>
#include <functional>
#include <stdexcept>

// Runs a step when it receives a user event, as any handler of the program does.
class Manipulador : public QObject
{
public:
    std::function<void()> passo;
    int recebidos = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++recebidos;
        if (passo)
            passo();
        return true;
    }
};

// The application-wide error handler, installed the way the program runs: its
// own application object.
class TestTelaPrincipalErro : public QObject
{
    Q_OBJECT

private slots:
    void erroQueChegaAoLaco_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        const QString suporte = "\r\rPor favor, contate o suporte e envie uma imagem (PrintScreen) desta tela inteira "
                                "com o erro.\r\rEnvie também a imagem da tela de informações do sistema: menu Ajuda / "
                                "Sobre o programa.";
        QTest::newRow("erro do programa") << "zuv" << "Erro: Não foi possível gravar o pedido." + suporte;
        QTest::newRow("erro do banco") << "db" << "Erro: violação de chave primária" + suporte;
        QTest::newRow("erro da biblioteca") << "std" << "Erro: bad conversion" + suporte;
        // A rule that refused already told the user why.
        QTest::newRow("recusa de regra") << "abortada" << "";
    }
    void erroQueChegaAoLaco()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        FakePrompt prompt;
        Manipulador m;
        m.passo = [tipo] {
            if (tipo == "zuv")
                throw ZuvError("Não foi possível gravar o pedido.");
            if (tipo == "db")
                throw DbError("violação de chave primária", "INSERT INTO PEDIDOS ...");
            if (tipo == "std")
                throw std::runtime_error("bad conversion");
            throw OperationAborted();
        };
        // Delivered by the event loop, as a click or a timer would be.
        QCoreApplication::postEvent(&m, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(m.recebidos, 1);
        QCOMPARE(prompt.texts(), texto.isEmpty() ? QStringList() : QStringList{texto});
        if (!texto.isEmpty()) {
            QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Error);
            QCOMPARE(prompt.shown.first().buttons, Prompt::Buttons(Prompt::Ok));
        }
        // The program carries on: the next event is handled normally.
        m.passo = {};
        QEvent outro(QEvent::User);
        QVERIFY(QCoreApplication::sendEvent(&m, &outro));
        QCOMPARE(m.recebidos, 2);
        QCOMPARE(prompt.shown.size(), texto.isEmpty() ? 0 : 1);
    }
};

int main(int argc, char *argv[])
{
    TAplicacaoZuv app(argc, argv);
    TestTelaPrincipalErro teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_telaprincipal_erro.moc"
