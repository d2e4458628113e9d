/*
 * Gathers what the about box shows into one FatosSobre value and turns it into label texts and a
 * plain support text. ColetarFatosSobre reads the machine, rede.ini, the running executable, the
 * Firebird probe and, when a connected data module with a company row is given, the company
 * record. LocalBaseDadosSobre asks the database for its engine version before naming where it is.
 * The Texto* helpers format single facts, and TextoSuporte builds its lines from the same helpers
 * the dialog's labels use. No state is kept between calls.
 */
#include "admin/sobre/sobre.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "admin/firebird/firebirddiag.h"
#include "core/util/sharedparams.h"
#include "core/util/dateroutines.h"
#include "core/util/fileversion.h"
#include "core/util/numberroutines.h"
#include "core/util/systemprobes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPrinterInfo>
#include <QScreen>
#include <QStringList>

namespace {

// The field is looked up by name, so a company table without that column gives an empty text
// instead of failing; the caller must pass a non-null data set.
QString campoEmpresa(const DataSet *empresa, const char *nome)
{
    const Field *f = empresa->findField(QString::fromLatin1(nome));
    return f ? f->asString() : QString();
}

} // namespace

QString VersaoMotorFirebird(const QSqlDatabase &db)
{
    // rdb$database has a single row, so the query yields one value; a null answer becomes an empty
    // text, which LocalBaseDadosSobre treats as not located.
    return Sql::scalar(db, QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') AS version "
                                          "FROM rdb$database"))
        .toString()
        .trimmed();
}

QString LocalBaseDadosSobre(const TdmZUV *dm)
{
    // A null or disconnected module is answered without touching the database.
    if (!dm || !dm->conectado())
        return NaoLocalizado;
    QString versao;
    // The about box is the support screen: it opens whatever the database says.
    try {
        versao = VersaoMotorFirebird(dm->zcFirebird());
    } catch (const std::exception &) {
        return NaoLocalizado;
    }
    if (versao.isEmpty())
        return NaoLocalizado;
    // Host and path come from rede.ini [Config]; the path falls back to the open connection's
    // database name when the ini leaves it blank.
    const QString host = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname")).trimmed();
    QString base = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database")).trimmed();
    if (base.isEmpty())
        base = dm->zcFirebird().databaseName();
    if (base.isEmpty())
        return NaoLocalizado;
    // Host "srv", path "/dados/zuv.fdb" and version "3.0.11" give "srv:/dados/zuv.fdb (3.0.11)";
    // an empty host drops the "srv:" prefix.
    return (host.isEmpty() ? QString() : host + QLatin1Char(':')) + base + QStringLiteral(" (") + versao
           + QLatin1Char(')');
}

FatosSobre ColetarFatosSobre(const TdmZUV *dm)
{
    FatosSobre f;
    f.nomePrograma = QGuiApplication::applicationDisplayName().toUpper();
    // A non-empty VersaoExecutavel wins; VersaoPrograma() is asked only when it is empty.
    f.versao = VersaoExecutavel.isEmpty() ? VersaoPrograma() : VersaoExecutavel;
    f.sistema = LerValorWindowsNT(QStringLiteral("ProductName"));
    f.versaoSistema = LerValorWindowsNT(QStringLiteral("CurrentVersion"));
    f.sistema64 = Sistema64Bits();
    // primaryScreen() can be null when there is no screen; the sizes then stay 0 and the label
    // reads "0 x 0".
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        f.larguraTela = tela->size().width();
        f.alturaTela = tela->size().height();
    }
    f.administrador = UsuarioWindowsAdministrador();
    f.memoriaDisponivel = MemoriaFisicaDisponivel();
    f.memoriaTotal = MemoriaFisicaTotal();

    // Company fields are read only from an open table with a row; otherwise they stay empty, and
    // the support text still prints their blank lines and the " - , " separators.
    if (dm && dm->tbEmpresa->active() && !dm->tbEmpresa->isEmpty()) {
        const DataSet *e = dm->tbEmpresa;
        f.nomeFantasia = campoEmpresa(e, "NOMEFANTASIA");
        f.email = campoEmpresa(e, "EmailDec");
        f.responsavel = campoEmpresa(e, "RESPONSAVEL");
        f.cnpj = campoEmpresa(e, "CNPJ");
        f.cep = campoEmpresa(e, "CEP");
        f.endereco = campoEmpresa(e, "ENDERECO");
        f.numero = campoEmpresa(e, "ENDNUMERO");
    }

    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // When the executable's file cannot be found, the file date falls back to midnight of the
    // current day.
    f.dataArquivo = programa.exists() ? FileTimeParaDataHora(programa.lastModified().toUTC())
                                      : QDateTime(QDate::currentDate(), QTime(0, 0));
    f.dataSistema = QDateTime::currentDateTime();
    f.formatoData = QLocale().dateFormat(QLocale::ShortFormat);
    // rede.ini [ServerEngine] TipoConfig, upper-cased, so "mono" is shown as "MONO".
    f.tipoRede = LerIni(QStringLiteral("rede"), QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig")).trimmed().toUpper();
    f.pastaPrograma = ProgramFolder();
    f.ip = EnderecoIPLocal();
    f.nomeComputador = NomeComputador();
    f.impressoras = int(QPrinterInfo::availablePrinterNames().size());
    f.graficos = QStringLiteral("Qt %1 (%2)").arg(QString::fromLatin1(qVersion()), QGuiApplication::platformName());
    // Safe to call with a null dm: it then returns NaoLocalizado.
    f.localBaseDados = LocalBaseDadosSobre(dm);

    // The Firebird probe runs once and four of its results are copied.
    const EstadoFirebird fb = VerificarFirebird();
    f.pastaFirebird = fb.pastaFirebird;
    f.servidorInstalado = fb.servidorInstalado;
    f.bibliotecaCliente = fb.bibliotecaCliente;
    f.servidorAtivo = fb.servidorAtivo;
    f.javaInstalado = JavaInstalado();
    // The Java version is asked only when Java was found; otherwise it stays empty.
    f.versaoJava = f.javaInstalado ? VersaoJava() : QString();
    return f;
}

