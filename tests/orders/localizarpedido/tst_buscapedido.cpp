/*
 * Qt Test suite for the order lookup. It builds an Ambiente fixture, points the global dmZUV at
 * its data module and seeds PEDIDOS and CADASTRO, then drives LocalizarPedidoNormal,
 * LocalizarPedidoAvulso, LocalizarProximoCliente and the TTelaLocalizarPedido window against those
 * rows. The tests share several pieces of state: the globals dmZUV, ModoTela and OrigemChamada,
 * the stored CampoLocalizarPedido ini option, the fixture's record of shown prompts, and the
 * static AbrirPedidoCliente hook. Each test sets the values it relies on before building a window,
 * and restores whatever it swapped out.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "orders/localizarpedido/buscapedido.h"
#include "orders/localizarpedido/telalocalizarpedido.h"
#include "support/dmfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace BuscaPedido;
// Registering Achado as a metatype is what lets it be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(BuscaPedido::Achado)

// Finding orders and counter sales against a small fixture: one customer order
// with a remittance number, counter sales 12 and 120 of the same buyer, and an
// older sale outside the loaded period.
class TestBuscaPedido : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // All seeding and cleanup SQL goes through the fixture data module's Firebird connection.
    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    // Inserts one PEDIDOS row; cliente is a QVariant so counter sales can store a null IDCADASTRO
    // instead of a number.
    void pedido(int id, const QVariant &cliente, const QString &tipo, const QDate &dia, const QString &remessa,
                const QString &destinatario)
    {
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, REMESSA, DESTINATARIO) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                  {id, cliente, tipo, dia, remessa, destinatario});
    }

private slots:
    // Dates are relative to today, so which sales fall inside or outside the loaded period does
    // not depend on when the suite runs.
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        const QDate hoje = QDate::currentDate();
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (7, 'Maria Souza')");
        pedido(1, 7, "NORMAL", hoje, "R-77", QString());
        pedido(12, QVariant(QMetaType::fromType<int>()), "AVULSO", hoje.addDays(-2), QString(), "JOAO SILVA");
        pedido(120, QVariant(QMetaType::fromType<int>()), "AVULSO", hoje.addDays(-1), QString(), "JOAO SOUZA");
        // At 400 days old, sale 130 is the one the expected results treat as outside the period.
        pedido(130, QVariant(QMetaType::fromType<int>()), "AVULSO", hoje.addDays(-400), QString(), "ANA");
        // Both counter-sale datasets are closed after seeding, so whatever opens them next does so
        // with the new rows already in PEDIDOS.
        dmZUV->tbPedidoAvulso->close();
        dmZUV->tbItemAvulso->close();
    }
    void cleanupTestCase()
    {
        // The global is cleared before the fixture is destroyed, so dmZUV never points at a freed
        // data module.
        dmZUV = nullptr;
        m_amb.reset();
    }

    void pedidoNormal_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Achado>("achado");
        QTest::addColumn<int>("idPedido");
        // idCadastro is 0 for counter sales, whose IDCADASTRO is null, and for rows with nothing
        // found.
        QTest::addColumn<int>("idCadastro");
        QTest::newRow("pedido pelo número") << "IDPEDIDO" << "1" << Achado::Pedido << 1 << 7;
        QTest::newRow("pedido pela remessa") << "REMESSA" << "R-77" << Achado::Pedido << 1 << 7;
        // Sale 12 is two days old and comes back as Avulso; sale 130 still reports its id but as
        // AvulsoForaDoPrazo.
        QTest::newRow("avulso no prazo") << "IDPEDIDO" << "12" << Achado::Avulso << 12 << 0;
        QTest::newRow("avulso antigo") << "IDPEDIDO" << "130" << Achado::AvulsoForaDoPrazo << 130 << 0;
        QTest::newRow("inexistente") << "IDPEDIDO" << "999" << Achado::Nenhum << 0 << 0;
        // Malformed or overflowing numbers give Nenhum rather than an error: 2147483647 is the
        // largest 32-bit int and simply absent, and 2147483648 is one past it.
        QTest::newRow("número com letras") << "IDPEDIDO" << "12a" << Achado::Nenhum << 0 << 0;
        QTest::newRow("número além da coluna") << "IDPEDIDO" << "99999999999" << Achado::Nenhum << 0 << 0;
        QTest::newRow("o maior número") << "IDPEDIDO" << "2147483647" << Achado::Nenhum << 0 << 0;
        QTest::newRow("um além do maior") << "IDPEDIDO" << "2147483648" << Achado::Nenhum << 0 << 0;
        // Remessa must match whole, so "R-7" does not find "R-77".
        QTest::newRow("remessa parcial") << "REMESSA" << "R-7" << Achado::Nenhum << 0 << 0;
    }
    void pedidoNormal()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(Achado, achado);
        QFETCH(int, idPedido);
        QFETCH(int, idCadastro);
        const Resultado r = LocalizarPedidoNormal(*dmZUV, campo, texto);
        QCOMPARE(r.achado, achado);
        QCOMPARE(r.idPedido, idPedido);
        QCOMPARE(r.idCadastro, idCadastro);
        // A counter sale is also expected to leave tbPedidoAvulso positioned on the sale found.
        if (achado == Achado::Avulso)
            QCOMPARE(dmZUV->tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger(), idPedido);
    }

    void pedidoAvulso_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Achado>("achado");
        QTest::addColumn<int>("idPedido");
        // "12" is sale 12, never 120 that merely starts with it.
        QTest::newRow("número exato") << "IDPEDIDO" << "12" << Achado::Avulso << 12;
        // Both 12 and 120 start with JOAO; 120, dated yesterday, is newer than 12 and wins.
        QTest::newRow("nome: a venda mais nova") << "DESTINATARIO" << "JOAO" << Achado::Avulso << 120;
        // Order 1 is NORMAL, so the counter-sale search does not return it.
        QTest::newRow("pedido de cliente não é avulso") << "IDPEDIDO" << "1" << Achado::Nenhum << 0;
        QTest::newRow("número além da coluna") << "IDPEDIDO" << "99999999999" << Achado::Nenhum << 0;
        QTest::newRow("nome fora do prazo") << "DESTINATARIO" << "ANA" << Achado::AvulsoForaDoPrazo << 130;
        // The "%" is matched as a literal character, so no destinatario matches.
        QTest::newRow("curinga não é curinga") << "DESTINATARIO" << "JO%" << Achado::Nenhum << 0;
    }
    void pedidoAvulso()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(Achado, achado);
        QFETCH(int, idPedido);
        const Resultado r = LocalizarPedidoAvulso(*dmZUV, campo, texto);
        QCOMPARE(r.achado, achado);
        QCOMPARE(r.idPedido, idPedido);
        if (achado == Achado::Avulso)
            QCOMPARE(dmZUV->tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger(), idPedido);
    }

    // Each press goes to the next buyer starting with the text; after the last
    // one nothing is found once, and the next press starts from the top again.
    void proximoClienteDaVolta()
    {
        DataSet &ds = *dmZUV->tbPedidoAvulso;
        ds.open();
        // Clears the position kept between calls, so cycling starts at the top no matter what ran
        // before. The lowercase "joao" still matches the stored upper-case names.
        ReiniciarProximoCliente();
        QList<int> vistos;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(LocalizarProximoCliente(ds, "joao"));
            vistos << ds.fieldByName("IDPEDIDO")->asInteger();
        }
        QCOMPARE(vistos, QList<int>({120, 12}));   // the list is newest first
        // After 120 and then 12 there is no next buyer, so one press fails before the cycle
        // restarts at 120.
        QVERIFY(!LocalizarProximoCliente(ds, "joao"));
        QVERIFY(LocalizarProximoCliente(ds, "joao"));
        QCOMPARE(ds.fieldByName("IDPEDIDO")->asInteger(), 120);
    }

    // The stored option picks the radio button; the hidden online-id option
    // cannot be searched with; closing stores the option back.
    void opcaoGuardada_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("marcado");
        QTest::newRow("número") << "2" << "rbNumero";
        QTest::newRow("id online") << "1" << "rbIDOnline";
        QTest::newRow("segunda chave") << "0" << "rbComanda";
        QTest::newRow("vazia") << "" << "rbComanda";
    }
    void opcaoGuardada()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, marcado);
        // The option is stored before the window is built, because the window picks its radio
        // button from it when constructed.
        GravarIni("zuv", "Config", "CampoLocalizarPedido", guardada);
        ModoTela = 1;
        m_amb->prompt.shown.clear();
        {
            TTelaLocalizarPedido tela;
            QVERIFY(tela.findChild<QRadioButton *>(marcado)->isChecked());
            tela.campoPesquisa->setText("999");
            tela.botaoLocalizarClick();
            // With the online-id option the search is refused; any other option searches and
            // reports "999" as not found, with a \r before the text.
            QCOMPARE(m_amb->prompt.lastText(), marcado == "rbIDOnline" ? QString("Selecione uma opção para pesquisa!")
                                                                         : QString("Nenhum registro encontrado para: \r999"));
            tela.reject();
        }
        // Closing the window resets ModoTela and writes the option back; an empty stored value
        // comes back as "0".
        QCOMPARE(ModoTela, 0);
        QCOMPARE(LerIni("zuv", "Config", "CampoLocalizarPedido"), guardada.isEmpty() ? QString("0") : guardada);
    }

    // A number longer than any order's answers as any number not found, in both searches.
    void numeroForaDoIntervalo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("todos os pedidos") << 1;
        QTest::newRow("pedidos avulsos") << 2;
    }
    void numeroForaDoIntervalo()
    {
        QFETCH(int, modo);
        ModoTela = modo;
        m_amb->prompt.shown.clear();
        TTelaLocalizarPedido tela;
        tela.rbNumero->setChecked(true);
        tela.campoPesquisa->setText("99999999999");
        // Return in the edit runs the same search as the button, and a failed search leaves the
        // typed text in place.
        QTest::keyClick(tela.campoPesquisa, Qt::Key_Return);
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Nenhum registro encontrado para: \r99999999999"});
        QCOMPARE(tela.campoPesquisa->text(), QString("99999999999"));
        tela.reject();
    }

    // While "Número" is selected letters never reach the edit; typing is upper-cased otherwise.
    void teclasDoCampo()
    {
        ModoTela = 2;
        TTelaLocalizarPedido tela;
        // In ModoTela 2 the rbComanda option is labelled as a customer-name search.
        QCOMPARE(tela.rbComanda->text(), QString("Nome do Cliente"));
        tela.rbNumero->setChecked(true);
        // In number mode the letters and "-" are dropped, so "1a2-b" becomes "12".
        QTest::keyClicks(tela.campoPesquisa, "1a2-b");
        QCOMPARE(tela.campoPesquisa->text(), QString("12"));
        tela.rbComanda->setChecked(true);
        tela.campoPesquisa->clear();
        QTest::keyClicks(tela.campoPesquisa, "jo");
        QCOMPARE(tela.campoPesquisa->text(), QString("JO"));
        tela.reject();
    }

    // Enter searches; an order found goes to its customer's order window and the edit empties.
    void enterAbrePedidoDoCliente()
    {
        ModoTela = 1;
        QList<QPair<int, int>> abertos;
        // The static hook is swapped for a recorder of (customer, order) pairs and restored after
        // the window is gone.
        const auto anterior = TTelaLocalizarPedido::AbrirPedidoCliente;
        TTelaLocalizarPedido::AbrirPedidoCliente = [&](QWidget *, int c, int p) { abertos.append({c, p}); };
        {
            TTelaLocalizarPedido tela;
            tela.rbComanda->setChecked(true);
            tela.campoPesquisa->setText("R-77");
            QTest::keyClick(tela.campoPesquisa, Qt::Key_Return);
            QCOMPARE(tela.campoPesquisa->text(), QString());
            tela.reject();
        }
        TTelaLocalizarPedido::AbrirPedidoCliente = anterior;
        // "R-77" under rbComanda found order 1 through its remittance and handed customer 7 to the
        // hook.
        QCOMPARE(abertos, (QList<QPair<int, int>>{{7, 1}}));
    }

    // The window opens with the cursor in the edit, on the stored option: what is
    // typed at once, and Enter, find the order.
    void abreComCursorNoCampo_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("idPedido");
        // Stored "2" selects the number option, so typing "2" finds order 2; an empty value
        // selects comanda/remessa, where "r-77" is upper-cased while typed.
        QTest::newRow("número") << "2" << "2" << 2;
        QTest::newRow("comanda/remessa") << "" << "r-77" << 1;
    }
    void abreComCursorNoCampo()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, digitado);
        QFETCH(int, idPedido);
        // Order 2 exists only for this test; the scope guard deletes it and restores the hook even
        // if a comparison returns early.
        pedido(2, 7, "NORMAL", QDate::currentDate(), "R-2", QString());
        GravarIni("zuv", "Config", "CampoLocalizarPedido", guardada);
        ModoTela = 1;
        m_amb->prompt.shown.clear();
        QList<QPair<int, int>> abertos;
        const auto anterior = TTelaLocalizarPedido::AbrirPedidoCliente;
        TTelaLocalizarPedido::AbrirPedidoCliente = [&](QWidget *, int c, int p) { abertos.append({c, p}); };
        const auto restaurar = qScopeGuard([&] {
            TTelaLocalizarPedido::AbrirPedidoCliente = anterior;
            Sql::exec(db(), "DELETE FROM PEDIDOS WHERE IDPEDIDO = 2");
        });
        {
            TTelaLocalizarPedido tela;
            tela.show();
            // Focus is only checked once the window is really active; before that focusWidget is
            // not meaningful.
            QVERIFY(QTest::qWaitForWindowActive(&tela));
            QCOMPARE(QApplication::focusWidget(), tela.campoPesquisa);
            QTest::keyClicks(QApplication::focusWidget(), digitado);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            tela.reject();
        }
        // A successful search shows no prompt at all.
        QCOMPARE(m_amb->prompt.texts(), QStringList());
        QCOMPARE(abertos, (QList<QPair<int, int>>{{7, idPedido}}));
    }

    // A counter sale older than the loaded period is refused and its number stays.
    void avulsoAntigoAvisa()
    {
        ModoTela = 1;
        m_amb->prompt.shown.clear();
        // OrigemChamada starts at 0, so the later value of 20 can only come from the successful
        // search of sale 12.
        OrigemChamada = 0;
        TTelaLocalizarPedido tela;
        tela.rbNumero->setChecked(true);
        tela.campoPesquisa->setText("130");
        tela.botaoLocalizarClick();
        // The out-of-period warning starts with this header and two \r, leaves 130 in the edit and
        // leaves OrigemChamada untouched.
        QVERIFY(m_amb->prompt.lastText().startsWith("Pedido NÃO ENCONTRADO!\r\r"));
        QCOMPARE(tela.campoPesquisa->text(), QString("130"));
        QCOMPARE(OrigemChamada, 0);
        tela.campoPesquisa->setText("12");
        tela.botaoLocalizarClick();
        QCOMPARE(OrigemChamada, 20);
        tela.reject();
    }
};

// QTEST_MAIN creates the QApplication the widget tests need; the moc include is required because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBuscaPedido)
#include "tst_buscapedido.moc"
