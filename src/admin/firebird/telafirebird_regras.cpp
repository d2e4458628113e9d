/*
 * Fills and drives the Firebird dialog. FormCreate collects the machine's facts under a wait
 * cursor and hands them to Preencher, which turns each field into label text and builds the
 * instruction text. The click handlers close the dialog, copy the instructions, or copy an image
 * of the window to the clipboard, each with a message box.
 */
#include "admin/firebird/telafirebird.h"

#include "core/util/numberroutines.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>

void TTelaFirebird::FormCreate()
{
    // The wait cursor covers only the probing and is restored before the labels are filled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FatosMaquina fatos = ColetarFatosMaquina();
    QApplication::restoreOverrideCursor();
    Preencher(fatos);
}

void TTelaFirebird::Preencher(const FatosMaquina &f)
{
    // Shows the product name followed by the kernel version in parentheses.
    rotuloVersaoWindows->setText(f.sistema + QStringLiteral(" (") + f.versaoSistema + QLatin1Char(')'));
    rotuloRam->setText(FormatarTamanhoBytes(f.memoriaDisponivel) + QStringLiteral(" / ")
                       + FormatarTamanhoBytes(f.memoriaTotal));
    lb64bits->setText(f.sistema64 ? QStringLiteral("(64 bits)") : QString());
    // A width of 1920 and a height of 1080 give "1920 x 1080".
    lbResol->setText(QStringLiteral("%1 x %2").arg(f.larguraTela).arg(f.alturaTela));
    lbIpLocal->setText(f.ipLocal);
    rotuloLocalBaseDados2->setText(f.localBaseDados);
    // A blank or all-space network type shows as MONO. Any other value is trimmed and upper-cased,
    // so "servidor" becomes "SERVIDOR".
    rotuloTipoRede2->setText(f.tipoRede.trimmed().isEmpty() ? QStringLiteral("MONO") : f.tipoRede.trimmed().toUpper());

    const EstadoFirebird &fb = f.firebird;
    lbMotorEmbutido->setText(SimNao(fb.motorEmbutido));
    lbFbClient->setText(fb.bibliotecaCliente ? QStringLiteral("(libfbclient.so.2)") : QStringLiteral("(-)"));
    lbServInstal->setText(SimNao(fb.servidorInstalado));
    lbServAtivo->setText(fb.servidorAtivo ? QStringLiteral("Ativo: SIM") : QStringLiteral("Ativo: -"));
    // "-" is what the label shows when firebird.conf could not be read.
    lbEscutaRede->setText(TextoEscutaRede(fb, QStringLiteral("-")));
    lbLocalFirebird->setText(fb.pastaFirebird);
    // Always passes true for `servidor`, whatever tipoRede holds.
    memoInstrucoes->setPlainText(InstrucoesFirebird(fb, true));
}

void TTelaFirebird::AdvGlowButton1Click()
{
    accept();
}

void TTelaFirebird::botaoCopiarInstrucoesClick()
{
    QGuiApplication::clipboard()->setText(memoInstrucoes->toPlainText());
    Prompt::information(QStringLiteral("Instruções copiadas para a Área de Transferência."));
}

void TTelaFirebird::botaoPrintScreenClick()
{
    // This window only: the desktop may refuse whole-screen grabs, and other
    // programs' windows are not ours to copy.
    QGuiApplication::clipboard()->setPixmap(grab());
    Prompt::information(QStringLiteral("Imagem copiada para a Área de Transferência."));
}
