/*
 * Tests TTelaImprimir::Escolher, the modal chooser a caller opens with a request number, a title
 * and the captions of its options. Pressing Visualizar answers the request times ten plus the
 * chosen option, and closing answers the bare request. Either way the marked option is saved to
 * zuv.ini as SelecaoImpressao and reread at the next opening, and the answer is also left in
 * ModoImpressao. Each test starts with zuv.ini removed and default shared parameters, and a
 * ModalScript step drives the dialog while it is open.
 */
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "printing/telaimprimir.h"
#include "support/modalscript.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The print-option chooser as its callers run it: request, captions, answer.
class TestTelaImprimir : public QObject
{
    Q_OBJECT
    QTemporaryDir m_pasta;

    static QString guardada() { return LerIni("zuv", "Config", "SelecaoImpressao"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // Points ZUV_HOME at the temporary folder before any test reads or writes zuv.ini.
        qputenv("ZUV_HOME", m_pasta.path().toUtf8());
    }
    void init()
    {
        // Each row starts with no saved selection.
        QFile::remove(CaminhoIni("zuv"));
        RestaurarParametrosCompartilhados();
    }

    void resposta_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("opcoes");       // visible options, from the first
        QTest::addColumn<QString>("antes");    // SelecaoImpressao when opened
        QTest::addColumn<int>("marcadaAoAbrir");
        QTest::addColumn<int>("escolha");      // option clicked; 0 none
        QTest::addColumn<bool>("visualizar");  // "Visualizar" or "Fechar"
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QString>("depois");

        // A visible choice with Visualizar answers pedido×10 + option, so 50 and 5 give 505.
        QTest::newRow("pedido: contrato") << 50 << 7 << "" << 1 << 5 << true << 505 << "opcao5";
        QTest::newRow("pedido: protocolo com canhoto") << 50 << 7 << "opcao2" << 2 << 7 << true << 507 << "opcao7";
        QTest::newRow("pedido: guardada reaberta") << 50 << 7 << "opcao6" << 6 << 0 << true << 506 << "opcao6";
        // Closing still saves the clicked option but answers the bare request number, 50.
        QTest::newRow("fechar guarda e não responde") << 50 << 7 << "" << 1 << 3 << false << 50 << "opcao3";
        QTest::newRow("produto: matéria-prima") << 60 << 3 << "" << 1 << 3 << true << 603 << "opcao3";
        QTest::newRow("agenda: HTML") << 60 << 2 << "opcao1" << 1 << 2 << true << 602 << "opcao2";
        // Left by the order window: hidden here, so the first option stands in.
        QTest::newRow("guardada oculta") << 60 << 3 << "opcao5" << 1 << 0 << true << 601 << "opcao1";
        // A saved number beyond the seven options, a name without a number and a name in capitals
        // are all ignored. Option 1 is marked and saved instead.
        QTest::newRow("número além de 7") << 60 << 3 << "opcao8" << 1 << 0 << true << 601 << "opcao1";
        QTest::newRow("sem número") << 50 << 7 << "opcao" << 1 << 0 << true << 501 << "opcao1";
        QTest::newRow("maiúsculas") << 50 << 7 << "OPCAO4" << 1 << 0 << false << 50 << "opcao1";
    }
    void resposta()
    {
        QFETCH(int, pedido);
        QFETCH(int, opcoes);
        QFETCH(QString, antes);
        QFETCH(int, marcadaAoAbrir);
        QFETCH(int, escolha);
        QFETCH(bool, visualizar);
        QFETCH(int, esperado);
        QFETCH(QString, depois);
        // An empty antes leaves zuv.ini absent, as init() left it.
        if (!antes.isEmpty())
            GravarIni("zuv", "Config", "SelecaoImpressao", antes);

        QStringList legendas;
        for (int n = 1; n <= opcoes; ++n)
            legendas << QStringLiteral("Opção %1").arg(n);
        int marcada = -1;
        QStringList visiveis;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *tela = qobject_cast<TTelaImprimir *>(w);
            QVERIFY(tela);
            QCOMPARE(tela->rotuloTitulo->text(), QStringLiteral("Título"));
            marcada = tela->opcaoMarcada();
            for (int n = 1; n <= TTelaImprimir::NumeroOpcoes; ++n)
                if (tela->opcao(n)->isVisible())
                    visiveis << tela->opcao(n)->text();
            if (escolha) {
                // On the indicator: a click beside the caption does not count.
                QRadioButton *rb = tela->opcao(escolha);
                QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
            }
            QTest::mouseClick(visualizar ? tela->bbVisualizar : tela->bbCancelar, Qt::LeftButton);
        };
        // Escolher blocks until the script's step closes the dialog.
        const int resposta = TTelaImprimir::Escolher(pedido, QStringLiteral("Título"), legendas);
        QCOMPARE(script.shown, 1);
        QCOMPARE(marcada, marcadaAoAbrir);
        QCOMPARE(visiveis, legendas);
        QCOMPARE(resposta, esperado);
        // The same answer is left in the shared ModoImpressao.
        QCOMPARE(ModoImpressao, esperado);
        QCOMPARE(guardada(), depois);
    }

    void duploCliqueVisualiza()
    {
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *tela = static_cast<TTelaImprimir *>(w);
            // A double click on an option answers as Visualizar would: 60×10 + 2 = 602, and it
            // saves opcao2.
            QTest::mouseDClick(tela->opcao(2), Qt::LeftButton);
        };
        QCOMPARE(TTelaImprimir::Escolher(60, "Estoque", {"Estoque", "Etiquetas", "Matéria-Prima"}), 602);
        QCOMPARE(guardada(), QStringLiteral("opcao2"));
    }

    void layoutSemChamador()
    {
        // Built directly, the dialog shows its own defaults: three visible options, the first one
        // marked.
        TTelaImprimir tela;
        QCOMPARE(tela.windowTitle(), QStringLiteral("Imprimir"));
        QCOMPARE(tela.rotuloTitulo->text(), QStringLiteral("Impressão"));
        QCOMPARE(tela.opcaoMarcada(), 1);
        QCOMPARE(tela.rbOpcao3->text(), QStringLiteral("Recibo Avulso"));
        for (int n = 1; n <= TTelaImprimir::NumeroOpcoes; ++n) {
            // isVisibleTo checks against the dialog, which is never shown here.
            QCOMPARE(tela.opcao(n)->isVisibleTo(&tela), n <= 3);
            QCOMPARE(tela.opcao(n)->toolTip(), QStringLiteral("Duplo clique para visualizar o impresso/relatório"));
        }
        // opcao() counts from 1; 0 and 8, just outside the seven options, give null.
        QCOMPARE(tela.opcao(0), nullptr);
        QCOMPARE(tela.opcao(8), nullptr);
    }
};

QTEST_MAIN(TestTelaImprimir)
#include "tst_telaimprimir.moc"
