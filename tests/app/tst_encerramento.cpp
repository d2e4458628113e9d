#include "ground/sql.h"
#include "ground/inifile.h"
#include "app/encerramento.h"
#include "support/testdb.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// Whether the process has the file open.
bool abriu(qint64 pid, const QString &arquivo)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == arquivo)
            return true;
    return false;
}

// Whether the main thread waits for events (the program is up and idle).
bool ocioso(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().startsWith("poll");
}

// A window with unconfirmed changes, whose own close refuses (as the record windows do).
class JanelaEmEdicao : public QDialog
{
public:
    int recusas = 0;
    void done(int r) override
    {
        Q_UNUSED(r);
        ++recusas;
    }
};

} // namespace

class TestEncerramento : public QObject
{
    Q_OBJECT
    SinaisEncerramento *m_sinais = nullptr;

private slots:
    void initTestCase()
    {
        // Before the first attachment, as the program does.
        m_sinais = new SinaisEncerramento(this);
    }

    // In the process: the open window is dismissed past its own refusal, and the
    // database attachment survives the signal.
    void sinalDispensaJanelasEMantemOBanco()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        QSignalSpy pedido(m_sinais, &SinaisEncerramento::pedido);
        JanelaEmEdicao janela;
        QTimer::singleShot(50, [] { raise(SIGTERM); });
        QTimer::singleShot(20000, &janela, [&janela] { janela.QDialog::done(QDialog::Accepted); });
        QCOMPARE(janela.exec(), int(QDialog::Rejected));
        QCOMPARE(janela.recusas, 0);
        QVERIFY(m_sinais->recebido());
        QCOMPARE(pedido.size(), 1);
        QCOMPARE(pedido.first().first().toInt(), SIGTERM);
        // The client library's own shutdown would drop the attachment meanwhile.
        QTest::qWait(500);
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM RDB$DATABASE").toInt(), 1);
    }

    // The running program: a signal closes it as its close command does.
    void sinalFechaOPrograma_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void sinalFechaOPrograma()
    {
        QFETCH(int, sinal);
        TestDatabase t;
        t.writeNetworkSettings();
        QVERIFY(QFile::copy(QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO), t.folder() + "auxiliar.db"));
        QVERIFY(!QFile::exists(t.folder() + "zuv.ini"));

        QProcess zuv;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUV_HOME", t.folder());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        zuv.setProcessEnvironment(env);
        zuv.start(QStringLiteral(ZUV_PROGRAMA));
        QVERIFY(zuv.waitForStarted());
        const qint64 pid = zuv.processId();
        // Up: the lookup file (opened after the database) is open and the main loop
        // waits for events for a while.
        int quieto = 0;
        for (int i = 0; i < 1200 && quieto < 5 && zuv.state() == QProcess::Running; ++i) {
            QTest::qWait(50);
            quieto = abriu(pid, t.folder() + "auxiliar.db") && ocioso(pid) ? quieto + 1 : 0;
        }
        QVERIFY2(quieto >= 5, zuv.readAllStandardError().constData());

        QVERIFY(::kill(pid_t(pid), sinal) == 0);
        QVERIFY(zuv.waitForFinished(60000));
        const QByteArray erros = zuv.readAllStandardError();
        QCOMPARE(zuv.exitStatus(), QProcess::NormalExit);
        QVERIFY2(zuv.exitCode() == 0, erros.constData());
        QVERIFY2(!erros.contains("invalid database handle"), erros.constData());
        // The close wrote the window's settings.
        QCOMPARE(LerIni("zuv", "Config", "CampoPesquisa"), QString("0"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPesquisa"), QString("1"));
    }
};

QTEST_MAIN(TestEncerramento)
#include "tst_encerramento.moc"
