/*
 * Checks the system probes in two ways. The pure helpers in the probes namespace get crafted text,
 * interface lists or temporary folder trees, so their results are fixed. The functions that read
 * the running machine can only be bounded or compared with each other. Slots share no state apart
 * from files made under QTemporaryDir roots, which are removed when each test returns.
 */
#include "core/util/fileversion.h"
#include "core/util/systemprobes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestSystemProbes : public QObject
{
    Q_OBJECT

    static void touch(const QString &path)
    {
        // Missing parent folders are created first, since QFile::open does not create directories;
        // the file is left empty and is closed when f goes out of scope. A failed QVERIFY here
        // only returns from touch, so the caller's own comparison is what fails.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void version_data()
    {
        QTest::addColumn<QList<int>>("partes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("8.7.1.0") << QList<int>{8, 7, 1, 0} << "8.7.1";
        QTest::newRow("8.7.10.0") << QList<int>{8, 7, 10, 0} << "8.7.10";
        QTest::newRow("8.0.0.0") << QList<int>{8, 0, 0, 0} << "8.0";
        QTest::newRow("10.0.0.0") << QList<int>{10, 0, 0, 0} << "10.0";
        QTest::newRow("8.0.0.1") << QList<int>{8, 0, 0, 1} << "8.0.0.1";
        QTest::newRow("8.1.0.0") << QList<int>{8, 1, 0, 0} << "8.1";
        QTest::newRow("0.0.0.0") << QList<int>{0, 0, 0, 0} << "0.0";
        QTest::newRow("zero inside kept") << QList<int>{8, 0, 2, 0} << "8.0.2";
    }
    void version()
    {
        QFETCH(QList<int>, partes);
        QFETCH(QString, texto);
        // One expectation is checked against both overloads, the numeric one and the dotted text
        // built from the same parts, so both must trim the same way.
        QCOMPARE(VersaoArquivo(partes[0], partes[1], partes[2], partes[3]), texto);
        const QString pontuado = QStringLiteral("%1.%2.%3.%4")
                                     .arg(partes[0]).arg(partes[1]).arg(partes[2]).arg(partes[3]);
        QCOMPARE(VersaoArquivo(pontuado), texto);
    }

    void versionText()
    {
        // Text with fewer than four parts is padded, so 8.0.0 and a bare 8 both give 8.0. Empty
        // text, a non-numeric part and five parts each give an empty string rather than a partial
        // version.
        QCOMPARE(VersaoArquivo(QStringLiteral("8.0.0")), QString("8.0"));
        QCOMPARE(VersaoArquivo(QStringLiteral("8")), QString("8.0"));
        QCOMPARE(VersaoArquivo(QString()), QString());
        QCOMPARE(VersaoArquivo(QStringLiteral("8.x")), QString());
        QCOMPARE(VersaoArquivo(QStringLiteral("1.2.3.4.5")), QString());
        // The program version is the build-time ZUV_VERSION macro run through the same trimming.
        QCOMPARE(VersaoPrograma(), VersaoArquivo(QStringLiteral(ZUV_VERSION)));
        QVERIFY(!VersaoPrograma().isEmpty());
    }

    void meminfo()
    {
        StatusMemoria s;
        // Values are in kB and come out in bytes, so 16000000 kB is 16384000000. The load is the
        // used share of the total, taken from MemAvailable: (16000000 - 4000000) / 16000000 = 75
        // percent.
        QVERIFY(probes::lerMeminfo("MemTotal:       16000000 kB\n"
                                   "MemFree:         1000000 kB\n"
                                   "MemAvailable:    4000000 kB\n"
                                   "SwapTotal:       2000000 kB\n"
                                   "SwapFree:        1500000 kB\n",
                                   s));
        QCOMPARE(s.memoriaFisicaTotal, qint64(16000000) * 1024);
        QCOMPARE(s.memoriaFisicaDisponivel, qint64(4000000) * 1024);
        QCOMPARE(s.cargaMemoria, 75);
        QCOMPARE(s.swapDisponivel, qint64(1500000) * 1024);

        // Old kernels have no MemAvailable.
        StatusMemoria antigo;
        // Without MemAvailable, MemFree is used as the available figure, so 250 kB gives 256000
        // bytes.
        QVERIFY(probes::lerMeminfo("MemTotal: 1000 kB\nMemFree: 250 kB\n", antigo));
        QCOMPARE(antigo.memoriaFisicaDisponivel, qint64(250) * 1024);

        StatusMemoria intocado;
        intocado.memoriaFisicaTotal = 7;
        // Text with no recognised line returns false and leaves the struct as it was, which the
        // preset 7 shows.
        QVERIFY(!probes::lerMeminfo("garbage", intocado));
        QCOMPARE(intocado.memoriaFisicaTotal, qint64(7));
    }

    void memoryOfThisMachine()
    {
        // On the real machine only bounds are checked: both figures are positive and available is
        // not above total.
        QVERIFY(MemoriaFisicaTotal() > 0);
        QVERIFY(MemoriaFisicaDisponivel() > 0);
        QVERIFY(MemoriaFisicaDisponivel() <= MemoriaFisicaTotal());
    }

    void ipChoice()
    {
        using probes::InterfaceRede;
        InterfaceRede lo{true, true, false, {QHostAddress("127.0.0.1"), QHostAddress("::1")}};
        InterfaceRede eth{true, false, false,
                          {QHostAddress("fe80::1"), QHostAddress("169.254.3.4"), QHostAddress("192.168.0.15")}};
        InterfaceRede parada{false, false, false, {QHostAddress("10.0.0.9")}};
        InterfaceRede tun{true, false, true, {QHostAddress("10.8.0.2")}};
        InterfaceRede soIPv6{true, false, false, {QHostAddress("2001:db8::5")}};

        // These rows fix the order of choice. The 169.254 and IPv6 addresses on eth are passed
        // over for 192.168.0.15. An interface whose first flag is set and third clear wins over
        // one with the third set. An interface with the first flag clear is skipped, loopback is
        // chosen only when nothing else qualifies, and an empty list gives empty text.
        QCOMPARE(probes::escolherIPv4({lo, parada, soIPv6, eth}), QString("192.168.0.15"));
        QCOMPARE(probes::escolherIPv4({lo, tun, eth}), QString("192.168.0.15"));
        QCOMPARE(probes::escolherIPv4({lo, tun}), QString("10.8.0.2"));
        QCOMPARE(probes::escolherIPv4({lo, parada}), QString("127.0.0.1"));
        QCOMPARE(probes::escolherIPv4({}), QString());
    }

    void ipOfThisMachine()
    {
        const QString ip = EnderecoIPLocal();
        QVERIFY(!ip.isEmpty());
        QVERIFY(ip.size() <= 20); // the audit record keeps 20 characters
        QCOMPARE(QHostAddress(ip).protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY(ip != QLatin1String("127.0.1.1"));
    }

    void javaRelease()
    {
        // The JAVA_VERSION value is returned without its quotes, quoted or not; with no such key
        // the result is empty.
        QCOMPARE(probes::versaoJavaDoRelease("IMPLEMENTOR=\"Debian\"\nJAVA_VERSION=\"17.0.9\"\n"),
                 QString("17.0.9"));
        QCOMPARE(probes::versaoJavaDoRelease("JAVA_VERSION=11\n"), QString("11"));
        QCOMPARE(probes::versaoJavaDoRelease("OTHER=1\n"), QString());
        // Without Java the version must be empty; with Java installed the version varies, so it is
        // not checked.
        if (!JavaInstalado())
            QCOMPARE(VersaoJava(), QString());
    }

    void firebirdFolder()
    {
        QTemporaryDir raiz;
        QCOMPARE(probes::procurarPastaFirebird(raiz.path()), QString());

        // An empty version folder is not an installation.
        QDir().mkpath(raiz.filePath("usr/lib/x86_64-linux-gnu/firebird/4.0/plugins"));
        // The empty 4.0 folder made above is passed over. The 3.0 folder with an engine library
        // under plugins is chosen, and the returned path ends with a slash.
        touch(raiz.filePath("usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/libEngine12.so"));
        QCOMPARE(probes::procurarPastaFirebird(raiz.path()),
                 raiz.filePath("usr/lib/x86_64-linux-gnu/firebird/3.0") + '/');

        touch(raiz.filePath("opt/firebird/plugins/libEngine13.so"));
        // Once an engine library exists under opt/firebird, that folder is returned instead. A
        // root given with a trailing slash still yields a single slash.
        QCOMPARE(probes::procurarPastaFirebird(raiz.path() + '/'), raiz.filePath("opt/firebird") + '/');
    }

    void firebirdOfThisMachine()
    {
        const QString pasta = PastaFirebird();
        // The installed flag must agree with the folder lookup.
        QCOMPARE(FirebirdInstalado(), !pasta.isEmpty());
        if (!pasta.isEmpty())
            QVERIFY(pasta.endsWith('/'));
    }

    void serviceState()
    {
        QTcpServer servidor;
        // Listening with the default port 0 lets the system choose a free port, so the test needs
        // no fixed one.
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        const quint16 porta = servidor.serverPort();
        // An empty host reaches the local listener. After close, the same port must read inactive
        // within the 1000 timeout.
        QVERIFY(probes::portaAtiva(QString(), porta, 1000));
        servidor.close();
        QVERIFY(!probes::portaAtiva(QStringLiteral("127.0.0.1"), porta, 1000));

        // Only the values are checked: this name gives 0, and the Firebird service gives 0 or 4,
        // with the Firebird helper reporting active exactly when it is 4.
        QCOMPARE(EstadoServico(QString(), QStringLiteral("Spooler")), 0);
        const int estado = EstadoServico(QString(), QStringLiteral("FirebirdServerDefaultInstance"));
        QVERIFY(estado == 0 || estado == 4);
        QCOMPARE(ServicoFirebirdAtivo(), estado == 4);
    }

    void windowsOnlyValues()
    {
        // These Windows-named calls have fixed answers here. DirectX gives 0, the NT product name
        // and version are non-empty, and InstallDate is empty. A registry read of the NT key
        // without a leading backslash, with the value name in lower case, matches
        // LerValorWindowsNT.
        QCOMPARE(VersaoDirectX(), QString("0"));
        QVERIFY(!LerValorWindowsNT("ProductName").isEmpty());
        QVERIFY(!LerValorWindowsNT("CurrentVersion").isEmpty());
        QCOMPARE(LerValorWindowsNT("InstallDate"), QString());
        QCOMPARE(LerValorRegistro("HKEY_LOCAL_MACHINE", "\\SOFTWARE\\JavaSoft\\Java Runtime Environment",
                                  "CurrentVersion"),
                 QString());
        QCOMPARE(LerValorRegistro("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows NT\\CurrentVersion",
                                  "productname"),
                 LerValorWindowsNT("ProductName"));
        QVERIFY(!NomeComputador().isEmpty());
#if defined(__x86_64__) || defined(__aarch64__)
        // Asserted only on 64-bit x86 and ARM builds, where the answer is known when compiling.
        QVERIFY(Sistema64Bits());
#endif
        // Running as root must count as administrator; other users are not checked.
        if (geteuid() == 0)
            QVERIFY(UsuarioWindowsAdministrador());
    }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which is enough for QTcpServer and has no need of a
// display.
QTEST_GUILESS_MAIN(TestSystemProbes)
#include "tst_systemprobes.moc"