QString TextoSistemaSobre(const FatosSobre &f)
{
    return f.sistema + QStringLiteral(" (") + f.versaoSistema + QLatin1Char(')');
}

QString TextoMemoriaSobre(const FatosSobre &f)
{
    return FormatarTamanhoBytes(f.memoriaDisponivel) + QStringLiteral(" / ") + FormatarTamanhoBytes(f.memoriaTotal);
}

QString Texto64BitsSobre(const FatosSobre &f)
{
    return f.sistema64 ? QStringLiteral("(64 bits)") : QString();
}

QString TextoResolucaoSobre(const FatosSobre &f)
{
    // A 1920 by 1080 screen gives "1920 x 1080".
    return QStringLiteral("%1 x %2").arg(f.larguraTela).arg(f.alturaTela);
}

QString TextoAdminSobre(const FatosSobre &f)
{
    return f.administrador ? QStringLiteral("Admin: SIM") : QStringLiteral("Admin: NÃO");
}

QString TextoDataHoraSobre(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString TextoSuporte(const FatosSobre &f)
{
    // Lines go in a fixed order; each empty QString becomes a blank line separating groups.
    QStringList l;
    l << f.nomePrograma << QString();
    l << QStringLiteral("Versão do programa: ") << f.versao;
    // System, 64-bit mark, resolution and admin flag share one line, using the same helpers as the
    // labels.
    l << TextoSistemaSobre(f) + QStringLiteral("  ") + Texto64BitsSobre(f) + QStringLiteral(" - ") + TextoResolucaoSobre(f)
             + QStringLiteral(" - ") + TextoAdminSobre(f);
    l << QStringLiteral("Memória RAM: ") + TextoMemoriaSobre(f) << QString();
    l << QStringLiteral("Dados da empresa:") << f.nomeFantasia << f.email << f.responsavel << f.cnpj
      << f.cep + QStringLiteral(" - ") + f.endereco + QStringLiteral(", ") + f.numero << QString();
    l << QStringLiteral("Data do arquivo:  ") + TextoDataHoraSobre(f.dataArquivo)
      << QStringLiteral("Data do sistema:  ") + TextoDataHoraSobre(f.dataSistema)
      << QStringLiteral("Formato de data:  ") + f.formatoData << QString();
    l << QStringLiteral("Localização do programa:") << f.pastaPrograma << QStringLiteral("Local Fotos:");
    l << QStringLiteral("IP v.4: ") + f.ip + QStringLiteral(" - ") + f.nomeComputador << QString();
    l << QStringLiteral("Impressoras instaladas: ") + QString::number(f.impressoras);
    l << QStringLiteral("Localização da base de dados:") << f.localBaseDados;
    // The client library flag prints as "(libfbclient.so.2)" or "(-)", the same texts Preencher
    // puts on lbFbClient.
    l << QStringLiteral("Rede:  ") + f.tipoRede
      << QStringLiteral("Servidor instalado:  ") + SimNao(f.servidorInstalado) + QStringLiteral("  ")
             + (f.bibliotecaCliente ? QStringLiteral("(libfbclient.so.2)") : QStringLiteral("(-)"))
      << QStringLiteral("Local servidor:  ") + f.pastaFirebird
      << QStringLiteral("Java instalado:  ") + SimNao(f.javaInstalado);
    // Lines are joined by '\n' with no newline after the last one.
    return l.join(QLatin1Char('\n'));
}
