/*
 * Runs the talk around a backup or restore: the role's questions through Prompt, then the work
 * itself (CriarArquivoBackup or RestaurarArquivoBackup) with the data modules closed by
 * DadosDesconectados, then the errors, warnings and outcome. DadosDesconectados notes the query
 * and record of each open set of dmZUV before closing, and reabrir puts them back after
 * reconnecting. The work's errors are kept as text, and reabrir is called before any box is shown,
 * so messages appear with the data open again. The destructor reopens only when reabrir was never
 * called, which covers an exception leaving the scope.
 */
#include "admin/backup/backup_fluxo.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/admincheck.h"
#include "core/util/sharedparams.h"
#include "ground/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Title of every box that reports a failed backup.
const QString kTituloErro = QStringLiteral("ERRO NO BACKUP");

const QString kSomenteServidor =
    QStringLiteral("É recomendado que este backup seja feito somente pelo programa SERVIDOR!\rDeseja continuar?");
const QString kSemUsuarios = QStringLiteral(
    "Para efetuar o backup NÃO PODE haver outros usuários conectados ao banco de dados!\rConfirma a criação do arquivo?");
const QString kSomenteServidorRapido = QStringLiteral(
    "É recomendado que este backup seja feito somente pelo programa SERVIDOR!\rNÃO PODE haver outros usuários "
    "conectados ao banco de dados\r\rDeseja continuar?");
const QString kRestaurarSemUsuarios = QStringLiteral(
    "Para restaurar os dados NÃO PODE haver outros usuários conectados ao banco de dados!\rConfirma restauração?");
const QString kJaExisteJanela = QStringLiteral(
    "O arquivo já existe/está aberto!\rDeseja sobrepor o conteúdo?\r\rClique em Sim para confirmar ou Não para sair.");
const QString kJaExisteRapido = QStringLiteral(
    "O arquivo já existe!\rDeseja sobrepor o conteúdo?\r\rClique em Sim para confirmar ou Não para sair.");
const QString kSemBancoJanela = QStringLiteral(
    "O arquivo ZUV.FDB (que contém o banco de dados do programa) não foi encontrado na lista de arquivos.\r\r"
    "Verifique se não há nenhuma outra conexão ao banco de dados, feche o programa nas demais estações \r"
    "e aguarde um momento antes de solicitar novo backup ou copie o arquivo manuamente!");
const QString kSemBancoRapido = QStringLiteral(
    "O arquivo ZUV.FDB, que contém o banco de dados do programa, não foi encontrado na lista de arquivos.\r\r"
    "Verifique se não há nenhuma outra conexão ao banco de dados (feche o programa nas demais estações)\r"
    "e aguarde um momento antes de solicitar novo backup ou copie o arquivo manuamente!");

// Turns the rede.ini role into the form the comparisons use, e.g. " Servidor " becomes "servidor".
QString papel(const QString &tipoConfig)
{
    return tipoConfig.trimmed().toLower();
}

} // namespace

DadosDesconectados::DadosDesconectados()
{
    // Each active set is noted before FecharArquivos, which closes them, so the order of these two
    // steps matters.
    if (dmZUV) {
        for (DataSet *ds : dmZUV->dataSets())
            if (ds->active())
                m_abertos.append({ds, ds->sql(), ds->recNo()});
        dmZUV->FecharArquivos();
    }
    if (dmAux)
        dmAux->FecharArquivos();
}

DadosDesconectados::~DadosDesconectados()
{
    // reabrir sets m_reaberto, so reopening happens once: explicitly, or here when the scope is
    // left without it.
    if (!m_reaberto)
        reabrir();
}

bool DadosDesconectados::reabrir()
{
    // Set first, so a reabrir that fails partway is not attempted again by the destructor.
    m_reaberto = true;
    bool ok = true;
    // Each module on its own: one failing does not keep the other closed.
    auto abrir = [&ok](auto *modulo) {
        if (!modulo)
            return;
        try {
            if (!modulo->conectado())
                modulo->Conectar();
            modulo->AbrirBaseDados();
        } catch (const ZuvError &e) {
            ok = false;
            Prompt::error(e.message());
        } catch (const std::exception &e) {
            ok = false;
            Prompt::error(QString::fromLocal8Bit(e.what()));
        }
    };
    abrir(dmZUV);
    abrir(dmAux);
    if (dmZUV && dmZUV->conectado()) {
        // The searches, the agenda and the open records come back as they were;
        // masters come first in the list, so details follow them.
        for (const Aberto &a : std::as_const(m_abertos)) {
            // A set the module already opened again with the same query is left alone, so its
            // position is not disturbed.
            if (!a.dataSet || (a.dataSet->active() && a.dataSet->sql() == a.sql))
                continue;
            try {
                a.dataSet->close();
                a.dataSet->setSQL(a.sql);
                a.dataSet->open();
                // The old record number is used only when it still fits: record 12 of a set that
                // now has 10 rows keeps whatever position open gave it.
                if (a.registro > 0 && a.registro <= a.dataSet->recordCount())
                    a.dataSet->setRecNo(a.registro);
            } catch (const ZuvError &e) {
                ok = false;
                Prompt::error(e.message());
            }
        }
    }
    // Emptied so that a second reabrir only reconnects the modules and restores no set again.
    m_abertos.clear();
    return ok;
}

