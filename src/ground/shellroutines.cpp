/*
 * Desktop helpers built on Qt. ArquivoExecutavel classifies a file by suffix, then by MIME type.
 * ExecutarPrograma hands web and mail links, and local files that pass that check, to
 * QDesktopServices. SelecionarPasta runs Qt's own folder dialog. MensagemComBotoes forwards to
 * Prompt::ask. CapturarTela puts a screen or window picture on the clipboard.
 */
#include "ground/shellroutines.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

// A folder is never counted as executable, so ExecutarPrograma may open it. The suffix test runs
// first. The MIME test then catches files whose name gives nothing away, and inherits() also
// accepts subtypes of the listed types.
bool ArquivoExecutavel(const QString &arquivo)
{
    static const QStringList sufixos = {
        QStringLiteral("desktop"), QStringLiteral("sh"),   QStringLiteral("bash"),
        QStringLiteral("run"),     QStringLiteral("bin"),  QStringLiteral("appimage"),
        QStringLiteral("jar"),     QStringLiteral("exe"),  QStringLiteral("com"),
        QStringLiteral("bat"),     QStringLiteral("cmd"),  QStringLiteral("msi"),
        QStringLiteral("scr"),     QStringLiteral("pif"),  QStringLiteral("vbs"),
        QStringLiteral("ps1"),     QStringLiteral("py"),   QStringLiteral("pl"),
    };
    static const QStringList tipos = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
    };
    const QFileInfo info(arquivo);
    if (info.isDir())
        return false;
    // The comparison ignores case, so "SETUP.EXE" matches. suffix() is the text after the last
    // dot, so "a.tar.sh" gives "sh".
    if (sufixos.contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &t : tipos)
        if (tipo.inherits(t))
            return true;
    return false;
}

bool ExecutarPrograma(const QString &arquivo, const QString &, const QString &, int)
{
    // Only these three schemes are opened as links, and they skip the executable check. Every
    // other text is treated as a local path.
    const QUrl web(arquivo, QUrl::StrictMode);
    const QString esquema = web.scheme().toLower();
    if (esquema == QLatin1String("http") || esquema == QLatin1String("https")
        || esquema == QLatin1String("mailto"))
        return QDesktopServices::openUrl(web);

    const QFileInfo info(arquivo);
    // A missing or empty path is refused without asking the desktop.
    if (arquivo.isEmpty() || !info.exists() || ArquivoExecutavel(arquivo))
        return false;
    // absoluteFilePath resolves a relative path against the process's current directory before it
    // becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString SelecionarPasta(const QString &titulo, const QString &pastaInicial,
                        bool permitirNovaPasta)
{
    QFileDialog dialogo(QApplication::activeWindow(), titulo);
    dialogo.setFileMode(QFileDialog::Directory);
    // Qt's own dialog: the desktop's may ignore the read-only option.
    QFileDialog::Options opcoes = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
    if (!permitirNovaPasta)
        opcoes |= QFileDialog::ReadOnly;
    dialogo.setOptions(opcoes);
    if (!pastaInicial.isEmpty())
        dialogo.setDirectory(pastaInicial);
    // The button is looked up by its object name in Qt's dialog. If no such child exists, nothing
    // is hidden and ReadOnly alone remains.
    if (!permitirNovaPasta)
        if (auto *botao = dialogo.findChild<QToolButton *>(QStringLiteral("newFolderButton")))
            botao->hide();
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    const QString pasta = dialogo.selectedFiles().constFirst();
    // The selected path is checked again, so a selection that is not an existing folder gives an
    // empty answer.
    return QFileInfo(pasta).isDir() ? pasta : QString();
}

// Passes no title and no default, so Prompt uses the kind's standard title and its Ok, else Yes,
// else first rule.
Prompt::Button MensagemComBotoes(const QString &mensagem, Prompt::Kind tipo,
                                 Prompt::Buttons botoes, const QStringList &legendas)
{
    return Prompt::ask(tipo, mensagem, botoes, legendas);
}

// grabWindow(0) asks for the whole primary screen. The window fallback below only runs when that
// grab gives a null picture.
bool CapturarTela()
{
    QPixmap imagem;
    if (QScreen *tela = QGuiApplication::primaryScreen())
        imagem = tela->grabWindow(0);
    // Where the desktop refuses a screen grab (Wayland), the program's own
    // window is the next best picture.
    if (imagem.isNull())
        if (QWidget *janela = QApplication::activeWindow())
            imagem = janela->grab();
    if (imagem.isNull())
        return false;
    QGuiApplication::clipboard()->setPixmap(imagem);
    return true;
}
