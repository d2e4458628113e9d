#include "app/primeiraexecucao.h"
#include "app/startup.h"
#include "admin/rede/rede.h"
#include "core/data/dmaux.h"
#include "ground/acessoarquivo.h"
#include "ground/inifile.h"
#include "ground/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <memory>

int EsperaPrimeiraExecucaoMs = 10000;

namespace {

// The turn of this process, and the folder it is for.
std::unique_ptr<QLockFile> g_vez;
QString g_pastaDaVez;

QList<ValorIni> valoresPadrao()
{
    return {{QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig"), QStringLiteral("mono")},
            {QStringLiteral("Config"), QStringLiteral("Database"), BancoLocal()},
            {QStringLiteral("Config"), QStringLiteral("Hostname"), QString()}};
}

// What an earlier version's first start left when stopped before its database:
// rede.ini holding the first of the defaults only (written one by one, in that
// order), no database in its place, and no zuv.ini, which every start that opened
// the database writes.
bool inicioAntigoInterrompido(const IniFile &rede)
{
    if (!rede.existed() || !rede.recusa().isEmpty() || QFileInfo::exists(BancoLocal())
        || IniFile(CaminhoIni(QStringLiteral("zuv"))).existed())
        return false;
    QList<ValorIni> escritos;
    for (const QString &secao : rede.sections())
        for (const auto &[chave, valor] : rede.entries(secao))
            escritos.append({secao, chave, valor});
    const QList<ValorIni> padrao = valoresPadrao();
    if (escritos.isEmpty() || escritos.size() > padrao.size())
        return false;
    for (qsizetype i = 0; i < escritos.size(); ++i)
        if (escritos[i].secao.compare(padrao[i].secao, Qt::CaseInsensitive) != 0
            || escritos[i].chave.compare(padrao[i].chave, Qt::CaseInsensitive) != 0 || escritos[i].valor != padrao[i].valor)
            return false;
    return true;
}

// The marker: the database this folder's unfinished first start is for, then,
// once that database exists, a line saying so.
const QByteArray kBancoFeito = "banco-feito";

QList<QByteArray> linhasMarca()
{
    QFile f(MarcaPrimeiraExecucao());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> linhas = f.readAll().split('\n');
    for (QByteArray &l : linhas)
        l = l.trimmed();
    return linhas;
}

// The database this folder's unfinished first start is making; null when none is.
QString lerMarca()
{
    return QString::fromUtf8(linhasMarca().value(0));
}

bool marcaBancoFeito()
{
    return linhasMarca().mid(1).contains(kBancoFeito);
}

void gravarMarca(const QString &banco, bool bancoFeito)
{
    QSaveFile f(MarcaPrimeiraExecucao());
    const QByteArray conteudo = banco.toUtf8() + '\n' + (bancoFeito ? kBancoFeito + '\n' : QByteArray());
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) < 0 || !ConcluirGravacao(f))
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(MarcaPrimeiraExecucao()), f.errorString()));
}

// Read in this order: a first start makes its mark before rede.ini and removes it
// last, so a rede.ini seen without a mark afterwards belongs to a finished one.
bool talvezPrimeira()
{
    const IniFile rede(CaminhoIni(QStringLiteral("rede")));
    return !rede.existed() || QFileInfo::exists(MarcaPrimeiraExecucao()) || inicioAntigoInterrompido(rede);
}

QString textoEspera()
{
    return QStringLiteral("Outro programa ZUV está preparando esta pasta para o primeiro uso "
                          "(configuração, banco de dados e tabelas auxiliares):\r%1\r\r"
                          "Aguarde o outro programa terminar e clique em Repetir, ou clique em Cancelar "
                          "para fechar este.")
        .arg(QDir::toNativeSeparators(ProgramFolder()));
}