bool ConfirmarBackup(const QString &tipoConfig)
{
    const QString p = papel(tipoConfig);
    // A client is first told the backup belongs to the server; then any networked role confirms
    // that no one else is connected. Any No stops.
    if (p == QLatin1String("cliente") && !Prompt::question(kSomenteServidor))
        return false;
    if (PapelEmRede(p) && !Prompt::question(kSemUsuarios))
        return false;
    return true;
}

bool ConfirmarBackupRapido(const QString &tipoConfig)
{
    const QString p = papel(tipoConfig);
    // The quick backup asks one question per role, folding both warnings together for a client.
    if (p == QLatin1String("servidor"))
        return Prompt::question(kSemUsuarios);
    if (p == QLatin1String("cliente"))
        return Prompt::question(kSomenteServidorRapido);
    // Any other role backs up without asking.
    return true;
}

bool ConfirmarRestauracao(const QString &tipoConfig)
{
    // Roles outside the network are not asked.
    return !PapelEmRede(tipoConfig) || Prompt::question(kRestaurarSemUsuarios);
}

bool ConfirmarLocalRestauracao(const OpcoesRestauracao &opcoes)
{
    const QString banco = ConexaoConfigurada().database;
    bool levaBanco = false;
    // Each chosen entry is classified by its name against the configured database's file name; one
    // database file or gbak copy is enough to set levaBanco.
    for (const QString &nome : opcoes.entradas) {
        EntradaZip e;
        e.nomeCompleto = nome;
        const TipoItemBackup tipo = ClassificarEntrada(e, QFileInfo(banco).fileName()).tipo;
        levaBanco = levaBanco || tipo == TipoItemBackup::BancoArquivo || tipo == TipoItemBackup::BancoGbak;
    }
    const QString pasta = QDir::toNativeSeparators(opcoes.destino);
    QString texto = QStringLiteral("Restaurar os itens selecionados do arquivo\r%1\r")
                        .arg(QDir::toNativeSeparators(opcoes.arquivoZip));
    // Three texts: the program folder, where the data in use is replaced; the database's own
    // folder with a database among the entries; anywhere else, where only files are written.
    if (opcoes.pastaDoPrograma) {
        texto += QStringLiteral("na PASTA DO PROGRAMA (%1)?\r\rOs dados em uso pelo programa serão substituídos "
                                "pelos do arquivo.")
                     .arg(pasta);
    } else if (levaBanco && MesmoCaminho(opcoes.destino, QFileInfo(banco).absolutePath())) {
        texto += QStringLiteral("na pasta %1?\r\rO banco de dados EM USO, que está nessa pasta, será substituído "
                                "pelo do arquivo; os demais itens serão somente gravados nessa pasta.")
                     .arg(pasta);
    } else {
        texto += QStringLiteral("na pasta %1?\r\rOs itens serão somente gravados nessa pasta: os dados em uso pelo "
                                "programa NÃO serão alterados.")
                     .arg(pasta);
    }
    // No is the default button, so a hasty Enter does not restore.
    return Prompt::question(texto, QString(), Prompt::No);
}

QString TextoItensRecusados(const QStringList &recusadas)
{
    constexpr int kMostrados = 10;
    // With 13 refused, the text is the count 13, the first 10 names and "... e mais 3."
    if (recusadas.size() <= kMostrados)
        return QStringLiteral("Itens não restaurados:\r") + recusadas.join(QLatin1Char('\r'));
    return QStringLiteral("Itens não restaurados: %1. Os primeiros:\r").arg(recusadas.size())
           + recusadas.mid(0, kMostrados).join(QLatin1Char('\r'))
           + QStringLiteral("\r... e mais %1.").arg(recusadas.size() - kMostrados);
}

bool ConfirmarSobreposicao(bool backupRapido)
{
    return Prompt::question(backupRapido ? kJaExisteRapido : kJaExisteJanela);
}

bool PodeRestaurar()
{
    if (!VerificaAdministrador())
        return false;
    // Checked only after the administrator check passes; a level below 3 is refused with its own
    // warning.
    if (NivelAcesso < 3) {
        Prompt::warning(QStringLiteral("Seu nível de acesso não permite restaurar os dados!"));
        return false;
    }
    return true;
}

