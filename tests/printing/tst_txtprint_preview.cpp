/*
 * Checks the text printer's preview window: page navigation and its buttons, keyboard actions,
 * zoom limits, status panels, drawing each page once with a kept compressed copy, cancelling a
 * render, printing from the window and changing the printer. Each test builds an Ambiente, whose
 * TTxtPrinter holds a document of boxed pages and sends jobs to a FakeSink, then opens a
 * TFrmPreview on it with FormShow before acting. ModalScript steps drive the modal dialogs, a
 * zero-delay timer finds the progress window through janela, and FakePrompt collects the messages
 * shown.
 */
#include "fakeprinters.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"

#include "core/ui/telaprincipal_erro.h"
#include "printing/textmode/txtprint_preview.h"
#include "printing/textmode/txtprint_setup.h"
#include "printing/textmode/txtprinter.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Two printers, a graphic one (the default) and a raw text queue, and a
// document of `paginas` pages.
struct Ambiente
{
    FakePrinters printers;
    std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();
    std::unique_ptr<TTxtPrinter> p;

    // Laser, added first and without the flag, is the printer the preview reports. Oficio is added
    // with 14 where the others have 11, which novaAlturaRegeraODocumento uses to change the page
    // height.
    explicit Ambiente(int paginas)
    {
        printers.adicionar(QStringLiteral("Laser"), 11);
        printers.adicionar(QStringLiteral("Matricial"), 11, true);
        printers.adicionar(QStringLiteral("Oficio"), 14);
        p = std::make_unique<TTxtPrinter>();
        p->setRawJobSink(sink);
        montar(paginas);
    }
    // Rebuilds the whole document from BeginDoc, so it also serves as the ReGenerate handler.
    // Pages after the first start with NewPage.
    void montar(int paginas)
    {
        p->BeginDoc();
        for (int i = 1; i <= paginas; ++i) {
            if (i > 1)
                p->NewPage();
            p->Box(1, 1, 4, 30, TLineType::ltSingle);
            p->Write(2, 2, QStringLiteral("Página %1").arg(i));
            p->Write(3, 2, QStringLiteral("Cliente"));
        }
    }
};