void tomarVez()
{
    const QString pasta = ProgramFolder();
    if (g_vez && g_pastaDaVez == pasta)
        return;
    g_vez.reset();
    auto vez = std::make_unique<QLockFile>(MarcaPrimeiraExecucao() + QStringLiteral(".trava"));
    // Taken over only from a process that is gone, however long the other start takes.
    vez->setStaleLockTime(0);
    while (!vez->tryLock(EsperaPrimeiraExecucaoMs)) {
        if (vez->error() != QLockFile::LockFailedError)
            throw ZuvError(QStringLiteral("Não foi possível gravar na pasta do programa %1.\r"
                                          "Verifique se a pasta existe e está liberada para gravação.")
                               .arg(QDir::toNativeSeparators(pasta)));
        if (Prompt::ask(Prompt::Kind::Warning, textoEspera(), Prompt::Retry | Prompt::Cancel, {}, {}, Prompt::Retry)
            != Prompt::Retry)
            throw EsperaCancelada();
    }
    g_vez = std::move(vez);
    g_pastaDaVez = pasta;
}

void largarVez()
{
    g_vez.reset();
    g_pastaDaVez.clear();
}

} // namespace

EsperaCancelada::EsperaCancelada()
    : ZuvError(QStringLiteral("A preparação da pasta do programa por outro programa ZUV não terminou."))
{
}

QString MarcaPrimeiraExecucao()
{
    return ProgramFolder() + QStringLiteral("zuv.instalando");
}

bool PrepararPrimeiraExecucao(const QString &auxiliarDistribuido)
{
    if (!talvezPrimeira())
        return false;
    tomarVez();
    // Decided again with the turn held: another program may have finished it meanwhile.
    const IniFile rede(CaminhoIni(QStringLiteral("rede")));
    const bool marcada = QFileInfo::exists(MarcaPrimeiraExecucao());
    const bool antigo = inicioAntigoInterrompido(rede);
    if (rede.existed() && (!rede.recusa().isEmpty() || (!marcada && !antigo))) {
        largarVez();
        return false;
    }
    if (marcada && rede.existed() && !antigo
        && rede.readString(QStringLiteral("Config"), QStringLiteral("Database")) != lerMarca()) {
        // The settings were changed since (the network set-up): the database they
        // name is not this first start's to make.
        QFile::remove(MarcaPrimeiraExecucao());
        largarVez();
        return false;
    }
    try {
        if (!rede.existed())
            Prompt::warning(TextoPrimeiraInstalacao());
        // Once there was a database (made by this first start before it stopped, or
        // there already, even as a link leading nowhere), none is made in its place.
        gravarMarca(BancoLocal(), (marcada && marcaBancoFeito()) || !NadaNoCaminho(BancoLocal()));
        // An earlier version wrote the defaults one by one: those it did not get to are added.
        const QList<ValorIni> padrao = valoresPadrao();
        const bool faltaChave = std::any_of(padrao.begin(), padrao.end(), [&rede](const ValorIni &v) {
            return !rede.valueExists(v.secao, v.chave);
        });
        if (!rede.existed() || (antigo && faltaChave))
            GravarIni(QStringLiteral("rede"), padrao);
    } catch (...) {
        largarVez();
        throw;
    }
    // A folder of its own (ZUV_HOME) starts with the lookup lists the program ships.
    TdmAux::InstalarArquivoDistribuido(auxiliarDistribuido.isEmpty() ? TdmAux::ArquivoDistribuido()
                                                                     : auxiliarDistribuido);
    return true;
}

bool PrimeiraExecucaoCriaBanco(const QString &banco)
{
    return !(marcaBancoFeito() && lerMarca() == banco.trimmed());
}

void AnotarBancoDaPrimeiraExecucao(const QString &banco)
{
    if (!g_vez || lerMarca() != banco.trimmed() || marcaBancoFeito())
        return;
    try {
        gravarMarca(lerMarca(), true);
    } catch (const ZuvError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

void ConcluirPrimeiraExecucao(bool bancoAberto, bool auxiliarAberto)
{
    if (!g_vez)
        return;
    if (bancoAberto && auxiliarAberto)
        QFile::remove(MarcaPrimeiraExecucao());
    largarVez();
}