bool ExecutarBackup(const QString &arquivoZip, VarianteBackup variante, const ProgressoBackup &progresso,
                    ResultadoBackup *resultado)
{
    QString erro;
    bool semBanco = false;
    QString retomada;
    ResultadoBackup r;
    {
        // The scope ends the object before any box, but reabrir is called explicitly at the end of
        // the block whatever happened.
        DadosDesconectados desconectados;
        try {
            r = CriarArquivoBackup(arquivoZip, progresso);
        } catch (const BackupSemBanco &e) {
            semBanco = true;
            retomada = e.retomada();
        } catch (const ZuvError &e) {
            erro = e.message();
        }
        // reabrir shows its own failures, so its result is not used here.
        desconectados.reabrir();
    }
    if (semBanco) {
        Prompt::ask(Prompt::Kind::Error,
                    (variante == VarianteBackup::Janela ? kSemBancoJanela : kSemBancoRapido)
                        + (retomada.isEmpty() ? QString() : QStringLiteral("\r\r") + retomada),
                    Prompt::Ok, {}, kTituloErro);
        return false;
    }
    if (!erro.isEmpty()) {
        Prompt::ask(Prompt::Kind::Error, erro, Prompt::Ok, {}, kTituloErro);
        return false;
    }
    for (const QString &aviso : std::as_const(r.avisos))
        Prompt::warning(aviso);
    // The caller's result is written only when the archive was made.
    if (resultado)
        *resultado = r;
    return true;
}

bool ExecutarBackupRapido(const QDateTime &quando, const ProgressoBackup &progresso)
{
    const QString pasta = PastaBackupRapido();
    const QString arquivo = pasta + NomeArquivoBackup(quando);
    if (!ConfirmarBackupRapido(TipoConfigAtual()))
        return false;
    // An empty or one-character folder is refused, as is one that is not a directory.
    if (pasta.size() < 2 || !QFileInfo(pasta).isDir()) {
        Prompt::warning(QStringLiteral("Pasta inválida!"));
        return false;
    }
    // The overwrite question is asked only when that archive already exists.
    if (QFileInfo::exists(arquivo) && !ConfirmarSobreposicao(true))
        return false;
    return ExecutarBackup(arquivo, VarianteBackup::Rapido, progresso);
}

bool ExecutarRestauracao(const OpcoesRestauracao &opcoes, const ProgressoBackup &progresso,
                         ResultadoRestauracao *resultado)
{
    QString erro;
    ResultadoRestauracao r;
    bool reaberto = false;
    {
        DadosDesconectados desconectados;
        try {
            r = RestaurarArquivoBackup(opcoes, progresso);
        } catch (const ZuvError &e) {
            erro = e.message();
        }
        reaberto = desconectados.reabrir();
    }
    // Written before the error checks, so the caller sees what was done even when the restore
    // failed.
    if (resultado)
        *resultado = r;
    if (!erro.isEmpty()) {
        Prompt::error(QStringLiteral("A restauração não foi feita:\r") + erro);
        return false;
    }
    if (!r.recusadas.isEmpty())
        Prompt::warning(TextoItensRecusados(r.recusadas));
    for (const QString &aviso : std::as_const(r.avisos))
        Prompt::warning(aviso);
    // Nothing restored and nothing failed (for example, every entry refused): false, with no
    // outcome box beyond the warnings.
    if (r.restauradas.isEmpty() && r.falhas.isEmpty())
        return false;
    const QString feitos = r.restauradas.join(QLatin1Char('\r'));
    // Any failure reports the restore as partial and lists what did and did not go in.
    if (!r.falhas.isEmpty()) {
        // A file in place that the disk did not confirm is a failure too, even alone.
        Prompt::error(QStringLiteral("A restauração foi feita somente em parte.\r\r")
                      + (feitos.isEmpty() ? QString() : QStringLiteral("Restaurados:\r") + feitos + QStringLiteral("\r\r"))
                      + QStringLiteral("Não restaurados:\r") + r.falhas.join(QLatin1Char('\r')));
        return false;
    }
    // Success is said only once the program works on what was restored.
    if (!reaberto) {
        Prompt::error(QStringLiteral("Os arquivos foram restaurados:\r") + feitos
                      + QStringLiteral("\r\rmas o programa não conseguiu abrir os dados restaurados "
                                       "(veja a mensagem anterior). Verifique a configuração da rede e "
                                       "reinicie o programa."));
        return false;
    }
    Prompt::information(QStringLiteral("Restauração concluída:\r") + feitos);
    // True only when no entry was refused as well; the success box is shown either way.
    return r.recusadas.isEmpty();
}
