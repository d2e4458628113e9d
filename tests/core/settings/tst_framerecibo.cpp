/*
 * Tests the receipt settings frame on its own and inside the configuration window. The four
 * workstation keys live in the "Config" section of the "zuv" ini file: guardar writes them and ler
 * reads one back. init deletes that file, cancels any pending tbConfig edit and empties the prompt
 * fake, so each test starts with nothing stored and no messages. Each test loads the frame with
 * CarregarConfiguracoes, picks entries through escolher as a user would, then checks visibility,
 * the stored keys, the prompt text and kind, and the bold, coloured Gravar button. The window
 * tests use itemAtual and SelecionarItem to follow which settings page is showing.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/settings/framerecibo.h"
#include "ground/inifile.h"
#include "core/settings/telaconfig.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "support/arquivosomenteleitura.h"
#include "support/fakeprompt.h"
#include "support/processofilho.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

// The receipt settings: what the four workstation keys show, what a save writes,
// and the unsaved sign that keeps the configuration window open.
class TestFrameRecibo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Made before the data module, so messages from DataModuleCreate are caught and checked in
    // initTestCase.
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    // A null value leaves its key out of the file, while an empty string is still written. For
    // example, the "nothing stored" row passes QString() for all four keys and so writes nothing.
    static void guardar(const QString &formato, const QString &modelo, const QString &fonte, const QString &direta)
    {
        const QList<QPair<QString, QString>> chaves = {
            {"FormatoRecibo", formato}, {"ModeloImpressora", modelo}, {"FonteCupom", fonte}, {"ImpressaoDireta", direta}};
        for (const auto &[chave, valor] : chaves)
            if (!valor.isNull())
                GravarIni("zuv", "Config", chave, valor);
    }
    static QString ler(const char *chave) { return LerIni("zuv", "Config", QLatin1String(chave)); }
    // Returns the whole file as bytes, or empty when it cannot be opened (for example after init
    // removed it). Tests use it to show that a refused save leaves the file unchanged byte for
    // byte.
    static QByteArray arquivoIni()
    {
        QFile f(CaminhoIni("zuv"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // setCurrentIndex does not emit activated, which is the user-choice signal, so it is emitted
    // by hand. QVERIFY2 here fails the test but returns only from this helper.
    static void escolher(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The sign is a bold button text in CorPendente. This warns when the look and
    // AlteracoesPendentes disagree, and returns true only when all three show a pending change.
    static bool sinalMostrado(const TFrameConfigCupom &f)
    {
        const QPushButton *b = f.bbGravarRecibo;
        const bool vermelho = b->palette().color(QPalette::ButtonText) == TFrameConfigCupom::CorPendente();
        if (f.AlteracoesPendentes() != (b->font().bold() && vermelho))
            qWarning("the button does not show what the frame holds");
        return f.AlteracoesPendentes() && b->font().bold() && vermelho;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        LimparSessao();
        // With the file gone, each test sees only what its own guardar call wrote.
        QFile::remove(CaminhoIni("zuv"));
        if (m_dm->tbConfig->isEditing())
            m_dm->tbConfig->cancel();
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void loadingShowsTheStoredKeys_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("direta");
        QTest::addColumn<QString>("formatoMostrado");
        QTest::addColumn<QString>("modeloMostrado");   // empty: hidden
        QTest::addColumn<bool>("nomeVisivel");
        QTest::addColumn<QString>("fonteMostrada");    // empty: hidden
        QTest::addColumn<bool>("diretaVisivel");
        QTest::addColumn<bool>("diretaMarcada");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("beta");
        // Traced through the rows: model "13" shows NEC_Pinwriter, and a model that is not a
        // number shows Epson_LX. A font that is not a number shows Courier New, and font "4" shows
        // Verdana. A page coupon hides the name and the font and shows the model label. A plain
        // receipt hides the direct-printing box.
        QTest::newRow("page coupon, last model") << "Cupom Mod.2" << "13" << "" << "1" << "Cupom Mod.2" << "NEC_Pinwriter"
                                                 << false << "" << true << true << "Modelo de Impressora:" << true;
        QTest::newRow("page coupon, model not a number") << "Cupom Mod.2" << "abc" << "" << "0" << "Cupom Mod.2" << "Epson_LX"
                                                         << false << "" << true << false << "Modelo de Impressora:" << true;
        QTest::newRow("roll coupon, font not a number") << "Cupom/Bobina" << "" << "abc" << "0" << "Cupom/Bobina" << ""
                                                        << true << "Courier New" << true << false << "Nome da Impressora:" << false;
        QTest::newRow("roll coupon, last font") << "Cupom/Bobina" << "2" << "4" << "1" << "Cupom/Bobina" << ""
                                                << true << "Verdana" << true << true << "Nome da Impressora:" << false;
        QTest::newRow("plain receipt") << "Recibo Avulso" << "2" << "2" << "1" << "Recibo Avulso" << ""
                                       << false << "" << false << true << "Nome da Impressora:" << false;
        // With no format stored, no entry is selected, and the frame shows the layout with the
        // name label and the non-beta text.
        QTest::newRow("nothing stored") << QString() << QString() << QString() << QString() << "" << ""
                                        << false << "" << true << false << "Nome da Impressora:" << false;
    }
    void loadingShowsTheStoredKeys()
    {
        QFETCH(QString, formato);
        QFETCH(QString, modelo);
        QFETCH(QString, fonte);
        QFETCH(QString, direta);
        QFETCH(QString, modeloMostrado);
        QFETCH(QString, fonteMostrada);
        guardar(formato, modelo, fonte, direta);
        // The frame is never shown, so the checks below use isVisibleTo(&f); isVisible would be
        // false for every child.
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        QTEST(f.cbxTipoRecibo->currentText(), "formatoMostrado");
        QCOMPARE(f.cbxModelo->isVisibleTo(&f), !modeloMostrado.isEmpty());
        if (!modeloMostrado.isEmpty())
            QCOMPARE(f.cbxModelo->currentText(), modeloMostrado);
        QTEST(f.dbeNomeImpressora->isVisibleTo(&f), "nomeVisivel");
        QCOMPARE(f.cbxFonte->isVisibleTo(&f), !fonteMostrada.isEmpty());
        QCOMPARE(f.lbFonte->isVisibleTo(&f), !fonteMostrada.isEmpty());
        if (!fonteMostrada.isEmpty())
            QCOMPARE(f.cbxFonte->currentText(), fonteMostrada);
        QTEST(f.cbxImpDireta->isVisibleTo(&f), "diretaVisivel");
        QTEST(f.cbxImpDireta->isChecked(), "diretaMarcada");
        QTEST(f.lbNomeImpressora->text(), "rotulo");
        QFETCH(bool, beta);
        // Only the page coupon shows the beta text.
        QCOMPARE(f.rotuloInfo->text(), beta ? QString("Cupom BETA. Recomendado para impressão de 1 folha em Matricial.")
                                            : QString("Esta opção pode não ser compatível com mini-impressoras (fiscais/não-fiscais)"));
        QVERIFY(!sinalMostrado(f));
    }

    void aModelOutsideTheListShowsNone()
    {
        // Model "14" lies past the list and font "-1" before it. Both load with nothing selected
        // instead of the fallback used for text that is not a number.
        guardar("Cupom Mod.2", "14", "-1", "0");
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        QCOMPARE(f.cbxModelo->currentIndex(), -1);
        QCOMPARE(f.cbxFonte->currentIndex(), -1);
    }

    void savingWritesTheFourKeys_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("modelo");    // empty: left as loaded
        QTest::addColumn<QString>("fonte");     // empty: left as loaded
        QTest::addColumn<bool>("marcar");
        QTest::addColumn<QString>("modeloGravado");
        QTest::addColumn<QString>("fonteGravada");
        QTest::addColumn<QString>("diretaGravada");
        QTest::addColumn<QString>("mensagem");
        // Since init removed the file, values left as loaded are saved as their defaults. Here the
        // model is saved as "3", Tahoma as "3", and the page coupon's font as "1". The plain
        // receipt saves "0" for direct printing even though it was ticked first.
        QTest::newRow("roll coupon, direct") << "Cupom/Bobina" << "" << "Tahoma" << true << "3" << "3" << "1"
                                             << "Formato CUPOM/BOBINA gravado com sucesso!\rImpressão Direta: SIM";
        QTest::newRow("page coupon, last model") << "Cupom Mod.2" << "NEC_Pinwriter" << "" << false << "13" << "1" << "0"
                                                 << "Formato CUPOM MOD.2 gravado com sucesso!\rImpressão Direta: NÃO";
        QTest::newRow("plain receipt never prints directly") << "Recibo Avulso" << "" << "" << true << "3" << "1" << "0"
                                                             << "Formato RECIBO AVULSO gravado com sucesso!\rImpressão Direta: NÃO";
    }
    void savingWritesTheFourKeys()
    {
        QFETCH(QString, formato);
        QFETCH(QString, modelo);
        QFETCH(QString, fonte);
        QFETCH(bool, marcar);
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        // Ticked first: a later change to the plain receipt hides the box.
        if (marcar)
            f.cbxImpDireta->click();
        escolher(f.cbxTipoRecibo, formato);
        if (!modelo.isEmpty())
            escolher(f.cbxModelo, modelo);
        if (!fonte.isEmpty())
            escolher(f.cbxFonte, fonte);
        QVERIFY(sinalMostrado(f));
        // The signal is expected once per successful save and never for a refused one.
        QSignalSpy gravou(&f, &TFrameConfigCupom::configuracoesGravadas);
        f.bbGravarRecibo->click();
        QCOMPARE(ler("FormatoRecibo"), formato);
        QTEST(ler("ModeloImpressora"), "modeloGravado");
        QTEST(ler("FonteCupom"), "fonteGravada");
        QTEST(ler("ImpressaoDireta"), "diretaGravada");
        QTEST(m_prompt->lastText(), "mensagem");
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Information);
        // After the save, the sign is cleared: the text is no longer bold and is black.
        QVERIFY(!f.AlteracoesPendentes());
        QVERIFY(!f.bbGravarRecibo->font().bold());
        QCOMPARE(f.bbGravarRecibo->palette().color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(gravou.count(), 1);
    }

    void refusedSavesWriteNothing_data()
    {
        QTest::addColumn<QString>("formatoGuardado");
        QTest::addColumn<QString>("modeloGuardado");
        QTest::addColumn<QString>("formatoEscolhido");
        QTest::addColumn<QString>("erro");
        // A stored model of "14" loads with no model selected, so choosing the page coupon leaves
        // it empty. "Outro" matches no format, so nothing is selected.
        QTest::newRow("page coupon without a model") << "Cupom/Bobina" << "14" << "Cupom Mod.2"
                                                     << "Selecione um modelo de impressora!";
        QTest::newRow("no format") << "Outro" << "2" << "" << "Selecione um formato de recibo!";
    }
    void refusedSavesWriteNothing()
    {
        QFETCH(QString, formatoGuardado);
        QFETCH(QString, modeloGuardado);
        QFETCH(QString, formatoEscolhido);
        guardar(formatoGuardado, modeloGuardado, "3", "0");
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        const QByteArray antes = arquivoIni();
        if (!formatoEscolhido.isEmpty())
            escolher(f.cbxTipoRecibo, formatoEscolhido);
        // Ticking direct printing makes a change pending, so the check shows that the refusal
        // keeps the sign instead of clearing it.
        f.cbxImpDireta->click();
        QSignalSpy gravou(&f, &TFrameConfigCupom::configuracoesGravadas);
        f.bbGravarRecibo->click();
        QTEST(m_prompt->lastText(), "erro");
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Error);
        // Only the error is shown, with no success message after it.
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(arquivoIni(), antes);
        QVERIFY(sinalMostrado(f));
        QCOMPARE(gravou.count(), 0);
    }

    // Any change of the four workstation settings shows the sign.
    void everyChangeShowsTheUnsavedSign_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("format") << "formato";
        QTest::newRow("model") << "modelo";
        QTest::newRow("font") << "fonte";
        QTest::newRow("direct printing") << "direta";
    }
    void everyChangeShowsTheUnsavedSign()
    {
        QFETCH(QString, mudanca);
        guardar("Cupom Mod.2", "3", "1", "0");
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        QVERIFY(!sinalMostrado(f));
        // Each row changes exactly one of the four settings, away from the stored values Cupom
        // Mod.2, "3", "1" and "0".
        if (mudanca == "formato")
            escolher(f.cbxTipoRecibo, "Cupom/Bobina");
        else if (mudanca == "modelo")
            escolher(f.cbxModelo, "HP_Laserjet");
        else if (mudanca == "fonte")
            escolher(f.cbxFonte, "Arial");
        else
            f.cbxImpDireta->click();
        QVERIFY(sinalMostrado(f));
    }

    void formatIsChosenWithTheMouseOnly()
    {
        guardar("Recibo Avulso", QString(), QString(), QString());
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        // Down, a letter and End would each move a plain combo box. The format must stay as loaded
        // and no sign may appear.
        for (int tecla : {int(Qt::Key_Down), int(Qt::Key_C), int(Qt::Key_End)})
            QTest::keyClick(f.cbxTipoRecibo, Qt::Key(tecla));
        QCOMPARE(f.cbxTipoRecibo->currentText(), QString("Recibo Avulso"));
        QVERIFY(!sinalMostrado(f));
    }

    // Positions kept for another format are not lost by saving this one.
    void savingKeepsTheModelAndFontOfOtherFormats()
    {
        // Saving the plain receipt writes its own choices but keeps model "5" and font "2" as
        // stored. Those positions then show as Lucida and HP_Deskjet when their formats are
        // picked.
        guardar("Recibo Avulso", "5", "2", "0");
        TFrameConfigCupom f(m_dm->dsConfig);
        f.CarregarConfiguracoes();
        f.bbGravarRecibo->click();
        QCOMPARE(ler("ModeloImpressora"), QString("5"));
        QCOMPARE(ler("FonteCupom"), QString("2"));
        // And they show when that format is chosen.
        escolher(f.cbxTipoRecibo, "Cupom/Bobina");
        QCOMPARE(f.cbxFonte->currentText(), QString("Lucida"));
        escolher(f.cbxTipoRecibo, "Cupom Mod.2");
        QCOMPARE(f.cbxModelo->currentText(), QString("HP_Deskjet"));
    }

    // ---- in the configuration window ------------------------------------------

    void unsavedSignKeepsTheWindowOpen()
    {
        guardar("Cupom Mod.2", "3", "1", "0");
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        escolher(tela.FrameConfigCupom->cbxModelo, "NEC_Pinwriter");
        // The change was made while the window was still on the general page.
        QCOMPARE(tela.itemAtual(), TTelaConfig::Item::Geral);
        // Closing with a pending receipt change is refused with a warning, and the window switches
        // to the receipts page so the sign is in view.
        tela.botaoFechar->click();
        QVERIFY(tela.isVisible());
        QCOMPARE(m_prompt->lastText(), QString("Confirme as alterações no formato do recibo!"));
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Warning);
        QCOMPARE(tela.itemAtual(), TTelaConfig::Item::Recibos);
        QVERIFY(tela.FrameConfigCupom->isVisible());
        QCOMPARE(tela.CategoryButtons1->currentItem()->text(0), QString("Recibos"));
        tela.FrameConfigCupom->bbGravarRecibo->click();
        // NEC_Pinwriter is stored as "13", matching the loading test.
        QCOMPARE(ler("ModeloImpressora"), QString("13"));
        tela.botaoFechar->click();
        QVERIFY(!tela.isVisible());
    }

    // A settings file that cannot be written never holds the window: the save tells
    // the file's real reason and keeps the sign; "Cancelar" drops the choices not
    // saved, shown again as stored, and "Fechar" leaves. Run in a process of its own.
    void unwritableFileNeverHoldsTheWindow()
    {
        // The body runs only when ContinuarNoFilho returns true; otherwise the test returns at
        // once.
        if (!ContinuarNoFilho())
            return;
        guardar("Cupom Mod.2", "3", "1", "0");
        const QByteArray antes = arquivoIni();
        ArquivoSomenteLeitura protegido(CaminhoIni("zuv"));
        // The test is skipped when the file cannot be made read-only, with the helper's reason.
        if (!protegido.ok())
            QSKIP(qPrintable(protegido.erro()));
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QTreeWidget *menu = tela.CategoryButtons1;
        const QList<QTreeWidgetItem *> recibos = menu->findItems("Recibos", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(recibos.size(), 1);
        menu->scrollToItem(recibos.first());
        // The item is scrolled into view first so that its rectangle lies inside the viewport the
        // click is sent to.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(recibos.first()).center());
        QCOMPARE(tela.itemAtual(), TTelaConfig::Item::Recibos);
        TFrameConfigCupom *f = tela.FrameConfigCupom;
        escolher(f->cbxModelo, "NEC_Pinwriter");
        QVERIFY(tela.bbCancelar->isEnabled());

        // The save fails on the read-only file and keeps the sign, so the next Fechar is refused.
        QTest::mouseClick(f->bbGravarRecibo, Qt::LeftButton);
        QVERIFY(sinalMostrado(*f));
        QTest::mouseClick(tela.botaoFechar, Qt::LeftButton);
        QVERIFY(tela.isVisible());
        // Cancelar reloads the stored model, Epson_LX for "3", clears the sign and disables
        // itself, after which Fechar closes.
        QTest::mouseClick(tela.bbCancelar, Qt::LeftButton);
        QCOMPARE(f->cbxModelo->currentText(), QString("Epson_LX"));
        QVERIFY(!sinalMostrado(*f));
        QVERIFY(!tela.bbCancelar->isEnabled());
        QTest::mouseClick(tela.botaoFechar, Qt::LeftButton);
        QVERIFY(!tela.isVisible());

        // Exactly two messages are expected: the write error naming the file by its native path,
        // then the close warning.
        QCOMPARE(m_prompt->texts(),
                 QStringList({QString::fromUtf8("Erro: Não foi possível gravar o arquivo %1: o disco ou a pasta só permite leitura")
                                  .arg(QDir::toNativeSeparators(CaminhoIni("zuv"))),
                              "Confirme as alterações no formato do recibo!"}));
        QCOMPARE(arquivoIni(), antes);
    }

    // "Cancelar" drops the receipt choices only where they are in sight.
    void cancelDropsTheReceiptChoicesOnItsItemOnly()
    {
        guardar("Cupom Mod.2", "3", "1", "0");
        TTelaConfig tela;
        tela.show();
        QVERIFY(tela.SelecionarItem(TTelaConfig::Item::Recibos));
        QVERIFY(!tela.bbCancelar->isEnabled());
        escolher(tela.FrameConfigCupom->cbxModelo, "NEC_Pinwriter");
        QVERIFY(tela.bbCancelar->isEnabled());
        QVERIFY(tela.SelecionarItem(TTelaConfig::Item::Geral));
        // On the general page Cancelar is disabled even though the receipt change is still
        // pending.
        QVERIFY(!tela.bbCancelar->isEnabled());
        QVERIFY(tela.SelecionarItem(TTelaConfig::Item::Recibos));
        QVERIFY(sinalMostrado(*tela.FrameConfigCupom));
        tela.bbCancelar->click();
        QCOMPARE(tela.FrameConfigCupom->cbxModelo->currentText(), QString("Epson_LX"));
        QVERIFY(!sinalMostrado(*tela.FrameConfigCupom));
        // Cancelar reverted only the frame, and the file still holds the loaded model.
        QCOMPARE(ler("ModeloImpressora"), QString("3"));
        tela.botaoFechar->click();
        QVERIFY(!tela.isVisible());
    }

    void savingAlsoStoresTheCouponSettingsOfTheRow()
    {
        guardar("Cupom/Bobina", "3", "1", "0");
        TTelaConfig tela;
        tela.show();
        QVERIFY(tela.SelecionarItem(TTelaConfig::Item::Recibos));
        DbEdit *linha1 = tela.FrameConfigCupom->dbeCampoPersonalizado1;
        linha1->selectAll();
        for (const QChar c : QString("Obrigado, volte sempre")) {
            // Key_unknown carries the character in its text, which is what the edit types. This
            // puts tbConfig into edit.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(linha1, &k);
        }
        QVERIFY(m_dm->tbConfig->isEditing());
        // The receipt save also posts the pending row edit, and the check reads the column
        // straight from the database connection.
        tela.FrameConfigCupom->bbGravarRecibo->click();
        QVERIFY(!m_dm->tbConfig->isEditing());
        QCOMPARE(Sql::scalar(m_db->connection(), "SELECT CUPOMLINHA1 FROM CONFIG").toString(),
                 QString("Obrigado, volte sempre"));
        tela.botaoFechar->click();
        QVERIFY(!tela.isVisible());
    }
};

QTEST_MAIN(TestFrameRecibo)
#include "tst_framerecibo.moc"
