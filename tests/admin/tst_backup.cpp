/*
 * Tests the backup and restore of a program installation with Qt Test, against a real Firebird
 * test database. The checks cover naming the archive, removing the password from the network
 * settings, choosing which program files go in, classifying archive entries, and full round trips
 * through ExecutarBackup and ExecutarRestauracao. Most tests build an Instalacao, which writes the
 * settings, closes the fixture's own connection and creates the global data module. They then
 * check the archive's entries, what is left on disk, the texts FakePrompt recorded and that the
 * data module is connected again. Helpers at the top read files, list entries, and write zips
 * straight through libzip, so entries the program itself would never write can reach the restore.
 * init resets the session and shared parameters before each test, while the quick-backup rows
 * share one installation kept in m_rapido.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_restauracao.h"
#include "admin/backup/backup_substituicao.h"
#include "admin/backup/backup_zip.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "support/auxiliarteste.h"
#include "support/fakeprompt.h"
#include "support/flushrecusado.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Confirmation expected from the quick backup when the role is "servidor". The rows compare
// recorded texts exactly, so any change to the program's wording must be copied here; '\r'
// separates the lines of the message box.
const QString kSemUsuarios = QStringLiteral(
    "Para efetuar o backup NÃO PODE haver outros usuários conectados ao banco de dados!\rConfirma a criação do arquivo?");
// Question expected when the role is "cliente" (a workstation). A Yes answer lets the backup go on
// into the folder chosen in zuv.ini.
const QString kSomenteServidorRapido = QStringLiteral(
    "É recomendado que este backup seja feito somente pelo programa SERVIDOR!\rNÃO PODE haver outros usuários "
    "conectados ao banco de dados\r\rDeseja continuar?");
// Asked when an archive with the same minute-based name is already in the target folder. No keeps
// the first file untouched.
const QString kJaExisteRapido = QStringLiteral(
    "O arquivo já existe!\rDeseja sobrepor o conteúdo?\r\rClique em Sim para confirmar ou Não para sair.");
// Error shown after a failed Janela backup. failedBackupLeavesNoArchive expects this same text
// whether the database is in use by another connection or missing altogether.
const QString kSemBancoJanela = QStringLiteral(
    "O arquivo ZUV.FDB (que contém o banco de dados do programa) não foi encontrado na lista de arquivos.\r\r"
    "Verifique se não há nenhuma outra conexão ao banco de dados, feche o programa nas demais estações \r"
    "e aguarde um momento antes de solicitar novo backup ou copie o arquivo manuamente!");

// Returns an empty array when the file cannot be opened, so a comparison with an empty QByteArray
// does not tell a missing file from an empty one.
QByteArray ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes shorter data replace an older, longer file completely. A failed open is recorded
// as a test failure by QVERIFY, which returns from this helper only.
void gravar(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Reads one entry through the program's own ZipLeitura, looked up by its full name; the reader
// hands over chunks and the lambda appends each to the result.
QByteArray entrada(const QString &zipPath, const QString &nome)
{
    const ZipLeitura zip(zipPath);
    QByteArray out;
    zip.ler(zip.localizar(nome).indice, [&](const char *d, qint64 n) { out.append(d, n); });
    return out;
}

// Lists full entry names in the order ZipLeitura::entradas gives them. Several tests compare that
// order exactly, e.g. auxiliar.db, rede.ini, zuv.ini, zuv.fdb for a normal backup.
QStringList nomes(const QString &zipPath)
{
    QStringList l;
    for (const EntradaZip &e : ZipLeitura(zipPath).entradas())
        l << e.nomeCompleto;
    return l;
}

// Leftovers of the private working folders.
QStringList temporarios(const QString &pasta)
{
    // Hidden is required because the working folders' names begin with a dot, which Qt treats as
    // hidden on Unix. The ".zuv-backup-*" and ".zuv-restauracao-*" names in refusedFlushIsTold
    // both match ".zuv-*".
    return QDir(pasta).entryList({QStringLiteral(".zuv-*")}, QDir::AllEntries | QDir::Hidden);
}

// An archive written without the program's checks, as a hostile tool would.
struct ItemCru
{
    // Written as raw bytes, so "..", absolute paths, drive letters and backslashes reach the
    // archive exactly as given.
    QByteArray nome;
    QByteArray dados;
    // Marks the entry as a Unix symbolic link; its data is then the link's target path.
    bool simbolico = false;
    // Stores the entry without compression, so its bytes appear literally in the zip file;
    // damagedEntryReplacesNothing relies on this to find and change one byte.
    bool armazenado = false;
};
// Builds the archive directly with libzip, bypassing the program's own ZipEscrita. Each payload is
// kept in guardados because zip_source_buffer with freep 0 only points at the bytes, and libzip
// reads them at zip_close, after the loop.
void zipCru(const QString &arquivo, const QList<ItemCru> &itens)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    QVERIFY(z);
    QList<QByteArray> guardados;
    for (const ItemCru &i : itens) {
        guardados << i.dados;
        zip_source_t *s = zip_source_buffer(z, guardados.last().constData(), guardados.last().size(), 0);
        // ZIP_FL_ENC_UTF_8 records the name as UTF-8, so non-ASCII names keep their meaning for
        // the reader.
        const zip_int64_t idx = zip_file_add(z, i.nome.constData(), s, ZIP_FL_ENC_UTF_8);
        QVERIFY(idx >= 0);
        // The upper 16 bits of the external attributes hold the Unix mode; S_IFLNK with 0777 makes
        // any reader that honours them see a symbolic link.
        if (i.simbolico)
            zip_file_set_external_attributes(z, idx, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        if (i.armazenado)
            zip_set_file_compression(z, idx, ZIP_CM_STORE, 0);
    }
    // libzip writes the whole archive only here, so a nonzero result means nothing usable was
    // written.
    QCOMPARE(zip_close(z), 0);
}

// Overwrites 32 pages of a database file from 60% of its length on, as a failing disk would.
void danificar(const QString &arquivo, const QByteArray &padrao)
{
    // Pages are taken as 8192 bytes. Worked example: a file of 200 pages is written from offset
    // 200*6/10*8192 = 983040, overwriting pages 120 to 151. Multiplying by 6 before dividing by 10
    // keeps the integer rounding small.
    constexpr qint64 kPagina = 8192;
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 paginas = f.size() / kPagina;
    // With more than 100 pages, the 32 overwritten pages always fit: for 101 pages they start at
    // page 60 and end before page 92.
    QVERIFY(paginas > 100);
    QByteArray bytes;
    // The pattern is repeated until it covers at least 32 pages; left() then trims the excess, so
    // patterns of any length give exactly 32 pages.
    while (bytes.size() < 32 * kPagina)
        bytes += padrao;
    QVERIFY(f.seek(paginas * 6 / 10 * kPagina));
    QCOMPARE(f.write(bytes.left(32 * kPagina)), 32 * kPagina);
}

// Xorshift generator with a fixed seed, so every run produces the same bytes and a failing row can
// be repeated. The state must start nonzero, since zero would stay zero under these shifts and
// xors.
QByteArray bytesAleatorios(int n)
{
    QByteArray b;
    quint32 x = 2463534242u;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.append(char(x & 0xff));
    }
    return b;
}

// A program folder with its database, settings and the main data module, as the program runs.
struct Instalacao
{
    // Members are built in declaration order, so the database and its settings exist before the
    // data module, and they are destroyed in reverse.
    TestDatabase banco;
    // Records every message the program shows and answers with the buttons scripted in its answers
    // list.
    FakePrompt prompt;
    std::unique_ptr<TdmZUV> dm;

    // `bancoForaDoPrograma`: the database lives in a folder of its own, outside the program folder.
    explicit Instalacao(const QString &tipoConfig = QStringLiteral("mono"), bool bancoForaDoPrograma = false)
    {
        // ZUV_HOME is set before any settings are written, so the settings and auxiliar.db land in
        // the separate program folder while the database stays in banco.folder().
        if (bancoForaDoPrograma) {
            QDir().mkpath(pasta() + "programa");
            qputenv("ZUV_HOME", (pasta() + "programa").toLocal8Bit());
        }
        // Writes rede.ini so the program connects to the test database; the lines that follow
        // adjust it.
        banco.writeNetworkSettings();
        // The role read by the backup code; the tests use "mono", "servidor" and "cliente", and
        // quickBackupByRole shows that each asks different questions.
        GravarIni("rede", "ServerEngine", "TipoConfig", tipoConfig);
        // The "v1" mark is what restores are later checked to bring back, after tests write "v2".
        GravarAuxiliar(ProgramFolder() + "auxiliar.db", "v1");
        // TipoPedido=NORMAL is the value restores must bring back after tests change it to OUTROS
        // or MUDADO.
        gravar(ProgramFolder() + "zuv.ini", "[Config]\r\nTipoPedido=NORMAL\r\n");
        // The fixture's own attachment would count as another workstation.
        banco.connection("fixture-setup").close();
        // The data module is created only after the files exist and the fixture connection is
        // closed, and it is published through the global dmZUV so that program code finds it.
        dm = std::make_unique<TdmZUV>();
        dm->DataModuleCreate();
        dmZUV = dm.get();
    }
    // The global is cleared before the data module is freed, so no code reaches the module through
    // a dangling pointer during teardown.
    ~Instalacao()
    {
        dmZUV = nullptr;
        dm.reset();
    }
    QString pasta() const { return banco.folder(); }
    // Uses the data module's own connection, so inserts and reads see exactly what the program
    // sees.
    QSqlDatabase db() const { return dm->zcFirebird(); }
    void cliente(int id, const QString &nome)
    {
        // Goes through the live data module; tests compare clientes() before and after a restore
        // to tell whether the database file was replaced.
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {id, nome});
    }
    QStringList clientes() const
    {
        QStringList l;
        // Ordered by IDCADASTRO, so the list follows insertion ids, e.g. {"Antes", "Depois"} for
        // ids 1 and 2.
        for (const auto &r : Sql::rows(db(), "SELECT NOME FROM CADASTRO ORDER BY IDCADASTRO"))
            l << r[0].toString();
        return l;
    }
};

} // namespace

// Each private slot is run by QTest as a test; a slot with the _data suffix supplies rows to the
// slot of the same name, and init runs before each row.
class TestBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<Instalacao> m_rapido;   // shared by the rows of the quick backup

private slots:
    void cleanupTestCase()
    {
        // Releases the installation shared by the quick-backup rows, so its data module and
        // database are closed before QTest exits.
        m_rapido.reset();
    }

    void init()
    {
        // Clears any session a test installed with SubstituirSessao, so
        // restoreOnlyForAdministrators rows and the other tests start logged out.
        LimparSessao();
        RestaurarParametrosCompartilhados();
    }

    // Worked example of the name format backup_zuv8_ddMMyy_HHmm: 25 December 2026 at 14:30 gives
    // 251226_1430, and 9:07:59 gives 0907, with the seconds dropped and single digits zero-padded.
    void archiveName_data()
    {
        QTest::addColumn<QDateTime>("quando");
        QTest::addColumn<QString>("nome");
        QTest::newRow("christmas afternoon") << QDateTime(QDate(2026, 12, 25), QTime(14, 30)) << "backup_zuv8_251226_1430.zip";
        QTest::newRow("single digits") << QDateTime(QDate(2025, 1, 5), QTime(9, 7, 59)) << "backup_zuv8_050125_0907.zip";
    }
    void archiveName()
    {
        QFETCH(QDateTime, quando);
        QFETCH(QString, nome);
        QCOMPARE(NomeArquivoBackup(quando), nome);
    }

    void passwordLeftOutOfNetworkSettings_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QByteArray>("saida");
        // Only the Pass line is removed; the CRLF endings of the other lines are kept byte for
        // byte.
        QTest::newRow("CRLF file") << QByteArray("[Config]\r\nUser=SYSDBA\r\nPass=segredo\r\nHostname=srv\r\n")
                                   << QByteArray("[Config]\r\nUser=SYSDBA\r\nHostname=srv\r\n");
        // The key is matched regardless of case and of blanks around it, in every section where it
        // appears.
        QTest::newRow("any case, blanks, twice") << QByteArray("[Config]\n  pass = a\n[Outra]\nPASS=b\nx=1\n")
                                                 << QByteArray("[Config]\n[Outra]\nx=1\n");
        // Lines that merely resemble the key stay: a longer key, a value holding "Pass=", and a
        // commented-out line.
        QTest::newRow("look-alike keys kept") << QByteArray("[Config]\nPassword=1\nUser=Pass=2\n;Pass=3\n")
                                              << QByteArray("[Config]\nPassword=1\nUser=Pass=2\n;Pass=3\n");
    }
    void passwordLeftOutOfNetworkSettings()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QByteArray, saida);
        QCOMPARE(RedeSemSenha(entrada), saida);
    }

    void programFilesByPatternInOrder()
    {
        QTemporaryDir dir;
        const QString p = dir.path() + '/';
        // Mixed names and cases; only some of them match the program's patterns.
        for (const char *n : {"zuv.ini", "AUXILIAR.DB", "notas.txt", "dados.dat", "video.avi", "rede.ini", "zuv.fdb"})
            gravar(p + n, "x");
        // A symbolic link that does not appear in the expected list.
        QFile::link(p + "rede.ini", p + "atalho.ini");
        qputenv("ZUV_HOME", dir.path().toLocal8Bit());
        // Names zuv.fdb as the database, and the expected list leaves zuv.fdb out.
        GravarIni("rede", "Config", "Database", p + "zuv.fdb");
        // The order is neither alphabetical nor the creation order, so the result follows the
        // order of the program's own patterns.
        QCOMPARE(ArquivosDoPrograma(p),
                 QStringList({"AUXILIAR.DB", "video.avi", "rede.ini", "zuv.ini", "dados.dat"}));
        qunsetenv("ZUV_HOME");
    }

    void entryKinds_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("simbolico");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("destino");
        // Refused rows expect an empty destination, which the test does not compare.
        const int recusado = int(TipoItemBackup::Recusado);
        QTest::newRow("settings") << "zuv.ini" << false << int(TipoItemBackup::Configuracao) << "zuv.ini";
        // Names from Windows archives are matched without regard to case and stored lower-cased.
        QTest::newRow("settings from Windows") << "ZUV.INI" << false << int(TipoItemBackup::Configuracao) << "zuv.ini";
        QTest::newRow("network settings") << "Rede.ini" << false << int(TipoItemBackup::Rede) << "rede.ini";
        QTest::newRow("language") << "ENG.INI" << false << int(TipoItemBackup::Idioma) << "eng.ini";
        QTest::newRow("lookup lists") << "auxiliar.db" << false << int(TipoItemBackup::Auxiliar) << "auxiliar.db";
        QTest::newRow("server backup") << "zuv.fbk" << false << int(TipoItemBackup::BancoGbak) << "zuv.fbk";
        QTest::newRow("database") << "ZUV.FDB" << false << int(TipoItemBackup::BancoArquivo) << "zuv.fdb";
        // The configured database name is given to ClassificarEntrada as "loja.fdb", so Loja.fdb
        // counts as the database while outra.fdb is refused.
        QTest::newRow("configured database name") << "Loja.fdb" << false << int(TipoItemBackup::BancoArquivo) << "loja.fdb";
        QTest::newRow("other database") << "outra.fdb" << false << recusado << "";
        // This row and the ones that follow cover names that would leave the destination folder or
        // point elsewhere: parent steps, absolute and drive-relative paths, backslashes and
        // subfolders.
        QTest::newRow("parent folder") << "../zuv.ini" << false << recusado << "";
        QTest::newRow("parent inside") << "a/../../zuv.ini" << false << recusado << "";
        QTest::newRow("absolute") << "/etc/zuv.ini" << false << recusado << "";
        QTest::newRow("drive") << "C:zuv.ini" << false << recusado << "";
        QTest::newRow("backslashes") << "..\\zuv.ini" << false << recusado << "";
        QTest::newRow("sub folder") << "sub/zuv.ini" << false << recusado << "";
        // Files the program does not know, such as a shared library, are refused even at the
        // folder's top level.
        QTest::newRow("a library") << "libfbclient.so.2" << false << recusado << "";
        // An allowed name is still refused when the entry is a symbolic link.
        QTest::newRow("symbolic link") << "zuv.ini" << true << recusado << "";
    }
    void entryKinds()
    {
        QFETCH(QString, nome);
        QFETCH(bool, simbolico);
        QFETCH(int, tipo);
        QFETCH(QString, destino);
        EntradaZip e;
        e.nomeCompleto = nome;
        e.simbolico = simbolico;
        const ItemBackup item = ClassificarEntrada(e, QStringLiteral("loja.fdb"));
        QCOMPARE(int(item.tipo), tipo);
        // A refused item must carry a reason for the message; the destination name is only checked
        // for accepted items.
        if (item.tipo == TipoItemBackup::Recusado)
            QVERIFY(!item.motivo.isEmpty());
        else
            QCOMPARE(item.nomeDestino, destino);
    }

    void backupAndRestoreRoundTrip()
    {
        Instalacao i;
        // The accented name checks that text survives the backup and restore of the database.
        i.cliente(1, QString::fromUtf8("Gráfica Ávila"));
        const QString zip = i.pasta() + "copia.zip";
        ResultadoBackup r;
        // A "mono" installation asks nothing, so an empty prompt list proves there was no question
        // and no error.
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela, {}, &r));
        QVERIFY2(i.prompt.shown.isEmpty(), qPrintable(i.prompt.lastText()));
        QCOMPARE(nomes(zip), QStringList({"auxiliar.db", "rede.ini", "zuv.ini", "zuv.fdb"}));
        // On Unix Qt sets the User bits along with the Owner bits, so they are masked away. A file
        // with mode 0600 gives exactly ReadOwner|WriteOwner, and any group, other or execute bit
        // fails the comparison.
        QCOMPARE(QFileInfo(zip).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Working folders made during the backup must be gone on success.
        QVERIFY(temporarios(i.pasta()).isEmpty());
        // The data modules are back.
        QVERIFY(i.dm->conectado());
        QVERIFY(i.dm->tbConfig->active());

        // Work goes on after the backup...
        i.cliente(2, "Depois do backup");
        // Changes every kind of file after the backup, so the restore can be seen to bring each
        // one back.
        GravarAuxiliar(i.pasta() + "auxiliar.db", "v2");
        GravarIni("zuv", "Config", "TipoPedido", "OUTROS");

        // ...and the restore brings back the state of the archive.
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes(zip);
        o.destino = i.pasta();
        // Only the restore's own messages stay for the exact comparison below.
        i.prompt.shown.clear();
        QVERIFY(ExecutarRestauracao(o));
        QVERIFY(i.dm->conectado());
        QCOMPARE(i.clientes(), QStringList({QString::fromUtf8("Gráfica Ávila")}));
        QCOMPARE(MarcaAuxiliar(i.pasta() + "auxiliar.db"), QString("v1"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("NORMAL"));
        // The database is listed first, ahead of the other entries, which follow in archive order.
        QCOMPARE(i.prompt.texts(), QStringList({"Restauração concluída:\rzuv.fdb\rauxiliar.db\rrede.ini\rzuv.ini"}));
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    // The search result, the agenda and the open customer are back after a backup.
    void backupKeepsWhatTheWindowsShowed()
    {
        // The state of the open datasets is set up first, then the backup must put it back exactly
        // as it was.
        Instalacao i;
        i.cliente(1, "Ana");
        i.cliente(2, "Bia");
        Sql::exec(i.db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, STATUS) VALUES (10, 2, 'Registrado')");
        i.dm->qryCadastro->setSQL("SELECT * FROM cadastro ORDER BY nome");
        i.dm->qryCadastro->open();
        // Ordered by name, record 2 is Bia, which the check after the backup relies on.
        i.dm->qryCadastro->setRecNo(2);
        i.dm->qryPedidosPendentes->setSQL("SELECT * FROM pedidos WHERE STATUS = 'Registrado'");
        i.dm->qryPedidosPendentes->open();
        i.dm->tbCadastro->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = 2");
        i.dm->tbCadastro->open();
        QVERIFY(ExecutarBackup(i.pasta() + "copia.zip", VarianteBackup::Janela));
        QVERIFY2(i.prompt.shown.isEmpty(), qPrintable(i.prompt.lastText()));
        QVERIFY(i.dm->qryCadastro->active());
        QCOMPARE(i.dm->qryCadastro->recordCount(), 2);
        // Bia being current shows that the cursor position came back, not just that the query was
        // reopened.
        QCOMPARE(i.dm->qryCadastro->fieldByName("NOME")->asString(), QString("Bia"));
        QVERIFY(i.dm->qryPedidosPendentes->active());
        QCOMPARE(i.dm->qryPedidosPendentes->recordCount(), 1);
        QCOMPARE(i.dm->tbCadastro->fieldByName("NOME")->asString(), QString("Bia"));
    }

    void restoreToAnotherFolderOnlyWritesFiles()
    {
        Instalacao i;
        i.cliente(1, "Antes");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
        i.cliente(2, "Depois");
        QTemporaryDir outra;
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        // Only two entries are taken, written as plain files into the other folder.
        o.entradas = {"zuv.fdb", "zuv.ini"};
        o.destino = outra.path();
        // With pastaDoPrograma false the restore writes files only, so the live database keeps the
        // row added after the backup.
        o.pastaDoPrograma = false;
        QVERIFY(ExecutarRestauracao(o));
        QVERIFY(QFileInfo(outra.path() + "/zuv.fdb").isFile());
        QVERIFY(QFileInfo(outra.path() + "/zuv.ini").isFile());
        QCOMPARE(i.clientes(), QStringList({"Antes", "Depois"}));   // the live database is untouched
    }

    // "Outra pasta" chosen where the database in use lives: the checked way, never a plain copy.
    void restoreIntoTheDatabaseFolderIsChecked_data()
    {
        // Each row either restores a genuine backup or a database file made of generated bytes.
        QTest::addColumn<bool>("valido");
        QTest::newRow("random bytes as the database") << false;
        QTest::newRow("a real backup") << true;
    }
    void restoreIntoTheDatabaseFolderIsChecked()
    {
        QFETCH(bool, valido);
        // The database lives outside the program folder, so choosing its folder as "another
        // folder" must still go through the checked replacement.
        Instalacao i(QStringLiteral("mono"), true);
        QVERIFY(!MesmoCaminho(i.pasta(), ProgramFolder()));
        i.cliente(1, "Antes");
        const QString zip = ProgramFolder() + "copia.zip";
        if (valido) {
            QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
            QVERIFY(nomes(zip).contains("zuv.fdb"));
        } else {
            QByteArray aleatorio;
            for (int n = 0; n < 200 * 1024; ++n)
                aleatorio.append(char((n * 7919 + (n >> 5) * 131) % 253));
            // A raw archive whose zuv.fdb is not a database, written without the program's checks.
            zipCru(zip, {{"zuv.fdb", aleatorio}});
        }
        i.cliente(2, "Depois");
        const QByteArray antes = valido ? QByteArray() : ler(i.banco.path());
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb"};
        o.destino = i.pasta();
        // pastaDoPrograma is false, yet the destination holds the database in use, so the checked
        // path must apply.
        o.pastaDoPrograma = false;
        i.prompt.shown.clear();
        // Succeeds only for the genuine backup.
        QCOMPARE(ExecutarRestauracao(o), valido);
        QVERIFY(i.dm->conectado());
        if (valido) {
            QCOMPARE(i.prompt.texts(), QStringList({"Restauração concluída:\rzuv.fdb"}));
            QCOMPARE(i.clientes(), QStringList({"Antes"}));
        } else {
            // The damaged database is refused with one message, and both rows show that the live
            // database was not replaced.
            QCOMPARE(i.prompt.texts().size(), 1);
            QVERIFY2(i.prompt.lastText().startsWith("A restauração não foi feita:\rO banco de dados do arquivo de "
                                                    "backup está danificado ou não pôde ser aberto"),
                     qPrintable(i.prompt.lastText()));
            QCOMPARE(i.clientes(), QStringList({"Antes", "Depois"}));
        }
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    // An archive of another installation: its database comes back where this machine
    // keeps its own, and this machine's rede.ini connection stays.
    void archiveOfAnotherInstallationKeepsThisConnection()
    {
        Instalacao i(QStringLiteral("mono"), true);
        i.cliente(1, "Da outra loja");
        const QString zipBanco = ProgramFolder() + "banco.zip";
        // Makes a genuine database file to stand for the other installation's.
        QVERIFY(ExecutarBackup(zipBanco, VarianteBackup::Janela));
        i.cliente(2, "Desta loja");
        const QString zip = ProgramFolder() + "outra-loja.zip";
        // The other installation's rede.ini names a server role, another path, host and user.
        zipCru(zip, {{"zuv.fdb", entrada(zipBanco, "zuv.fdb")},
                     {"rede.ini", "[ServerEngine]\r\nTipoConfig=servidor\r\nlocalbdd=/opt/zuv/\r\n"
                                  "[Config]\r\nDatabase=/opt/zuv/zuv.fdb\r\nHostname=servidor-antigo\r\n"
                                  "User=OUTRO\r\n[Estilo]\r\nOpcao=2\r\n"}});
        // A local password, which must survive the restore of a rede.ini that has none.
        GravarIni("rede", "Config", "Pass", "segredo-local");
        const QByteArray redeAntes = ler(CaminhoIni("rede"));
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb", "rede.ini"};
        o.destino = ProgramFolder();
        i.prompt.shown.clear();
        QVERIFY(ExecutarRestauracao(o));
        QCOMPARE(i.prompt.texts(), QStringList({"Restauração concluída:\rzuv.fdb\rrede.ini"}));
        QVERIFY(i.dm->conectado());
        QCOMPARE(i.clientes(), QStringList({"Da outra loja"}));
        // The connection keys are this machine's: Database points to the local database, not
        // /opt/zuv, Hostname is empty, and User and localbdd are gone.
        QCOMPARE(LerIni("rede", "Config", "Database"), i.banco.path());
        QCOMPARE(LerIni("rede", "Config", "Hostname"), QString());
        QCOMPARE(LerIni("rede", "Config", "Pass"), QString("segredo-local"));
        QVERIFY(!IniFile(CaminhoIni("rede")).valueExists("Config", "User"));
        // The role stays "mono" even though the archive said "servidor".
        QCOMPARE(LerIni("rede", "ServerEngine", "TipoConfig"), QString("mono"));
        QVERIFY(!IniFile(CaminhoIni("rede")).valueExists("ServerEngine", "localbdd"));
        QCOMPARE(LerIni("rede", "Estilo", "Opcao"), QString("2"));   // the rest comes from the archive
        // The file did change, so the archive's other sections were written.
        QVERIFY(redeAntes != ler(CaminhoIni("rede")));
    }

    // Success is said only when every step succeeded; a restore done in part names what was.
    void restoreTellsWhatWasDone_data()
    {
        QTest::addColumn<QString>("falha");
        // A folder at the place of zuv.ini makes its replacement fail.
        QTest::newRow("a settings file cannot be replaced") << "renomear";
        // The files are replaced, but the database cannot be opened afterward.
        QTest::newRow("the restored database cannot be opened") << "reconectar";
    }
    void restoreTellsWhatWasDone()
    {
        QFETCH(QString, falha);
        Instalacao i;
        i.cliente(1, "Antes");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
        i.cliente(2, "Depois");
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb", "zuv.ini"};
        o.destino = i.pasta();
        ProgressoBackup progresso;
        // The database is replaced before zuv.ini, so this failure leaves a restore done in part.
        if (falha == "renomear") {
            // A folder in the way of zuv.ini: its rename fails after the database was replaced.
            QVERIFY(QFile::remove(i.pasta() + "zuv.ini"));
            QVERIFY(QDir().mkpath(i.pasta() + "zuv.ini/dentro"));
        } else {
            // At 100 percent the files are already in place; pointing Database at a missing file
            // then makes only the reconnection fail.
            progresso = [](int p, const QString &) {
                if (p == 100)
                    GravarIni("rede", "Config", "Database", ProgramFolder() + "sumiu.fdb");
            };
        }
        i.prompt.shown.clear();
        ResultadoRestauracao r;
        // Both rows return false, and no message may claim the restore was complete.
        QVERIFY(!ExecutarRestauracao(o, progresso, &r));
        for (const QString &t : i.prompt.texts())
            QVERIFY2(!t.startsWith("Restauração concluída"), qPrintable(t));
        if (falha == "renomear") {
            // Only the database was replaced, and the single failure is zuv.ini's.
            QCOMPARE(r.restauradas, QStringList({"zuv.fdb"}));
            QCOMPARE(r.falhas.size(), 1);
            QCOMPARE(i.prompt.texts().size(), 1);
            QVERIFY2(i.prompt.lastText().startsWith("A restauração foi feita somente em parte.\r\rRestaurados:\rzuv.fdb"
                                                    "\r\rNão restaurados:\rzuv.ini: "),
                     qPrintable(i.prompt.lastText()));
            QVERIFY(i.dm->conectado());
            // The connected database is the restored one, since "Depois" is gone.
            QCOMPARE(i.clientes(), QStringList({"Antes"}));
        } else {
            // Both files count as restored, yet two messages appear: the connection's "not found"
            // first, then the summary saying the program could not open the database.
            QCOMPARE(r.restauradas, QStringList({"zuv.fdb", "zuv.ini"}));
            QCOMPARE(i.prompt.texts().size(), 2);
            QVERIFY(i.prompt.texts().first().startsWith(QString::fromUtf8("Banco de dados não encontrado:\r")));
            QVERIFY2(i.prompt.lastText().startsWith("Os arquivos foram restaurados:\rzuv.fdb\rzuv.ini\r\rmas o "
                                                    "programa não conseguiu abrir"),
                     qPrintable(i.prompt.lastText()));
        }
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    void networkPasswordNotArchivedButKept()
    {
        Instalacao i;
        GravarIni("rede", "Config", "Pass", "segredo-123");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
        // The archived rede.ini keeps the other keys but has no Pass key at all.
        const QByteArray rede = entrada(zip, "rede.ini");
        QVERIFY(rede.contains("TipoConfig=mono"));
        QVERIFY(!rede.contains("segredo-123"));
        QVERIFY(!rede.contains("Pass"));
        // The backup leaves the password in the live file untouched.
        QCOMPARE(LerIni("rede", "Config", "Pass"), QString("segredo-123"));

        // Restoring that rede.ini keeps the password in use, readable by the owner only.
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"rede.ini"};
        o.destino = i.pasta();
        // Restores the rede.ini that has no password over the live one.
        QVERIFY(ExecutarRestauracao(o));
        QCOMPARE(LerIni("rede", "Config", "Pass"), QString("segredo-123"));
        // Same mask as in the round trip: only the owner may read and write.
        QCOMPARE(QFileInfo(CaminhoIni("rede")).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void failedBackupLeavesNoArchive_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::newRow("database in use") << "em uso";
        QTest::newRow("database missing") << "ausente";
    }
    void failedBackupLeavesNoArchive()
    {
        QFETCH(QString, falha);
        Instalacao i;
        QSqlDatabase outra;
        // "em uso" opens a second connection that counts as another workstation; "ausente" points
        // Database at a file that does not exist.
        if (falha == "em uso")
            outra = i.banco.connection("outra estação");
        else
            GravarIni("rede", "Config", "Database", i.pasta() + "sumiu.fdb");
        // An archive of the same name from before stays as it was.
        const QString antiga = i.pasta() + "antiga.zip";
        // An older archive with the same name must survive the failed backup byte for byte.
        gravar(antiga, "backup anterior");
        QVERIFY(!ExecutarBackup(antiga, VarianteBackup::Janela));
        // Both failures end with the same closing message, titled "ERRO NO BACKUP".
        QCOMPARE(i.prompt.texts().last(), kSemBancoJanela);
        QCOMPARE(i.prompt.shown.last().title, QString("ERRO NO BACKUP"));
        if (falha == "ausente") {
            // Reconnecting reports the missing file and makes no empty database in its place.
            QCOMPARE(i.prompt.texts().size(), 2);
            // Reconnecting reports the missing database first, and no empty database file is
            // created under that name.
            QVERIFY(i.prompt.texts().first().startsWith(QString::fromUtf8("Banco de dados não encontrado:\r")));
            QVERIFY(!QFileInfo::exists(i.pasta() + "sumiu.fdb"));
        } else {
            QCOMPARE(i.prompt.texts().size(), 1);
        }
        QCOMPARE(ler(antiga), QByteArray("backup anterior"));
        // The only zip left in the folder is the older one, so no partial archive remains.
        QCOMPARE(QDir(i.pasta()).entryList({"*.zip"}), QStringList({"antiga.zip"}));
        QVERIFY(temporarios(i.pasta()).isEmpty());
        if (falha == "em uso")
            QVERIFY(i.dm->conectado());   // reconnected after the failure
    }

    // A flush the disk refuses (a network folder tells of its full disk only then)
    // is never told as done: an archive not yet on the disk keeps the older one of
    // its name, a restore's record not on the disk (file and folder) stops it
    // before anything is replaced, a file put in place unconfirmed is told so.
    void refusedFlushIsTold_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("outraPasta");       // the archive or the restored zuv.ini goes to another folder
        QTest::addColumn<QStringList>("padroes");   // {programa}, {outra}: the folders (no '/' at the end)
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("texto");         // told; {programa}, {outra} as above (native)
        QTest::addColumn<bool>("alterou");          // the archive or zuv.ini was replaced
        // Told when the archive could not be flushed before taking its name; the disk-full wording
        // is filled in for ENOSPC.
        const QString naoGravado = QString::fromUtf8("Não foi possível gravar o arquivo {outra}/copia.zip no disco: não "
                                                     "há espaço livre no disco");
        // Told when the archive already has its name but its flush or its folder's flush is
        // refused.
        const QString naoConfirmado = QString::fromUtf8("O arquivo {outra}/copia.zip foi gravado, mas o disco não "
                                                        "confirmou a gravação: erro de gravação no disco\rNão conte com "
                                                        "ele: faça o backup novamente.");
        // %1 receives the wording of the refused flush's error.
        const QString semRegistro = QString::fromUtf8("A restauração não foi feita:\rNão foi possível gravar o registro "
                                                      "da restauração na pasta do programa {programa}/: %1.\rA "
                                                      "restauração foi interrompida antes de substituir qualquer "
                                                      "arquivo: nada foi alterado.");
        // The refusal hits the archive inside the working folder, before the rename, so the older
        // archive of that name stays (alterou false).
        QTest::newRow("backup: the archive, before it takes its name")
            << true << true << QStringList{"{outra}/.zuv-backup-*/copia.zip"} << ENOSPC << naoGravado << false;
        // The refusal comes after the rename, so the archive was replaced but is reported as
        // unconfirmed.
        QTest::newRow("backup: the archive, by its new name")
            << true << true << QStringList{"{outra}/copia.zip"} << EIO << naoConfirmado << true;
        // The refusal hits the folder's flush after the rename, which also reports the archive as
        // unconfirmed.
        QTest::newRow("backup: the archive's folder") << true << true << QStringList{"{outra}"} << EIO << naoConfirmado << true;
        // The patterns match the restore's journal files in the program folder; the refusal stops
        // the restore before anything is replaced.
        QTest::newRow("restore: its record")
            << false << false << QStringList{"{programa}/#*", "{programa}/.zuv-restauracao-*.diario*"} << ENOSPC
            << semRegistro.arg(QString::fromUtf8("não há espaço livre no disco")) << false;
        // The refusal hits the program folder itself, which also stops the restore before any
        // replacement.
        QTest::newRow("restore: its record's folder")
            << false << false << QStringList{"{programa}"} << EIO
            << semRegistro.arg(QString::fromUtf8("erro de gravação no disco")) << false;
        // zuv.ini is replaced in the other folder, then that folder's flush is refused, so the
        // restore is reported done in part.
        QTest::newRow("restore into another folder: that folder")
            << false << true << QStringList{"{outra}"} << EIO
            << QString::fromUtf8("A restauração foi feita somente em parte.\r\rNão restaurados:\rzuv.ini: O arquivo "
                                 "{outra}/zuv.ini foi substituído, mas o disco não confirmou a gravação: erro de "
                                 "gravação no disco")
            << true;
    }
    void refusedFlushIsTold()
    {
        QFETCH(bool, backup);
        QFETCH(bool, outraPasta);
        QFETCH(QStringList, padroes);
        QFETCH(int, erro);
        QFETCH(QString, texto);
        QFETCH(bool, alterou);
        // When this returns false the row ends here without checking anything.
        if (!ContinuarComFlushRecusavel())
            return;
        Instalacao i;
        QTemporaryDir outra;
        // cleanPath drops the trailing slash, so "{programa}/…" patterns and texts carry a single
        // '/'.
        const QString programa = QDir::cleanPath(ProgramFolder());
        // Worked example: a backup row with outraPasta gives outra/copia.zip, and a restore row
        // without it gives programa/zuv.ini.
        const QString alvo = (outraPasta ? outra.path() : programa) + (backup ? "/copia.zip" : "/zuv.ini");
        const QString zip = i.pasta() + "copia.zip";
        if (backup) {
            gravar(alvo, "backup anterior");
        } else {
            // The archive to restore from is made before any flush is refused, so only the restore
            // meets the refusals.
            QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
            // The mark tells afterward whether the restore replaced this zuv.ini.
            gravar(alvo, "[Teste]\r\nMarca=local\r\n");
        }
        const QByteArray antes = ler(alvo);
        // The patterns use the paths with '/', while expected texts use native separators, chosen
        // by the second argument.
        const auto nomear = [&](QString t, bool nativos) {
            return t.replace("{programa}", nativos ? QDir::toNativeSeparators(programa) : programa)
                .replace("{outra}", nativos ? QDir::toNativeSeparators(outra.path()) : outra.path());
        };
        for (QString &p : padroes)
            p = nomear(p, false);
        i.prompt.shown.clear();
        {
            FlushRecusado recusado(padroes, erro);
            QVERIFY(recusado.ok());
            if (backup) {
                QVERIFY(!ExecutarBackup(alvo, VarianteBackup::Janela));
            } else {
                OpcoesRestauracao o;
                o.arquivoZip = zip;
                o.entradas = {"zuv.ini"};
                o.destino = QFileInfo(alvo).absolutePath();
                // The program folder rows take the checked path, and the other-folder row writes
                // plain files.
                o.pastaDoPrograma = !outraPasta;
                QVERIFY(!ExecutarRestauracao(o));
            }
        }
        // Exactly one message, with the folders filled in.
        QCOMPARE(i.prompt.texts(), QStringList{nomear(texto, true)});
        // The program writes zuv.ini itself as it reconnects: the mark tells what the restore did.
        QCOMPARE(backup ? ler(alvo) != antes : IniFile(alvo).readString("Teste", "Marca") != "local", alterou);
        // Neither folder may keep a working folder after the refused flush.
        QVERIFY(temporarios(outra.path()).isEmpty());
        QVERIFY(temporarios(programa).isEmpty());
    }

    void hostileArchiveWritesNothingOutside()
    {
        QTemporaryDir raiz;
        const QString programa = raiz.path() + "/programa/";
        const QString fora = raiz.path() + "/fora/";
        QVERIFY(QDir().mkpath(programa) && QDir().mkpath(fora));
        qputenv("ZUV_HOME", programa.toLocal8Bit());
        FakePrompt prompt;
        const QString zip = raiz.path() + "/hostil.zip";
        // Besides one valid zuv.ini, the entries climb out of the folder, name absolute paths, and
        // include a symbolic link to a file outside and a library.
        zipCru(zip, {{"../fora.ini", "a"},
                     {(fora + "absoluto.ini").toUtf8(), "b"},
                     {"x/../../../fora/subiu.ini", "c"},
                     {"eng.ini", fora.toUtf8() + "eng.ini", true},
                     {"libfbclient.so.2", "codigo"},
                     {"zuv.ini", "[Config]\nTipoPedido=OUTROS\n"}});
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes(zip);
        o.destino = programa;
        ResultadoRestauracao r;
        // The result is false because entries were refused, while the valid entry is still
        // restored.
        QVERIFY(!ExecutarRestauracao(o, {}, &r));
        QCOMPARE(r.restauradas, QStringList({"zuv.ini"}));
        QCOMPARE(r.recusadas.size(), 5);
        QCOMPARE(QDir(fora).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Nothing new appears next to the program folder either.
        QCOMPARE(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"fora", "hostil.zip", "programa"}));
        // The program folder holds only zuv.ini: no working folder, no link, no library.
        QCOMPARE(QDir(programa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"zuv.ini"}));
        QVERIFY(!QFileInfo(programa + "zuv.ini").isSymLink());
        // The refusal notice comes first and names the first refused entry with its reason.
        QVERIFY(prompt.texts().first().startsWith("Itens não restaurados:\r../fora.ini: "));
        qunsetenv("ZUV_HOME");
    }

    // An archive of junk: the refused names are counted, a few shown, in one short box.
    void manyRefusedEntriesToldByCount()
    {
        QTemporaryDir dir;
        qputenv("ZUV_HOME", dir.path().toLocal8Bit());
        FakePrompt prompt;
        QList<ItemCru> itens;
        // Zero-padded names give lixo-00000 to lixo-39999, so the first shown is predictable.
        for (int n = 0; n < 40000; ++n)
            itens << ItemCru{QString("lixo-%1.txt").arg(n, 5, 10, QChar('0')).toUtf8(), "x"};
        itens << ItemCru{"zuv.ini", "[Config]\nTipoPedido=OUTROS\n"};
        const QString zip = dir.path() + "/lixo.zip";
        zipCru(zip, itens);
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes(zip);
        o.destino = dir.path();
        ResultadoRestauracao r;
        QVERIFY(!ExecutarRestauracao(o, {}, &r));
        QCOMPARE(r.recusadas.size(), 40000);
        QCOMPARE(r.restauradas, QStringList({"zuv.ini"}));
        const QString aviso = prompt.texts().first();
        // The notice starts with the count, then the first names with their reasons.
        QVERIFY2(aviso.startsWith("Itens não restaurados: 40000. Os primeiros:\rlixo-00000.txt: "), qPrintable(aviso));
        // Ten names are shown, so 40000 - 10 = 39990 are counted as the rest.
        QVERIFY(aviso.endsWith("\r... e mais 39990."));
        // One '\r' after the header line, one before each of the ten names joined after it, and
        // one before the closing count: 11 in all.
        QCOMPARE(aviso.count('\r'), 11);
        // The valid zuv.ini is still restored and reported last.
        QCOMPARE(prompt.lastText(), QString("Restauração concluída:\rzuv.ini"));
        qunsetenv("ZUV_HOME");
    }

    void damagedEntryReplacesNothing()
    {
        QTemporaryDir dir;
        qputenv("ZUV_HOME", dir.path().toLocal8Bit());
        const QString p = dir.path() + '/';
        gravar(p + "zuv.ini", "atual");
        gravar(p + "auxiliar.db", "listas atuais");
        const QString zip = p + "danificado.zip";
        const QByteArray conteudo = "[Config]\nTipoPedido=CONTEUDO-DO-BACKUP\n";
        // Both entries are stored uncompressed, so the text can be found in the raw bytes.
        zipCru(zip, {{"auxiliar.db", "listas do backup", false, true}, {"zuv.ini", conteudo, false, true}});
        QByteArray bytes = ler(zip);
        const int pos = bytes.indexOf("CONTEUDO-DO-BACKUP");
        QVERIFY(pos > 0);
        // Changing one letter keeps the length, but the checksum no longer matches.
        bytes[pos] = 'X';   // the stored bytes no longer match their CRC
        gravar(zip, bytes);

        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.ini"};
        o.destino = p;
        // The lower-level call throws ZuvError instead of showing a message, and the live zuv.ini
        // keeps "atual".
        QVERIFY_THROWS_EXCEPTION(ZuvError, RestaurarArquivoBackup(o));
        QCOMPARE(ler(p + "zuv.ini"), QByteArray("atual"));
        QVERIFY(temporarios(p).isEmpty());
        qunsetenv("ZUV_HOME");
    }

    // A bad entry is found before anything is replaced, the good ones included.
    void badEntriesReplaceNothing_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("motivo");
        // Generated bytes shared by the rows that need content which is not a valid file.
        QByteArray aleatorio;
        for (int i = 0; i < 64 * 1024; ++i)
            aleatorio.append(char((i * 7919 + (i >> 3) * 31) % 251));
        QTemporaryDir d;
        // Makes a lookup file without its lists for the "faltam as tabelas" row, in a temporary
        // folder removed when data setup ends.
        GravarAuxiliar(d.path() + "/sem-listas.db", "x", 0);
        QTest::newRow("lookup file of random bytes") << "auxiliar.db" << aleatorio << "não é um arquivo de tabelas auxiliares";
        QTest::newRow("lookup file without its lists") << "auxiliar.db" << ler(d.path() + "/sem-listas.db") << "faltam as tabelas";
        // 4096 bytes over TamanhoMaximoAuxiliar, all zeros.
        QTest::newRow("lookup file of zeros") << "auxiliar.db" << QByteArray(TamanhoMaximoAuxiliar + 4096, '\0') << "grande demais";
        QTest::newRow("settings of random bytes") << "rede.ini" << aleatorio << "não é um arquivo de configuração";
        // One byte over the settings limit.
        QTest::newRow("settings too large") << "eng.ini" << QByteArray(TamanhoMaximoIni + 1, ' ') << "grande demais";
    }
    void badEntriesReplaceNothing()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, dados);
        QFETCH(QString, motivo);
        Instalacao i;
        const QByteArray rede = ler(i.pasta() + "rede.ini");
        const QString zip = i.pasta() + "ruim.zip";
        // The valid zuv.ini comes first, so the checks of the bad entry must run before zuv.ini is
        // replaced.
        zipCru(zip, {{"zuv.ini", "[Config]\nTipoPedido=OUTROS\n"}, {nome.toUtf8(), dados}});
        // The large rows compress well, so the archive stays small while the entry's own size
        // exceeds the limit.
        QVERIFY(QFileInfo(zip).size() < dados.size() / 2 || dados.size() < 100000);
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes(zip);
        o.destino = i.pasta();
        try {
            RestaurarArquivoBackup(o);
            QFAIL("restored");
        } catch (const ZuvError &e) {
            // The message must give both the reason and the entry's name.
            QVERIFY2(e.message().contains(motivo), qPrintable(e.message()));
            QVERIFY(e.message().contains(nome));
        }
        // Every file keeps its earlier state: the auxiliar mark, TipoPedido, rede.ini's bytes, and
        // no eng.ini.
        QCOMPARE(MarcaAuxiliar(i.pasta() + "auxiliar.db"), QString("v1"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("NORMAL"));
        QCOMPARE(ler(i.pasta() + "rede.ini"), rede);
        QVERIFY(!QFileInfo::exists(i.pasta() + "eng.ini"));
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    void restoreRefusedWhileAnotherConnectionIsOpen()
    {
        Instalacao i;
        i.cliente(1, "Antes");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
        i.cliente(2, "Depois");
        // A second connection from another "workstation".
        QSqlDatabase outra = i.banco.connection("outra estação");
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb", "zuv.ini"};
        o.destino = i.pasta();
        // Changed after the backup, so an unwanted write of zuv.ini would show.
        GravarIni("zuv", "Config", "TipoPedido", "MUDADO");
        QVERIFY(!ExecutarRestauracao(o));
        // The number of other connections is given in the message.
        QVERIFY(i.prompt.lastText().startsWith("A restauração não foi feita:\rHá outras conexões ao banco de dados (1)."));
        QCOMPARE(i.clientes(), QStringList({"Antes", "Depois"}));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("MUDADO"));   // nothing else written either
        QVERIFY(i.dm->conectado());
    }

    // zuv.fdb a link to the database on another disk: the backup copies the file it
    // leads to; a restore replaces that file in its own folder, with the same checks
    // for other programs attached to it, and the link stays. A link that leads
    // nowhere is refused with its reason and nothing is made in its place.
    void restoreOverALinkedDatabase_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("alone") << "sozinho";
        QTest::newRow("another program attached to the file") << "outro";
        QTest::newRow("the disk not mounted") << "desmontado";
    }
    void restoreOverALinkedDatabase()
    {
        QFETCH(QString, caso);
        Instalacao i;
        // The path in the settings, which becomes a link to the database's real file.
        const QString link = i.banco.path();
        const QString disco = i.pasta() + "disco/";
        const QString real = disco + "zuv.fdb";
        // The database is closed before its file is moved and reopened through the link.
        i.dm->FecharArquivos();
        QVERIFY(QDir().mkpath(disco));
        QVERIFY(QFile::rename(link, real));
        QVERIFY(QFile::link(real, link));
        i.dm->AbrirBaseDados();
        i.cliente(1, "Antes");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY2(ExecutarBackup(zip, VarianteBackup::Janela), qPrintable(i.prompt.lastText()));
        QVERIFY(nomes(zip).contains("zuv.fdb"));
        i.cliente(2, "Depois");
        // The inode of the real file shows later whether the restore replaced it or left it as it
        // was.
        struct stat antes {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &antes), 0);

        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb"};
        o.destino = i.pasta();
        i.prompt.shown.clear();
        if (caso == "sozinho") {
            QVERIFY2(ExecutarRestauracao(o), qPrintable(i.prompt.texts().join(" | ")));
            QCOMPARE(i.prompt.texts(), QStringList{"Restauração concluída:\rzuv.fdb"});
            // The link still leads to the same place.
            QCOMPARE(QFileInfo(link).symLinkTarget(), real);
            struct stat depois {};
            QCOMPARE(::stat(QFile::encodeName(real).constData(), &depois), 0);
            // A new inode means the real file was replaced by another file, not rewritten in
            // place.
            QVERIFY(depois.st_ino != antes.st_ino);
            QCOMPARE(i.clientes(), QStringList({"Antes"}));
            // The working folder was made next to the real file and was removed.
            QVERIFY(temporarios(disco).isEmpty());
            QVERIFY(temporarios(i.pasta()).isEmpty());
            return;
        }
        if (caso == "outro") {
            // The other program attaches to the real path, not through the link, and is still
            // counted.
            ConexaoFirebird c = i.banco.conexao();
            c.database = real;
            AbrirConexaoFirebird("outro programa", c);
            QVERIFY(!ExecutarRestauracao(o));
            RemoverConexaoFirebird("outro programa");
            QVERIFY2(i.prompt.lastText().startsWith("A restauração não foi feita:\rHá outras conexões ao banco de dados (1)."),
                     qPrintable(i.prompt.lastText()));
            QCOMPARE(QFileInfo(link).symLinkTarget(), real);
            struct stat depois {};
            QCOMPARE(::stat(QFile::encodeName(real).constData(), &depois), 0);
            // Same inode: the refused restore did not touch the file.
            QCOMPARE(depois.st_ino, antes.st_ino);
            QCOMPARE(i.clientes(), QStringList({"Antes", "Depois"}));
            return;
        }
        // Moving the folder away leaves the link leading nowhere, as with an unmounted disk.
        i.dm->FecharArquivos();
        QVERIFY(QDir().rename(disco, i.pasta() + "fora"));
        QVERIFY(!ExecutarRestauracao(o));
        const QString motivo = QString::fromUtf8("é um atalho (link) para %1, que não foi encontrado")
                                   .arg(QDir::toNativeSeparators(real));
        QVERIFY2(i.prompt.lastText().startsWith(QString::fromUtf8("A restauração não foi feita:\rO arquivo %1 não pode ser substituído: ")
                                                    .arg(QDir::toNativeSeparators(link)) + motivo),
                 qPrintable(i.prompt.lastText()));
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        // The restore must not make the missing folder again.
        QVERIFY(!QFileInfo::exists(disco));
        QVERIFY(temporarios(i.pasta()).isEmpty());
        // The disk back, the database is the one that was there.
        QVERIFY(QDir().rename(i.pasta() + "fora", disco));
        i.dm->AbrirBaseDados();
        QCOMPARE(i.clientes(), QStringList({"Antes", "Depois"}));
    }

    // zuv.ini a link to a file in another folder (or on another disk): the restore
    // writes that file and the link stays.
    void restoreOverALinkedSettingsFile_data()
    {
        QTest::addColumn<bool>("outroDisco");
        QTest::newRow("same disk") << false;
        QTest::newRow("another disk") << true;
    }
    void restoreOverALinkedSettingsFile()
    {
        QFETCH(bool, outroDisco);
        // /dev/shm is a separate filesystem on Linux, so the replacement cannot be a plain rename
        // across disks.
        QTemporaryDir fora(outroDisco ? QStringLiteral("/dev/shm/zuv-XXXXXX") : QString());
        if (outroDisco && !fora.isValid())
            QSKIP("no /dev/shm here");
        Instalacao i;
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY(ExecutarBackup(zip, VarianteBackup::Janela));
        const QString link = i.pasta() + "zuv.ini";
        // The real file is in a subfolder on the same disk, or in /dev/shm.
        const QString real = (outroDisco ? fora.path() + "/" : i.pasta() + "config/") + "zuv.ini";
        QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
        gravar(real, "[Config]\nTipoPedido=LOCAL\n");
        QVERIFY(QFile::remove(link));
        // zuv.ini becomes a link to the real file, which holds TipoPedido=LOCAL.
        QVERIFY(QFile::link(real, link));

        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.ini"};
        o.destino = i.pasta();
        i.prompt.shown.clear();
        QVERIFY2(ExecutarRestauracao(o), qPrintable(i.prompt.texts().join(" | ")));
        QCOMPARE(i.prompt.texts(), QStringList{"Restauração concluída:\rzuv.ini"});
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        // The file the link leads to now holds the archived zuv.ini.
        QCOMPARE(ler(real), entrada(zip, "zuv.ini"));
        QVERIFY(ler(real).contains("TipoPedido=NORMAL"));
        QVERIFY(temporarios(i.pasta()).isEmpty());
        // The folder of the real file keeps no working folder.
        QVERIFY(temporarios(QFileInfo(real).absolutePath()).isEmpty());
    }

    // zuv.ini, rede.ini and auxiliar.db links to files on another disk (a shop's
    // settings kept apart): the backup holds what they lead to under their own names
    // (rede.ini without the password); a restore puts the archive's files in their
    // places with the owner and mode they had, and the links stay.
    void linkedSettingsFilesBackedUpAndRestored()
    {
        QTemporaryDir fora(QStringLiteral("/dev/shm/zuv-XXXXXX"));
        if (!fora.isValid())
            QSKIP("no /dev/shm here");
        Instalacao i;
        GravarIni("rede", "Config", "Pass", "segredo-123");
        const QStringList ligados{"auxiliar.db", "rede.ini", "zuv.ini"};
        // Each file is moved to the other disk and replaced by a link to it.
        for (const QString &nome : ligados) {
            const QString real = fora.path() + "/" + nome;
            QVERIFY(QFile::copy(i.pasta() + nome, real));
            QVERIFY(QFile::remove(i.pasta() + nome));
            QVERIFY(QFile::link(real, i.pasta() + nome));
        }
        const QByteArray zuvIni = ler(fora.path() + "/zuv.ini");
        const QByteArray auxiliarDb = ler(fora.path() + "/auxiliar.db");
        const QString zip = i.pasta() + "copia.zip";
        QVERIFY2(ExecutarBackup(zip, VarianteBackup::Janela), qPrintable(i.prompt.lastText()));
        // The archive holds the linked files' content under their own names, not the links.
        QCOMPARE(nomes(zip), QStringList({"auxiliar.db", "rede.ini", "zuv.ini", "zuv.fdb"}));
        QCOMPARE(entrada(zip, "zuv.ini"), zuvIni);
        QCOMPARE(entrada(zip, "auxiliar.db"), auxiliarDb);
        QVERIFY(entrada(zip, "rede.ini").contains("TipoConfig=mono"));
        QVERIFY(!entrada(zip, "rede.ini").contains("segredo-123"));

        // The shop goes on; its files belong to its own user, each with its mode.
        GravarIni("zuv", "Config", "TipoPedido", "OUTROS");
        GravarIni("rede", "Estilo", "Opcao", "3");
        GravarAuxiliar(fora.path() + "/auxiliar.db", "v2");
        // Only root can give files to another user; otherwise owners are checked against the
        // runner.
        const bool root = ::geteuid() == 0;
        // A uid and gid different from the runner's.
        constexpr uid_t kLoja = 4242;
        // Different modes per file, so a restore that used one fixed mode would fail.
        const QList<QPair<QString, mode_t>> modos{{"auxiliar.db", 0640}, {"rede.ini", 0600}, {"zuv.ini", 0604}};
        for (const auto &[nome, modo] : modos) {
            const QByteArray real = QFile::encodeName(fora.path() + "/" + nome);
            QCOMPARE(::chmod(real.constData(), modo), 0);
            if (root)
                QCOMPARE(::chown(real.constData(), kLoja, kLoja), 0);
        }

        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = ligados;
        o.destino = i.pasta();
        i.prompt.shown.clear();
        QVERIFY2(ExecutarRestauracao(o), qPrintable(i.prompt.texts().join(" | ")));
        QCOMPARE(i.prompt.texts(), QStringList{"Restauração concluída:\rauxiliar.db\rrede.ini\rzuv.ini"});
        for (const auto &[nome, modo] : modos) {
            const QString real = fora.path() + "/" + nome;
            QCOMPARE(QFileInfo(i.pasta() + nome).symLinkTarget(), real);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
            // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and
            // sticky bits.
            QCOMPARE(st.st_mode & 07777, modo);
            // The owner is kept: 4242 when run as root, the runner otherwise.
            QCOMPARE(st.st_uid, root ? kLoja : ::geteuid());
            QCOMPARE(st.st_gid, root ? gid_t(kLoja) : ::getegid());
        }
        QCOMPARE(ler(fora.path() + "/zuv.ini"), zuvIni);
        QCOMPARE(MarcaAuxiliar(fora.path() + "/auxiliar.db"), QString("v1"));
        // The Estilo section added after the backup is gone, while this machine's password stays.
        QCOMPARE(LerIni("rede", "Estilo", "Opcao"), QString());
        QCOMPARE(LerIni("rede", "Config", "Pass"), QString("segredo-123"));   // this machine's, kept
        QVERIFY(temporarios(i.pasta()).isEmpty());
        QVERIFY(temporarios(fora.path()).isEmpty());
    }

    // A file of the program folder that is a link leading nowhere (its disk not
    // mounted): one of the shop's own is not left out of a backup without a word,
    // the backup says why and is not written; a stray one the patterns take (a
    // language file left behind) is left out and named, the shop's data backed up.
    void linkLeadingNowhere_data()
    {
        // Whether the backup must stop for this name, or only leave the file out.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("settings") << "zuv.ini" << true;
        QTest::newRow("lookup lists") << "auxiliar.db" << true;
        QTest::newRow("a language file") << "esp.ini" << false;
        QTest::newRow("a stray data file") << "VELHO.DAT" << false;
    }
    void linkLeadingNowhere()
    {
        QFETCH(QString, nome);
        QFETCH(bool, recusa);
        Instalacao i;
        // The link leads into a folder that does not exist.
        const QString sumido = i.pasta() + "disco/" + nome;
        // For names the installation does not have, the remove finds nothing, which is why its
        // result is not checked.
        QFile::remove(i.pasta() + nome);
        QVERIFY(QFile::link(sumido, i.pasta() + nome));
        const QString zip = i.pasta() + "copia.zip";
        const QString motivo = QString::fromUtf8("%1: é um atalho (link) para %2, que não foi encontrado (o disco ou a "
                                                 "pasta não está acessível?)")
                                   .arg(QDir::toNativeSeparators(i.pasta() + nome), QDir::toNativeSeparators(sumido));
        // The backup fails only for the shop's own files.
        QCOMPARE(ExecutarBackup(zip, VarianteBackup::Janela), !recusa);
        if (recusa) {
            // The expected text splits motivo at the first ": ", putting the link's path on one
            // side and its reason on the other.
            QCOMPARE(i.prompt.texts(), QStringList{QString::fromUtf8("O arquivo %1 não pode ser incluído no backup: %2.\r"
                                                                     "O backup não foi gravado.")
                                                       .arg(motivo.section(": ", 0, 0), motivo.section(": ", 1))});
            QVERIFY(!QFileInfo::exists(zip));
        } else {
            // A stray file is left out with a notice, and the archive holds the usual four
            // entries.
            QCOMPARE(i.prompt.texts(), QStringList{QString::fromUtf8("Estes arquivos da pasta do programa não puderam "
                                                                     "ser lidos e ficaram fora do backup:\r")
                                                   + motivo});
            QCOMPARE(nomes(zip), QStringList({"auxiliar.db", "rede.ini", "zuv.ini", "zuv.fdb"}));
        }
        QVERIFY(temporarios(i.pasta()).isEmpty());
        QVERIFY(i.dm->conectado());
    }

    void firebirdBackupRestoredOnSingleMachine()
    {
        Instalacao i;
        i.cliente(1, "Antes");
        // An archive made through a server carries gbak's backup instead of the file.
        i.dm->FecharArquivos();
        const QString fbk = i.pasta() + "zuv.fbk";
        GbakBackup(i.banco.conexao(), fbk);
        const QString zip = i.pasta() + "do-servidor.zip";
        {
            // The program's own writer, closed before it leaves scope so the archive is complete
            // when read.
            ZipEscrita z(zip);
            z.adicionarArquivo("zuv.fbk", fbk);
            z.fechar();
        }
        QFile::remove(fbk);
        i.dm->AbrirBaseDados();
        i.cliente(2, "Depois");
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fbk"};
        o.destino = i.pasta();
        // An archive with zuv.fbk replaces the database of a single machine.
        QVERIFY(ExecutarRestauracao(o));
        QCOMPARE(i.clientes(), QStringList({"Antes"}));
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    // A database with pages overwritten is neither backed up nor restored over the one in use.
    void damagedDatabaseNeitherBackedUpNorRestored_data()
    {
        QTest::addColumn<QByteArray>("padrao");
        QTest::newRow("pages of zeros") << QByteArray(8192, '\0');
        QTest::newRow("pages of random bytes") << bytesAleatorios(8192);
        QTest::newRow("pages of text") << QByteArray("CLIENTE ").repeated(1024);
    }
    void damagedDatabaseNeitherBackedUpNorRestored()
    {
        QFETCH(QByteArray, padrao);
        Instalacao i;
        // Inserts 20000 rows (ids 100 to 20099), so the file has more pages than danificar needs.
        Sql::exec(i.db(), "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 20100) DO BEGIN "
                          "INSERT INTO CADASTRO (IDCADASTRO, NOME, ENDERECO) VALUES (:I, 'Cliente ' || :I, "
                          "UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END");
        // Closed so the copy is a consistent file.
        i.dm->FecharArquivos();
        const QString danificado = i.pasta() + "danificado.fdb";
        QVERIFY(QFile::copy(i.banco.path(), danificado));
        danificar(danificado, padrao);

        // The backup reads the damaged database, says so and writes no archive.
        GravarIni("rede", "Config", "Database", danificado);
        const QString zip = i.pasta() + "do-danificado.zip";
        try {
            // Called without the dialogs, so the failure arrives as a ZuvError.
            CriarArquivoBackup(zip);
            QFAIL("a damaged database was backed up");
        } catch (const ZuvError &e) {
            QVERIFY2(e.message().startsWith("O banco de dados está danificado: o backup não foi gravado."),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(zip));
        QVERIFY(temporarios(i.pasta()).isEmpty());
        // Points the settings back at the working database before the second half.
        GravarIni("rede", "Config", "Database", i.banco.path());

        // An archive holding it (an older program's backup) replaces nothing.
        i.dm->AbrirBaseDados();
        const QStringList antes = i.clientes();
        // The archive also holds a zuv.ini, which must stay unrestored since the database is
        // refused.
        zipCru(zip, {{"zuv.fdb", ler(danificado)}, {"zuv.ini", "[Config]\nTipoPedido=DO-BACKUP\n"}});
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb", "zuv.ini"};
        o.destino = i.pasta();
        QVERIFY(!ExecutarRestauracao(o));
        QVERIFY2(i.prompt.lastText().contains("O banco de dados do arquivo de backup está danificado"),
                 qPrintable(i.prompt.lastText()));
        QVERIFY(i.dm->conectado());
        QCOMPARE(i.clientes(), antes);
        // zuv.ini is not restored either, so the refusal came before any replacement.
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("NORMAL"));
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    // The database backup in an archive cut short: the archive is named as incomplete,
    // not the disk as full, and nothing changes.
    void cutArchiveToldAsIncomplete_data()
    {
        // The fraction of the gbak file kept in the archive.
        QTest::addColumn<double>("parte");
        QTest::newRow("cut near its start") << 0.05;
        QTest::newRow("cut in the middle") << 0.5;
        QTest::newRow("cut near its end") << 0.95;
    }
    void cutArchiveToldAsIncomplete()
    {
        QFETCH(double, parte);
        Instalacao i;
        i.cliente(1, "Antes");
        // Adds 3000 rows, so the gbak file is large enough to cut at each fraction.
        Sql::exec(i.db(), "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 3100) DO BEGIN "
                          "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (:I, 'Cliente ' || :I); I = I + 1; END END");
        i.dm->FecharArquivos();
        const QString fbk = i.pasta() + "zuv.fbk";
        GbakBackup(i.banco.conexao(), fbk);
        const QByteArray inteiro = ler(fbk);
        QFile::remove(fbk);
        i.dm->AbrirBaseDados();
        i.cliente(2, "Depois");
        const QString zip = i.pasta() + "cortado.zip";
        // Worked example: with parte 0.5, a gbak file of 1000000 bytes keeps its first 500000
        // bytes.
        zipCru(zip, {{"zuv.fbk", inteiro.left(qint64(inteiro.size() * parte))}});
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fbk"};
        o.destino = i.pasta();
        QVERIFY(!ExecutarRestauracao(o));
        const QString texto = i.prompt.lastText();
        QVERIFY2(texto.contains("O arquivo de backup está incompleto ou danificado"), qPrintable(texto));
        // The message must not blame the disk's free space.
        QVERIFY2(!texto.contains("espaço"), qPrintable(texto));
        // "Antes" is first and "Depois" is still there, so the database in use was not replaced.
        QCOMPARE(i.clientes().mid(0, 1), QStringList({"Antes"}));
        QVERIFY(i.clientes().contains("Depois"));
        QVERIFY(temporarios(i.pasta()).isEmpty());
    }

    // A file put where the server serves its databases takes the server's owner (run as root).
    void restoredFileKeepsTheOwner_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("pastaSeNovo");
        QTest::addColumn<bool>("doServidor");
        // The file is replaced by one that takes the server's owner.
        QTest::newRow("replacing the server's file") << true << false << true;
        // No file yet, and the folder's owner is taken because pastaSeNovo is true.
        QTest::newRow("a new database in the server's folder") << false << true << true;
        // No file yet and pastaSeNovo false, so the new file stays root's.
        QTest::newRow("a new settings file stays ours") << false << false << false;
    }
    void restoredFileKeepsTheOwner()
    {
        QFETCH(bool, existe);
        QFETCH(bool, pastaSeNovo);
        QFETCH(bool, doServidor);
        if (::geteuid() != 0)
            QSKIP("only root gives files to another user");
        constexpr uid_t kServidor = 4242;
        QTemporaryDir dir;
        const QString pastaServidor = dir.path() + "/dados";
        QVERIFY(QDir().mkpath(pastaServidor));
        // The folder is given to the server's uid, which the second row relies on.
        QCOMPARE(::chown(QFile::encodeName(pastaServidor).constData(), kServidor, kServidor), 0);
        const QString alvo = pastaServidor + "/zuv.fdb";
        if (existe) {
            gravar(alvo, "atual");
            QCOMPARE(::chown(QFile::encodeName(alvo).constData(), kServidor, kServidor), 0);
        }
        const QString novo = dir.path() + "/novo.fdb";
        gravar(novo, "restaurado");
        // Sets the owner of the new file before SubstituirArquivo moves it in place.
        QVERIFY(ManterDono(novo, alvo, pastaSeNovo));
        SubstituirArquivo(novo, alvo);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(alvo).constData(), &st), 0);
        QCOMPARE(st.st_uid, doServidor ? kServidor : ::geteuid());
        QCOMPARE(st.st_gid, doServidor ? gid_t(kServidor) : ::getegid());
        QCOMPARE(ler(alvo), QByteArray("restaurado"));
    }

    void twoDatabasesInOneRestoreRefused()
    {
        QTemporaryDir dir;
        qputenv("ZUV_HOME", dir.path().toLocal8Bit());
        const QString zip = dir.path() + "/dois.zip";
        // Both database forms in one archive, chosen together.
        zipCru(zip, {{"zuv.fdb", "a"}, {"zuv.fbk", "b"}});
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.fdb", "zuv.fbk"};
        o.destino = dir.path();
        // The combination is refused with a ZuvError.
        QVERIFY_THROWS_EXCEPTION(ZuvError, RestaurarArquivoBackup(o));
        qunsetenv("ZUV_HOME");
    }

    void restoreOnlyForAdministrators_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("mensagem");   // empty: allowed
        // No session, since init cleared it, and the restore is allowed.
        QTest::newRow("nobody logged in") << "" << false << 5 << "";
        QTest::newRow("administrator, level 3") << "ANA" << true << 3 << "";
        // An administrator below level 3 is refused.
        QTest::newRow("administrator, level 2") << "ANA" << true << 2
                                                << "Seu nível de acesso não permite restaurar os dados!";
        QTest::newRow("not an administrator") << "BIA" << false << 5
                                              << "Somente usuário ADMINISTRADOR pode acessar esta opção!";
    }
    void restoreOnlyForAdministrators()
    {
        QFETCH(QString, login);
        QFETCH(bool, admin);
        QFETCH(int, nivel);
        QFETCH(QString, mensagem);
        // An empty login keeps the cleared session from init.
        if (!login.isEmpty()) {
            Sessao s;
            s.CurrentUser = s.UserName = login;
            s.IsAdmin = admin;
            s.LevelNumber = nivel;
            SubstituirSessao(s);
        }
        FakePrompt prompt;
        // Allowed rows expect no message, so lastText must equal the empty string.
        QCOMPARE(PodeRestaurar(), mensagem.isEmpty());
        QCOMPARE(prompt.lastText(), mensagem);

        // The restore itself refuses too, whoever calls it.
        QTemporaryDir dir;
        qputenv("ZUV_HOME", dir.path().toLocal8Bit());
        const QString zip = dir.path() + "/a.zip";
        zipCru(zip, {{"zuv.ini", "novo"}});
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {"zuv.ini"};
        o.destino = dir.path();
        bool recusou = false;
        try {
            RestaurarArquivoBackup(o);
        } catch (const ZuvError &) {
            recusou = true;
        }
        // RestaurarArquivoBackup refuses the same callers as PodeRestaurar, and zuv.ini is written
        // only when allowed.
        QCOMPARE(recusou, !mensagem.isEmpty());
        QCOMPARE(QFileInfo::exists(dir.path() + "/zuv.ini"), mensagem.isEmpty());
        qunsetenv("ZUV_HOME");
    }

    void quickBackupByRole_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("pasta");        // "" program folder, "outra" a folder of its own, "vazia"
        QTest::addColumn<bool>("jaExiste");
        QTest::addColumn<QList<Prompt::Button>>("respostas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("feito");
        using L = QList<Prompt::Button>;
        // With the "mono" role there is no question.
        QTest::newRow("single machine asks nothing") << "mono" << "" << false << L{} << QStringList{} << true;
        QTest::newRow("server, yes") << "servidor" << "" << false << L{Prompt::Yes} << QStringList{kSemUsuarios} << true;
        QTest::newRow("server, no") << "servidor" << "" << false << L{Prompt::No} << QStringList{kSemUsuarios} << false;
        // A workstation, with a folder of its own set in zuv.ini.
        QTest::newRow("workstation, no") << "cliente" << "outra" << false << L{Prompt::No}
                                         << QStringList{kSomenteServidorRapido} << false;
        QTest::newRow("workstation, chosen folder") << "cliente" << "outra" << false << L{Prompt::Yes}
                                                    << QStringList{kSomenteServidorRapido} << true;
        // The archive of the same minute already exists.
        QTest::newRow("same minute, keep the first") << "mono" << "" << true << L{Prompt::No}
                                                     << QStringList{kJaExisteRapido} << false;
        QTest::newRow("same minute, replace") << "mono" << "" << true << L{Prompt::Yes}
                                              << QStringList{kJaExisteRapido} << true;
        // Disco=1 without a Pasta gives "Pasta inválida!".
        QTest::newRow("no folder chosen") << "mono" << "vazia" << false << L{Prompt::Ok}
                                          << QStringList{"Pasta inválida!"} << false;
    }
    void quickBackupByRole()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, pasta);
        QFETCH(bool, jaExiste);
        QFETCH(QList<Prompt::Button>, respostas);
        QFETCH(QStringList, textos);
        QFETCH(bool, feito);
        // Made once for all rows and kept in m_rapido until cleanupTestCase.
        if (!m_rapido)
            m_rapido = std::make_unique<Instalacao>();
        Instalacao &i = *m_rapido;
        // Removes the archives of earlier rows so jaExiste alone decides whether the file is
        // there.
        for (const QString &f : QDir(i.pasta()).entryList({"*.zip"}))
            QVERIFY(QFile::remove(i.pasta() + f));
        // Removes zuv.ini so the Backup settings of an earlier row do not carry over, then writes
        // the network settings and role again.
        QFile::remove(CaminhoIni("zuv"));
        i.banco.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", tipo);
        i.prompt.shown.clear();
        // Counts prompts with no scripted answer; zero at the end means every question was
        // expected.
        i.prompt.unscripted = 0;
        QTemporaryDir outra;
        QString destino = i.pasta();
        if (pasta == "outra") {
            destino = outra.path() + '/';
            // Disco=1 with a Pasta sends the archive to that folder.
            GravarIni("zuv", "Backup", "Disco", "1");
            GravarIni("zuv", "Backup", "Pasta", destino);
        } else if (pasta == "vazia") {
            GravarIni("zuv", "Backup", "Disco", "1");
        }
        // Fixed time, so the name is backup_zuv8_251226_1430.zip, as archiveName shows.
        const QDateTime quando(QDate(2026, 12, 25), QTime(14, 30));
        const QString arquivo = destino + "backup_zuv8_251226_1430.zip";
        if (jaExiste)
            gravar(arquivo, "primeiro");
        i.prompt.answers = respostas;
        QCOMPARE(ExecutarBackupRapido(quando), feito);
        QCOMPARE(i.prompt.texts(), textos);
        QCOMPARE(i.prompt.unscripted, 0);
        // A completed backup must hold the database, a declined one keeps the older file, and
        // otherwise no file is made.
        if (feito)
            QVERIFY(nomes(arquivo).contains("zuv.fdb"));
        else if (jaExiste)
            QCOMPARE(ler(arquivo), QByteArray("primeiro"));
        else
            QVERIFY(!QFileInfo::exists(arquivo));
    }
};

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