// Returns the first visible top-level widget with this object name, or nullptr while none is
// shown, so callers can check for a dialog before touching it.
QWidget *janela(const char *nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nome) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TstTxtPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    // First and previous are enabled only away from page 1, next and last only away from the final
    // page, and the page chooser only when there is more than one page.
    void navegacao_data()
    {
        QTest::addColumn<int>("paginas");
        QTest::addColumn<int>("atual");
        QTest::addColumn<bool>("volta");
        QTest::addColumn<bool>("avanca");
        QTest::addColumn<bool>("escolhe");
        QTest::newRow("one page") << 1 << 1 << false << false << false;
        QTest::newRow("first of three") << 3 << 1 << false << true << true;
        QTest::newRow("middle") << 3 << 2 << true << true << true;
        QTest::newRow("last") << 3 << 3 << true << false << true;
    }
    void navegacao()
    {
        QFETCH(int, paginas);
        QFETCH(int, atual);
        Ambiente amb(paginas);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        if (atual != 1)
            w.IrParaPagina(atual);
        QCOMPARE(w.FPagina, atual);
        QFETCH(bool, volta);
        QFETCH(bool, avanca);
        QCOMPARE(w.btnFirstPage->isEnabled(), volta);
        QCOMPARE(w.btnPriorPage->isEnabled(), volta);
        QCOMPARE(w.btnNextPage->isEnabled(), avanca);
        QCOMPARE(w.btnLastPage->isEnabled(), avanca);
        QCOMPARE(w.btnGoToPageNumber->isEnabled(), VALOR(bool, escolhe));
        QCOMPARE(w.pnlPagina->text(), QStringLiteral("Página: %1 de %2").arg(atual).arg(paginas));
        QCOMPARE(w.windowTitle(), QStringLiteral("Preview de Impressão      Página: %1 de %2").arg(atual).arg(paginas));
    }

    void teclasDePagina()
    {
        Ambiente amb(3);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        w.ActEnd->trigger();
        QCOMPARE(w.FPagina, 3);
        // PgDn on the last page leaves it unchanged.
        w.ActPgDn->trigger();
        QCOMPARE(w.FPagina, 3);
        w.ActPgUp->trigger();
        QCOMPARE(w.FPagina, 2);
        w.ActHome->trigger();
        QCOMPARE(w.FPagina, 1);
    }

    // Each page is rendered once; going back unpacks the kept copy.
    void paginasRenderizadasUmaVez()
    {
        // Renderizacoes counts draws: one on FormShow, one for page 3, and none on returning to
        // page 1, whose kept copy gives back the same data and bounding rectangle. For this page
        // the sheet is 640 + 18 = 658 wide and (66 − 2) × 12 + 18 = 786 high.
        Ambiente amb(3);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        QCOMPARE(w.Renderizacoes, 1);
        const QByteArray primeira = w.Hoja.data();
        const QRect tamanho = w.Hoja.boundingRect();
        w.IrParaPagina(3);
        QCOMPARE(w.Renderizacoes, 2);
        QVERIFY(w.Hoja.data() != primeira);
        w.IrParaPagina(1);
        QCOMPARE(w.Renderizacoes, 2);
        QCOMPARE(w.Hoja.data(), primeira);
        QCOMPARE(w.Hoja.boundingRect(), tamanho);
        QCOMPARE(tamanho.size(), QSize(640 + 18, (66 - 2) * 12 + 18));
    }

    void cacheCorrompido()
    {
        FakePrompt prompt;
        Ambiente amb(2);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        w.IrParaPagina(2);
        // HojasDib is indexed like HojasNum, so this overwrites the kept copy of page 1 with seven
        // bytes that do not decompress.
        w.HojasDib[w.HojasNum.indexOf(1)] = QByteArray("lixo!!!");
        // Going back fails: the window stays on page 2 and enabled, and one error message reports
        // the buffer length, 7, from the garbage text.
        w.btnFirstPageClick();
        QCOMPARE(w.FPagina, 2);
        QVERIFY(w.isEnabled());
        QCOMPARE(prompt.texts(), QStringList{TextoMostraErro(
            QStringLiteral("Error Decompressing Buffer (Len = 7):\r\nInput data is corrupted"))});
    }

    void acessoRapido_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("pagina");
        // Zero, a number past the 3 pages and non-numeric text all leave the preview on page 1.
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("beyond the count") << "4" << 1;
        QTest::newRow("not a number") << "dois" << 1;
        QTest::newRow("valid") << "3" << 3;
    }
    void acessoRapido()
    {
        Ambiente amb(3);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        QFETCH(QString, digitado);
        QString titulo, rotulo;
        ModalScript script;
        // The step runs on the input dialog once btnGoToPageNumberClick opens it, records its
        // title and label, and accepts the typed text.
        script.steps << [&](QWidget *d) {
            auto *dlg = qobject_cast<QInputDialog *>(d);
            titulo = dlg->windowTitle();
            rotulo = dlg->labelText();
            dlg->setTextValue(digitado);
            dlg->accept();
        };
        w.btnGoToPageNumberClick();
        QCOMPARE(titulo, QStringLiteral("Acesso Rápido"));
        QCOMPARE(rotulo, QStringLiteral("Digite o número da página"));
        QCOMPARE(w.FPagina, VALOR(int, pagina));
    }

    void zoomNosLimites_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<char>("tecla");
        QTest::addColumn<int>("fim");
        // Zoom runs from 20 to 400 in steps of 20, so + at 400 and − at 20 stay put, while from
        // 100 they give 120 and 80. The key is also sent to the form itself.
        QTest::newRow("+ at 400") << 400 << '+' << 400;
        QTest::newRow("- at 20") << 20 << '-' << 20;
        QTest::newRow("+ at 100") << 100 << '+' << 120;
        QTest::newRow("- at 100") << 100 << '-' << 80;
    }
    void zoomNosLimites()
    {
        Ambiente amb(1);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        w.SetZoom(VALOR(int, inicio));
        QFETCH(char, tecla);
        QFETCH(int, fim);
        QTest::keyClick(w.edtZoom, tecla);
        QCOMPARE(w.FZoom, fim);
        QCOMPARE(w.edtZoom->value(), fim);
        QCOMPARE(w.pnlZoom->text(), QStringLiteral("Zoom: %1").arg(fim));
        w.SetZoom(100);
        QTest::keyClick(&w, tecla);
        QCOMPARE(w.FZoom, tecla == '+' ? 120 : 80);
    }

    void statusEAjuda()
    {
        FakePrompt prompt;
        Ambiente amb(1);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        // The mode panel reads Matricial and the printer panel names Laser, as Ambiente leaves
        // them.
        QCOMPARE(w.pnlModo->text(), QStringLiteral("Modo: Matricial"));
        QCOMPARE(w.pnlImpressora->text(), QStringLiteral("  Impressora: Laser"));
        w.ActF1->trigger();
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral(
            "Ajuda\r\rInicio do relatorio    - Home\rFinal do relatorio     - End\rPagina anterior       - PgUp\r"
            "Pagina seguinte      - PgDn\rFechar                     - Esc")});
    }

    // Cancelling the first render shows the page partly drawn but keeps no copy
    // of it, and the next render starts afresh.
    void cancelarPrimeiraRenderizacao()
    {
        Ambiente amb(2);
        TFrmPreview w(amb.p.get());
        bool clicado = false;
        // The zero-delay timer fires inside FormShow while the progress window is open and clicks
        // its Cancel button; clicado proves the window was found.
        QTimer::singleShot(0, [&] {
            if (QWidget *d = janela("frmGerandoPreview")) {
                d->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
                clicado = true;
            }
        });
        w.FormShow();
        QVERIFY(clicado);
        // A cancelled render is not kept, so page 2 is drawn and kept, then page 1 is drawn again:
        // three renders in all, with pages kept in the order drawn.
        QVERIFY(w.HojasNum.isEmpty());
        w.IrParaPagina(2);
        QCOMPARE(w.HojasNum, QList<int>{2});
        w.IrParaPagina(1);
        QCOMPARE(w.Renderizacoes, 3);
        QCOMPARE(w.HojasNum, (QList<int>{2, 1}));
    }

    void imprimirTudoFecha()
    {
        Ambiente amb(2);
        amb.p->setTitle(QStringLiteral("Cupom"));
        amb.p->SelecionarImpressora(QStringLiteral("Matricial"));
        TFrmPreview w(amb.p.get());
        w.FormShow();
        // The copies field writes into the printer, and printing all then sends one job per copy
        // and closes the dialog as accepted.
        w.edtCopies->setValue(2);
        QCOMPARE(amb.p->Copies(), 2);
        w.btnPrintAllPagesClick();
        QCOMPARE(amb.sink->jobs.size(), 2);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // Choosing the raw queue switches to fast mode with the model picked; the
    // printer applies only on OK.
    void configurarImpressora()
    {
        Ambiente amb(2);
        amb.p->setMode(TPrinterMode::pmWindows);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        QCOMPARE(w.pnlModo->text(), QStringLiteral("Modo: Gráfico"));

        bool modelosVisiveis = false, propriedadesVisivel = true;
        ModalScript script;
        // Picks the Matricial queue and the Mp20Mi model, noting whether the model list and the
        // properties button show for it, then clicks OK or Cancel.
        auto escolher = [&](QWidget *d, bool ok) {
            auto *s = qobject_cast<TFrmPrinterSetup *>(d);
            QCOMPARE(s->windowTitle(), QStringLiteral("Configuração da impressora"));
            QVERIFY(s->BtnPropriedades->isVisibleTo(s));
            s->WinPrinters->setCurrentIndex(s->WinPrinters->findText(QStringLiteral("Matricial")));
            s->WinPrintersChange();
            modelosVisiveis = s->ListaImpressoras->isVisibleTo(s);
            propriedadesVisivel = s->BtnPropriedades->isVisibleTo(s);
            s->ListaImpressoras->setCurrentIndex(s->ListaImpressoras->findText(QStringLiteral("Mp20Mi")));
            emit s->ListaImpressoras->activated(s->ListaImpressoras->currentIndex());
            (ok ? s->BtnOK : s->BtnCancelar)->click();
        };
        script.steps << [&](QWidget *d) { escolher(d, false); };
        w.btnPrintSetupClick();
        QCOMPARE(amb.p->WinPrinter(), QStringLiteral("Laser"));
        QCOMPARE(amb.p->Mode(), TPrinterMode::pmWindows);
        QCOMPARE(amb.p->FastPrinter(), TPrinterModel::Epson_FX);

        script.steps << [&](QWidget *d) { escolher(d, true); };
        w.btnPrintSetupClick();
        // The raw queue shows the model list and hides the properties button. OK applies the
        // queue, fast mode and the model, and updates both panels.
        QVERIFY(modelosVisiveis);
        QVERIFY(!propriedadesVisivel);
        QCOMPARE(amb.p->WinPrinter(), QStringLiteral("Matricial"));
        QCOMPARE(amb.p->Mode(), TPrinterMode::pmFast);
        QCOMPARE(amb.p->FastPrinter(), TPrinterModel::Mp20Mi);
        QCOMPARE(w.pnlModo->text(), QStringLiteral("Modo: Matricial"));
        QCOMPARE(w.pnlImpressora->text(), QStringLiteral("  Impressora: Matricial"));
    }

    // A taller page changes the lines: the caller rebuilds and the preview
    // keeps to the new page count, drawing afresh.
    void novaAlturaRegeraODocumento()
    {
        Ambiente amb(3);
        TFrmPreview w(amb.p.get());
        w.FormShow();
        w.IrParaPagina(3);
        QSignalSpy regera(amb.p.get(), &TTxtPrinter::ReGenerate);
        QObject::connect(amb.p.get(), &TTxtPrinter::ReGenerate, [&] { amb.montar(1); });
        const int antes = w.Renderizacoes;
        // Oficio changes the height, so ReGenerate fires once and Lines becomes 80. The preview
        // returns to page 1, draws it once more and keeps only that page, on a sheet (84 − 2) × 12
        // + 18 = 1002 high.
        w.AplicarConfiguracao(QStringLiteral("Oficio"), false, QString());
        QCOMPARE(regera.count(), 1);
        QCOMPARE(amb.p->Lines(), 80);
        QCOMPARE(w.FPagina, 1);
        QCOMPARE(w.Renderizacoes, antes + 1);
        QCOMPARE(w.HojasNum, QList<int>{1});
        QCOMPARE(w.Hoja.boundingRect().height(), (84 - 2) * 12 + 18);
        QCOMPARE(w.pnlPagina->text(), QStringLiteral("Página: 1 de 1"));
        QVERIFY(!w.btnNextPage->isEnabled());

        // Same height again: nothing to rebuild.
        w.AplicarConfiguracao(QStringLiteral("Oficio"), false, QString());
        QCOMPARE(regera.count(), 1);
    }
};

// The moc include builds the Q_OBJECT test class declared in this file.
QTEST_MAIN(TstTxtPrintPreview)
#include "tst_txtprint_preview.moc"
