/*
 * Checks that an exception escaping an event handler ends up as exactly one message box, or none,
 * and that the event loop keeps running afterwards. Manipulador behaves like any handler of the
 * program: it counts each user event and runs the step the test sets, which throws the chosen
 * exception. A FakePrompt collects what would be shown, so each row can compare the text, the box
 * kind and the buttons. main builds the program's own application object before running the tests,
 * because the handling under test comes with it.
 */
#include "ground/avisobanco.h"
#include "ground/sql.h"
#include "core/ui/telaprincipal_erro.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"

#include <QTest>
#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(Prompt::Kind)

// Runs a step when it receives a user event, as any handler of the program does.
class Manipulador : public QObject
{
public:
    // Runs on each user event. When empty, the event is only counted.
    std::function<void()> passo;
    // Counts every user event received, including those whose step threw.
    int recebidos = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the step runs, so an event whose step throws still counts as received.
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
        QTest::addColumn<Prompt::Kind>("caixa");
        // This suffix is appended to every unexpected fault, whatever its source. Lines are
        // separated by carriage returns.
        const QString suporte = "\r\rPor favor, contate o suporte e envie uma imagem (PrintScreen) desta tela inteira "
                                "com o erro.\r\rEnvie também a imagem da tela de informações do sistema: menu Ajuda / "
                                "Sobre o programa.";
        QTest::newRow("erro do programa") << "zuv" << "Erro: Não foi possível gravar o pedido." + suporte
                                          << Prompt::Kind::Error;
        QTest::newRow("erro do banco") << "db" << "Erro: violação de chave primária" + suporte << Prompt::Kind::Error;
        QTest::newRow("erro da biblioteca") << "std" << "Erro: bad conversion" + suporte << Prompt::Kind::Error;
        // A rule that refused already told the user why.
        QTest::newRow("recusa de regra") << "abortada" << "" << Prompt::Kind::Error;
        // States of the database the user can act on: their own words, no fault.
        QTest::newRow("registro em uso")
            << "em uso"
            << "O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente."
            << Prompt::Kind::Warning;
        QTest::newRow("registro alterado em outra estação")
            << "alterado" << "O registro não foi encontrado: foi alterado ou excluído em outra estação."
            << Prompt::Kind::Warning;
        QTest::newRow("conexão perdida")
            << "perdida"
            << "A conexão com o banco de dados foi perdida.\rA operação em andamento não foi gravada. Verifique se o "
               "servidor está ligado: o programa volta a se conectar quando ele responder."
            << Prompt::Kind::Warning;
    }
    void erroQueChegaAoLaco()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(Prompt::Kind, caixa);
        FakePrompt prompt;
        Manipulador m;
        m.passo = [tipo] {
            if (tipo == "zuv")
                throw ZuvError("Não foi possível gravar o pedido.");
            if (tipo == "db")
                throw DbError("violação de chave primária", "INSERT INTO PEDIDOS ...");
            if (tipo == "std")
                throw std::runtime_error("bad conversion");
            if (tipo == "em uso")
                throw Sql::RegistroEmUso("UPDATE ESTOQUE ...");
            if (tipo == "alterado")
                throw Sql::RegistroAlterado("UPDATE CAIXA ...");
            if (tipo == "perdida")
                throw Sql::ConexaoPerdida();
            // Any other tipo, here "abortada", throws OperationAborted, which must show no box at
            // all.
            throw OperationAborted();
        };
        // Delivered by the event loop, as a click or a timer would be.
        QCoreApplication::postEvent(&m, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(m.recebidos, 1);
        // Each exception shows at most one box. An empty expected text means no box.
        QCOMPARE(prompt.texts(), texto.isEmpty() ? QStringList() : QStringList{texto});
        if (!texto.isEmpty()) {
            QCOMPARE(prompt.shown.first().kind, caixa);
            QCOMPARE(prompt.shown.first().buttons, Prompt::Buttons(Prompt::Ok));
        }
        // The program carries on: the next event is handled normally.
        m.passo = {};
        QEvent outro(QEvent::User);
        // sendEvent returns the handler's true, showing the object still answers after the earlier
        // throw. The box count must not grow.
        QVERIFY(QCoreApplication::sendEvent(&m, &outro));
        QCOMPARE(m.recebidos, 2);
        QCOMPARE(prompt.shown.size(), texto.isEmpty() ? 0 : 1);
    }
};

int main(int argc, char *argv[])
{
    // Created before qExec, so that faults raised in every test reach this application's handling.
    TAplicacaoZuv app(argc, argv);
    TestTelaPrincipalErro teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_telaprincipal_erro.moc"
