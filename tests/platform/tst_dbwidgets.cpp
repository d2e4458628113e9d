/*
 * Exercises each data-aware control against a test database, mostly through simulated keys and
 * clicks in an active window, so that focus changes run as they would for a user. The controls
 * covered are edit, date and time edits, check box, combo boxes, radio group, memo, image, label,
 * navigator and grid. Each test seeds rows with SQL, opens a DataSet and binds controls through a
 * DataSource. It then checks what the control shows, the set's state and field value, and what
 * stored() reads back from the table after a post. Prompt messages go to a FakePrompt, so refusals
 * are checked by text and kind instead of by dialogs. Other tests cover controls without a data
 * source, link teardown in both destruction orders, and language files.
 */
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/keyfilters.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCalendarWidget>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// A window for the controls under test, active so that focus moves as for a user.
class Form : public QWidget
{
public:
    // Named like the section of the language files used below. The plain line edit placed first is
    // where leave() sends focus.
    Form()
    {
        setObjectName("TTelaTeste");
        new QVBoxLayout(this);
        other = add(new QLineEdit);
    }
    // Adds the widget to the vertical layout, which reparents it to the form, and returns it with
    // its own type so calls can be chained.
    template<class W> W *add(W *w)
    {
        layout()->addWidget(w);
        return w;
    }
    // False when the window does not become active in time; callers wrap it in QVERIFY because the
    // focus tests need an active window.
    bool showActive()
    {
        show();
        return QTest::qWaitForWindowActive(this);
    }
    // Moves focus away from the control under test.
    bool leave()
    {
        // The Tab focus reason makes the control react as to the user tabbing out.
        other->setFocus(Qt::TabFocusReason);
        // False when the control refused its text and kept focus through the wait.
        return QTest::qWaitFor([this] { return other->hasFocus(); });
    }
    // Always present and first in the form, so focus can always move somewhere other than the
    // control under test.
    QLineEdit *other;
};

// Types text one character at a time, accents included (QTest::keyClicks takes ASCII).
void typeText(QWidget *w, const QString &text)
{
    // Key code 0 with the character as text, so receivers take it only as typed text. Press and
    // release are sent synchronously, so the text is in the control when this returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Fixture for the data-aware controls, with one TestDatabase for the whole run.
class TestDbWidgets : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->connection(); }

    // Opens a named set on any query against the test connection. The caller owns it and declares
    // it before the DataSource bound to it.
    std::unique_ptr<DataSet> openSet(const QString &name, const QString &sql)
    {
        auto ds = std::make_unique<DataSet>(name);
        ds->setConnectionName(db().connectionName());
        ds->setSQL(sql);
        ds->open();
        return ds;
    }
    // Customers in key order, so recNo 1 is the lowest key.
    std::unique_ptr<DataSet> customers() { return openSet("tbCadastro", "SELECT * FROM cadastro ORDER BY IDCADASTRO"); }
    // Sets only key and name; every other column starts null, which many tests rely on.
    void addCustomer(int id, const QString &nome)
    {
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {id, nome});
    }
    // Reads one column of the row with key id straight from the table, bypassing the DataSet, so
    // it sees only what a post has written. The column name is spliced into the text, while the id
    // is bound.
    QVariant stored(const QString &column, int id = 1)
    {
        return Sql::scalar(db(), QString("SELECT %1 FROM CADASTRO WHERE IDCADASTRO = ?").arg(column), {id});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    // Empties each table the tests write to, so each test starts with only its own rows.
    void init()
    {
        for (const char *table : {"CADASTRO", "PEDIDOS", "BANCOS", "FUNCIONARIOS"})
            Sql::exec(db(), QString("DELETE FROM %1").arg(table));
    }

    // --- line edit ------------------------------------------------------------

    void typedTextReachesTheRecord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("focus leaves") << "leave";
        QTest::newRow("post while still typing") << "post";
        QTest::newRow("moving to another record") << "next";
    }
    // Typing puts the set into Edit but leaves the field unchanged. Each of four ways must then
    // carry the text into the field and, after a post, into the table, without touching the second
    // record.
    void typedTextReachesTheRecord()
    {
        QFETCH(QString, how);
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "NOME"));
        QVERIFY(form.showActive());
        edit->setFocus();
        QCOMPARE(edit->text(), QString("Ana"));

        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, " Maria");
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->fieldByName("NOME")->asString(), QString("Ana"));   // typed, not yet written

        if (how == "enter") {
            // Enter writes the text to the field without posting.
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(ds->fieldByName("NOME")->asString(), QString("Ana Maria"));
            ds->post();
        } else if (how == "leave") {
            QVERIFY(form.leave());
            QCOMPARE(ds->fieldByName("NOME")->asString(), QString("Ana Maria"));
            ds->post();
        } else if (how == "post") {
            // post() while the text is still in the control writes it first.
            ds->post();
        } else {
            // Moving to the next record writes and posts the pending text, and the edit then shows
            // the next record.
            ds->next();
            QCOMPARE(edit->text(), QString("Bia"));
        }
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(stored("NOME").toString(), QString("Ana Maria"));
        QCOMPARE(stored("NOME", 2).toString(), QString("Bia"));
    }

    // In an empty set the first key typed starts a record in Insert. onNewRecord supplies the key
    // the post needs.
    void typingIntoAnEmptySetStartsARecordWithTheTypedText()
    {
        auto ds = customers();
        ds->onNewRecord = [](DataSet &d) { d.fieldByName("IDCADASTRO")->setValue(7); };
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "NOME"));
        QVERIFY(form.showActive());
        edit->setFocus();
        QTest::keyClicks(edit, "Caio");
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(edit->text(), QString("Caio"));
        ds->post();
        QCOMPARE(stored("NOME", 7).toString(), QString("Caio"));
    }

    void lengthFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text 8") << "CODIGO" << 8 << "123456789012" << "12345678";
        QTest::newRow("text 50") << "NOME" << 50 << "Ana" << "Ana";
        // Letters are kept as typed and refused whole (aValueTheFieldCannotTakeIsRefused).
        QTest::newRow("number: no limit") << "LIMITECREDITO" << 32767 << "1234567,5" << "1234567,5";
    }
    // The edit's maxLength comes from the field: an 8-character field cuts 12 typed digits to the
    // first 8. The numeric field keeps the line edit's default limit of 32767 and takes all nine
    // characters.
    void lengthFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, field));
        QVERIFY(form.showActive());
        QCOMPARE(edit->maxLength(), maxLength);
        edit->setFocus();
        // Ctrl+A selects the current value so the typing replaces it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        QTest::keyClick(edit, Qt::Key_Return);
        ds->post();
        QCOMPARE(ds->fieldByName(field)->asString(), shown);
    }

    // Entering an edit by the keyboard selects its value, so typing replaces it,
    // formatted numbers included.
    void keyboardEntrySelectsTheValue_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("text, Tab") << "NOME" << int(Qt::Key_Tab) << "Bia" << "Bia";
        QTest::newRow("number, Tab") << "LIMITECREDITO" << int(Qt::Key_Tab) << "7" << "7";
        QTest::newRow("text, Shift+Tab") << "NOME" << int(Qt::Key_Backtab) << "Bia" << "Bia";
    }
    // Focus reaches the edit by Tab from the widget before it or by Shift+Tab from the one after
    // it. Either way the whole value, formatted numbers included, must be selected, so the typed
    // text replaces it entirely.
    void keyboardEntrySelectsTheValue()
    {
        QFETCH(QString, campo);
        QFETCH(int, tecla);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET LIMITECREDITO = 1234.5");
        auto ds = customers();
        ds->setFieldDisplayFormat("LIMITECREDITO", "###,##0.00");
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *antes = form.add(new QLineEdit);
        auto *edit = form.add(new DbEdit(&src, campo));
        auto *depois = form.add(new QLineEdit);
        QVERIFY(form.showActive());
        // Start beside the edit, on the side the key moves from.
        QWidget *de = tecla == Qt::Key_Tab ? antes : depois;
        de->setFocus();
        QTRY_VERIFY(de->hasFocus());
        // Backtab is sent with Shift, as the keyboard produces it.
        QTest::keyClick(de, Qt::Key(tecla), tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, digitado);
        QCOMPARE(edit->text(), digitado);
        QTest::keyClick(edit, Qt::Key_Return);
        ds->post();
        QCOMPARE(stored(campo).toString(), gravado);
    }

    // Out of focus a number shows its display format, 1.234,50. With focus it shows the plain
    // value to type over, 1234,5, with a comma and no grouping. Only looking must not start an
    // edit.
    void numbersShowTheirFormatUnlessBeingTyped()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET LIMITECREDITO = 1234.5");
        auto ds = customers();
        ds->setFieldDisplayFormat("LIMITECREDITO", "###,##0.00");
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "LIMITECREDITO"));
        QVERIFY(form.showActive());
        QCOMPARE(edit->text(), QString("1.234,50"));
        edit->setFocus();
        // QTRY, because the switch to the plain value may come after the focus event is handled.
        QTRY_COMPARE(edit->text(), QString("1234,5"));
        QVERIFY(form.leave());
        QCOMPARE(edit->text(), QString("1.234,50"));
        QCOMPARE(ds->state(), DataSetState::Browse);   // looking is not editing
    }

    void refusedTypingLeavesTheRecordAlone_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("source does not edit on typing") << "autoEdit" << false;
        QTest::newRow("rule refuses the edit") << "rule" << false;
        QTest::newRow("field read-only") << "field" << true;
        QTest::newRow("control read-only") << "control" << true;
        QTest::newRow("data set closed") << "closed" << true;
    }
    // Five ways the control must drop typed characters: auto-edit off on the source, beforeEdit
    // throwing, the field read-only, the control read-only, or a closed set. readOnly is whether
    // the control reports itself read-only. In the first two cases it looks writable, yet the text
    // stays as it was and no prompt is shown.
    void refusedTypingLeavesTheRecordAlone()
    {
        QFETCH(QString, why);
        QFETCH(bool, readOnly);
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        FakePrompt prompt;
        // setAutoEdit acts on the source and so on every control bound to it; the rule case
        // refuses silently with OperationAborted.
        if (why == "autoEdit")
            FieldDataLink::setAutoEdit(&src, false);
        else if (why == "rule")
            ds->beforeEdit = [](DataSet &) { throw OperationAborted(); };
        else if (why == "field")
            ds->fieldByName("NOME")->setReadOnly(true);
        else if (why == "closed")
            ds->close();
        Form form;
        auto *edit = form.add(new DbEdit(&src, "NOME"));
        if (why == "control")
            edit->setReadOnly(true);
        QVERIFY(form.showActive());
        const QString before = edit->text();
        QCOMPARE(edit->isReadOnly(), readOnly);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "xyz");
        QCOMPARE(edit->text(), before);
        // A closed set is Inactive; otherwise the refusal leaves it in Browse.
        QCOMPARE(ds->state(), why == "closed" ? DataSetState::Inactive : DataSetState::Browse);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(stored("NOME").toString(), QString("Ana"));
    }

    // Whatever is typed stays as typed; the rule reads it whole and a refusal
    // names the field by its caption.
    void aValueTheFieldCannotTakeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString campo = QStringLiteral("Valor inválido em \"Limite de crédito\": ");
        QTest::newRow("two commas") << "1,2,3" << campo + "1,2,3\rDigite o valor no formato 1.234,56.";
        QTest::newRow("exponent") << "1e300" << campo + "1e300\rDigite o valor no formato 1.234,56.";
        QTest::newRow("negative") << "-5" << campo + "-5\rO valor não pode ser negativo.";
        QTest::newRow("beyond the column") << "99999999999999999999999"
                                           << campo + "99999999999999999999999\rO maior valor aceito é 999.999.999,99.";
    }
    // Under RegraNumero::Moeda, Enter reads the whole text. A refusal shows one Error prompt
    // naming the field by its buddy label, the field stays null and the text stays as typed. The
    // refusal also blocks leaving and posting until Escape drops the typing.
    void aValueTheFieldCannotTakeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addCustomer(1, "Ana");
        auto ds = customers();
        // The Moeda rule gives the messages the data rows expect.
        ds->setFieldRegraNumero("LIMITECREDITO", RegraNumero::Moeda());
        DataSource src("dsCadastro", ds.get());
        FakePrompt prompt;
        Form form;
        auto *edit = new DbEdit(&src, "LIMITECREDITO");
        // The buddy label's text, without its trailing colon, becomes the quoted field name in the
        // message.
        form.add(new QLabel("Limite de crédito:"))->setBuddy(edit);
        form.add(edit);
        QVERIFY(form.showActive());
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);   // no character dropped
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(prompt.lastText(), message);
        QCOMPARE(prompt.shown.last().kind, Prompt::Kind::Error);
        QVERIFY(ds->fieldByName("LIMITECREDITO")->isNull());
        QCOMPARE(edit->text(), typed);
        // Leaving the control is refused the same way, and the focus stays.
        QVERIFY(!form.leave());
        QVERIFY(edit->hasFocus());
        // The post stops too, and the record stays in edit.
        QVERIFY_THROWS_EXCEPTION(ValorRecusado, ds->post());
        // The refused post leaves the record in Edit with the field still null.
        QCOMPARE(ds->state(), DataSetState::Edit);
        // Escape throws the typing away.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QString());
        // With the typing dropped, the post goes through and stores null.
        ds->post();
        QVERIFY(stored("LIMITECREDITO").isNull());
    }

    // Enter after a wrong value: the field moves on, leaving refuses the text,
    // and the same Enter still reaches the field. One message for that mistake,
    // the focus back on the field with its text, and the next key typed there.
    void oneMessagePerMistake_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("janelaPassaATecla");
        const QString valor = "Valor inválido em \"Limite de crédito\": 1,2,3\rDigite o valor no formato 1.234,56.";
        const QString data = "Data inválida em \"Nascimento\": 31/02/2000\rDigite uma data existente no formato dd/mm/aaaa.";
        QTest::newRow("valor, a janela move e passa a tecla") << "LIMITECREDITO" << "1,2,3" << valor << true;
        QTest::newRow("data, a janela move e passa a tecla") << "DATANASCIMENTO" << "31022000" << data << true;
        QTest::newRow("valor, Enter muda de campo") << "LIMITECREDITO" << "1,2,3" << valor << false;
        QTest::newRow("data, Enter muda de campo") << "DATANASCIMENTO" << "31022000" << data << false;
    }
    // After a wrong value, Enter moves focus on and also reaches the field. It does so either
    // through a filter that moves focus and passes the key on, or through EnterMudaCampo. Either
    // path must give one message per Enter and put focus back on the field with its text selected.
    // Once the text is valid, Enter must write it and move on.
    void oneMessagePerMistake()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(bool, janelaPassaATecla);
        addCustomer(1, "Ana");
        auto ds = customers();
        ds->setFieldRegraNumero("LIMITECREDITO", RegraNumero::Moeda());
        DataSource src("dsCadastro", ds.get());
        FakePrompt prompt;
        Form form;
        // DbDateEdit is used through a DbEdit pointer, so both kinds go through the same checks
        // below.
        DbEdit *edit = campo == "DATANASCIMENTO" ? new DbDateEdit(&src, campo) : new DbEdit(&src, campo);
        // The label's text becomes the field's caption in the message.
        form.add(new QLabel(campo == "DATANASCIMENTO" ? "Nascimento" : "Limite de crédito"))->setBuddy(edit);
        form.add(edit);
        auto *seguinte = form.add(new DbEdit(&src, "NOME"));
        // The order window and the item editor move on and let the key through.
        struct MoveEPassa : QObject
        {
            // On Return, moves focus to the next widget in the chain and returns false, so the
            // edit still gets the key after losing focus.
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
                    static_cast<QWidget *>(o)->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                return false;
            }
        } moveEPassa;
        // Made for every row but installed only when the window does not pass the key on.
        EnterMudaCampo enter(&form);
        if (janelaPassaATecla)
            edit->installEventFilter(&moveEPassa);
        else
            enter.instalar(edit);
        QVERIFY(form.showActive());
        edit->setFocus();
        // Home first, so the typed digits fill from the start; the date's digits show with slashes
        // between day, month and year.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, digitado);
        // The text as shown, slashes included, to compare after the refusal.
        const QString mostrado = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(prompt.texts(), QStringList{mensagem});
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->text(), mostrado);
        // The whole text is selected, so the next key typed replaces it.
        QCOMPARE(edit->selectedText(), mostrado);
        // Each later try is a mistake of its own.
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Return);
        // A second Enter on the same text is a new mistake and gives a second identical message.
        QCOMPARE(prompt.texts(), (QStringList{mensagem, mensagem}));
        QCoreApplication::processEvents();
        // Corrected, Enter writes it and moves on.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // After selecting all, Delete empties the text for the valid value.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, campo == "DATANASCIMENTO" ? "01022000" : "12,5");
        QTest::keyClick(edit, Qt::Key_Return);
        // The valid Enter adds no message.
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), seguinte);
        QCOMPARE(ds->fieldByName(campo)->value(),
                 campo == "DATANASCIMENTO" ? QVariant(QDate(2000, 2, 1)) : QVariant(12.5));
        // cancel() drops the edit, so nothing reaches the table.
        ds->cancel();
    }

    // The keypad's decimal key types a comma, so 80, that key and 5 read as 80.5. A point typed
    // from the main keys in 1.234 reads as a thousands separator, giving 1234.
    void keypadDecimalKeyTypesAComma()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "LIMITECREDITO"));
        QVERIFY(form.showActive());
        edit->setFocus();
        QTest::keyClicks(edit, "80");
        // KeypadModifier marks the key as the keypad's.
        QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(edit, "5");
        QCOMPARE(edit->text(), QString("80,5"));
        QTest::keyClick(edit, Qt::Key_Return);
        ds->post();
        QCOMPARE(stored("LIMITECREDITO").toDouble(), 80.5);
        // A point typed elsewhere is read by the Brazilian rule.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "1.234");
        QTest::keyClick(edit, Qt::Key_Return);
        ds->post();
        QCOMPARE(stored("LIMITECREDITO").toDouble(), 1234.0);
    }

    // On its own (no data source) the entry is editable and read when asked.
    void standaloneAmountEntry()
    {
        FakePrompt prompt;
        Form form;
        auto *edit = form.add(new DbEdit);
        edit->setRegraNumero(RegraNumero::Moeda());
        edit->setRotulo("Valor Recebido");
        QVERIFY(form.showActive());
        QVERIFY(!edit->isReadOnly());
        // 123456 cents shows as 1.234,56.
        edit->setValor(Money::fromCents(123456));
        QCOMPARE(edit->text(), QString("1.234,56"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Typed here, 80.50 reads as 8050 cents.
        QTest::keyClicks(edit, "80.50");
        QVERIFY(form.leave());   // nothing to write, so leaving is free
        QCOMPARE(edit->valor(), Money::fromCents(8050));
        edit->setText("abc");
        // Letters fail the rule, so lerValor() returns false and shows an error naming the rotulo.
        QVERIFY(!edit->lerValor());
        QCOMPARE(prompt.lastText(), QString("Valor inválido em \"Valor Recebido\": abc\rDigite o valor no formato 1.234,56."));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString("abc"));
        edit->clear();
        // An empty text fails too, with a message asking for a value.
        QVERIFY(!edit->lerValor());
        QCOMPARE(prompt.lastText(), QString("Informe o valor em \"Valor Recebido\"."));
        edit->setReadOnly(true);
        QVERIFY(edit->isReadOnly());
    }

    // Left, an amount typed on its own shows as the entry writes amounts; a
    // quantity, or what the rule cannot read, stays as typed.
    void standaloneAmountShownAsWrittenOnceLeft_data()
    {
        QTest::addColumn<bool>("quantidade");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("thousands") << false << "25000" << "25.000,00";
        QTest::newRow("keypad point") << false << "80.5" << "80,50";
        QTest::newRow("grouped") << false << "1.234,5" << "1.234,50";
        QTest::newRow("refused") << false << "25,000,00" << "25,000,00";
        QTest::newRow("empty") << false << "" << "";
        QTest::newRow("quantity") << true << "2" << "2";
    }
    // After leaving, an amount is rewritten in the Moeda format: 25000 shows as 25.000,00 and 80.5
    // as 80,50. Text the rule refuses, and a Quantidade entry, stay as typed. The value read and
    // the modified flag are the same before and after leaving, and no prompt appears.
    void standaloneAmountShownAsWrittenOnceLeft()
    {
        QFETCH(bool, quantidade);
        QFETCH(QString, digitado);
        FakePrompt prompt;
        Form form;
        auto *edit = form.add(new DbEdit);
        edit->setRegraNumero(quantidade ? RegraNumero::Quantidade() : RegraNumero::Moeda());
        QVERIFY(form.showActive());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, digitado);
        QCOMPARE(edit->text(), digitado);   // as typed while in it
        // The reading before leaving; rewriting the text must not change its valor.
        const LeituraNumero antes = edit->leitura();
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        // QTEST compares with the mostrado column of the current data row.
        QTEST(edit->text(), "mostrado");
        QVERIFY(edit->leitura().valor == antes.valor);
        // Modified whenever something was typed, even though the text was rewritten afterwards.
        QCOMPARE(edit->isModified(), !digitado.isEmpty());
        QVERIFY(prompt.shown.isEmpty());
    }

    // A long text shown from its start, ending in "…", out of focus: a click or
    // a drag acts on the character drawn under the mouse, wherever the field was
    // scrolled to while it was read.
    void clickActsOnTheCharacterDrawn_data()
    {
        QTest::addColumn<QString>("botao");   // beside the text
        QTest::addColumn<bool>("arrastar");
        QTest::newRow("click") << "" << false;
        QTest::newRow("drag") << "" << true;
        QTest::newRow("clear button, click") << "limpar" << false;
        QTest::newRow("action on the left, drag") << "esquerda" << true;
    }
    // Read to its end, the field scrolls; once left, it is drawn from its start and cut with an
    // ellipsis. A click or a drag where a character is drawn must act on that character of the
    // real text. This must hold also when a clear button or a leading action moves where the text
    // starts.
    void clickActsOnTheCharacterDrawn()
    {
        QFETCH(QString, botao);
        QFETCH(bool, arrastar);
        const QString complemento = QStringLiteral("Condomínio Edifício Residencial das Acácias");
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME, ENDCOMPLEMENTO) VALUES (1, 'Ana', ?)", {complemento});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "ENDCOMPLEMENTO"));
        // 160 pixels is too narrow for the long text, so it must be cut.
        edit->setFixedWidth(160);
        if (botao == "limpar") {
            edit->setClearButtonEnabled(true);
        } else if (botao == "esquerda") {
            QPixmap icone(16, 16);
            icone.fill(Qt::darkBlue);
            edit->addAction(QIcon(icone), QLineEdit::LeadingPosition);
        }
        QVERIFY(form.showActive());
        // Read to its end, then left.
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_End);
        QTest::qWait(20);
        QVERIFY(form.leave());
        QTest::qWait(20);
        const QString mostrado = edit->textoMostrado();
        // U+2026 is the horizontal ellipsis. More than 12 characters shown leaves room for
        // positions 4 and 10.
        QVERIFY2(mostrado.endsWith(QChar(0x2026)) && mostrado.size() > 12, qPrintable(mostrado));

        // Just past the left edge of the character drawn at `i`.
        const QFontMetrics fm = edit->fontMetrics();
        // One pixel right of where character i begins: inicioDoTexto() plus the advance of the
        // first i characters shown. The variants with a button or a leading action rely on that
        // starting point.
        const auto em = [&](int i) {
            return QPoint(edit->inicioDoTexto().x() + fm.horizontalAdvance(mostrado.left(i)) + 1, edit->height() / 2);
        };
        if (!arrastar) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, em(4));
            // Cursor 4 in the real text, not in the view scrolled while it was read.
            QCOMPARE(edit->cursorPosition(), 4);
            QTest::keyClicks(edit, "X");
            QCOMPARE(edit->text(), complemento.left(4) + "X" + complemento.mid(4));
        } else {
            QTest::mousePress(edit, Qt::LeftButton, {}, em(4));
            // Built by hand so the move carries the held left button.
            QMouseEvent movendo(QEvent::MouseMove, QPointF(em(10)), edit->mapToGlobal(QPointF(em(10))), Qt::NoButton,
                                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &movendo);
            QTest::mouseRelease(edit, Qt::LeftButton, {}, em(10));
            // Dragging from 4 to 10 selects six characters of the real text.
            QCOMPARE(edit->selectedText(), complemento.mid(4, 6));
        }
    }

    // A date edit used alone reads dd/mm/yyyy. An impossible day leaves date() invalid, and
    // lerData() prompts and keeps the typed text. Fixing the day makes lerData() return the date,
    // and dateChanged reports both dates set. lerData(false) accepts an empty date, while the
    // default refuses it.
    void standaloneDateEntry()
    {
        FakePrompt prompt;
        Form form;
        auto *edit = new DbDateEdit;
        form.add(new QLabel("Data inicial"))->setBuddy(edit);
        form.add(edit);
        QVERIFY(form.showActive());
        QVERIFY(!edit->isReadOnly());
        QList<QDate> mudancas;
        // Records every date the edit reports, in order.
        connect(edit, &DbDateEdit::dateChanged, this, [&](const QDate &d) { mudancas << d; });
        edit->setDate(QDate(2026, 2, 14));
        QCOMPARE(edit->text(), QString("14/02/2026"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, "31022026");
        // Eight typed digits fill day, month and year, separated by slashes.
        QCOMPARE(edit->text(), QString("31/02/2026"));
        QVERIFY(!edit->date().isValid());
        QVERIFY(!edit->lerData());
        QCOMPARE(prompt.lastText(),
                 QString("Data inválida em \"Data inicial\": 31/02/2026\rDigite uma data existente no formato dd/mm/aaaa."));
        QCOMPARE(edit->text(), QString("31/02/2026"));   // left as typed, not rolled over
        QTest::keyClick(edit, Qt::Key_Home);
        // Overwriting the day digits gives a valid date.
        QTest::keyClicks(edit, "28");
        QCOMPARE(edit->lerData(), std::optional<QDate>(QDate(2026, 2, 28)));
        QCOMPARE(mudancas.first(), QDate(2026, 2, 14));
        QCOMPARE(mudancas.last(), QDate(2026, 2, 28));
        // An invalid QDate empties the edit.
        edit->setDate(QDate());
        // With false, empty is allowed and comes back as an invalid QDate.
        QCOMPARE(edit->lerData(false), std::optional<QDate>(QDate()));
        QVERIFY(!edit->lerData());
        QCOMPARE(prompt.lastText(), QString("Informe a data em \"Data inicial\"."));
    }

    // A row held at another workstation past the lock time-out: told in its own
    // words as a warning (no "Erro:"), nothing written.
    void aRowInUseElsewhereIsToldInItsOwnWords()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbNavigator nav(&src, DbNavigator::Edit | DbNavigator::Post);
        FakePrompt prompt;
        const QString conexao = db().connectionName();
        // The current wait, restored afterwards so later tests keep it.
        const int espera = Fb::espera(conexao);
        Fb::definirEspera(conexao, 1);
        // Another connection to the same database, standing for the other station.
        QSqlDatabase outra = m_db->connection("outra estação");
        try {
            Sql::transacao(outra, [&] {
                Sql::exec(outra, "UPDATE CADASTRO SET NOME = 'Bia' WHERE IDCADASTRO = 1");
                // Edit and Post act on this connection's set while the other transaction holds the
                // row.
                nav.clicar(DbNavigator::Edit);
                ds->fieldByName("NOME")->setValue("Carla");
                nav.clicar(DbNavigator::Post);
                // Ends the transaction by throwing, and the catch below swallows it; the stored
                // name then shows that neither update was written.
                throw OperationAborted();   // the other workstation gives up its change
            });
        } catch (const OperationAborted &) {
        }
        Fb::definirEspera(conexao, espera);
        QCOMPARE(prompt.texts(), QStringList{"O registro está em uso em outra estação de trabalho.\r"
                                             "Aguarde alguns instantes e tente novamente."});
        // A Warning, not an Error.
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QCOMPARE(stored("NOME").toString(), QString("Ana"));
    }

    // Edit and label show the current record and change with moves, code writes, cancel, close and
    // reopen. A closed set also makes the edit read-only.
    void controlsFollowTheRecord()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "NOME"));
        auto *label = form.add(new DbLabel(&src, "NOME"));
        QVERIFY(form.showActive());
        ds->next();
        QCOMPARE(edit->text(), QString("Bia"));
        QCOMPARE(label->text(), QString("Bia"));
        ds->edit();
        ds->fieldByName("NOME")->setAsString("Bia Lima");   // written by code, e.g. a rule
        QCOMPARE(edit->text(), QString("Bia Lima"));
        QCOMPARE(label->text(), QString("Bia Lima"));
        ds->cancel();
        QCOMPARE(edit->text(), QString("Bia"));
        ds->close();
        // Closed, both controls are empty.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(label->text(), QString());
        QVERIFY(edit->isReadOnly());
        ds->open();
        // Reopening returns to the first record and makes the edit writable again.
        QCOMPARE(edit->text(), QString("Ana"));
        QVERIFY(!edit->isReadOnly());
    }

    // --- date and time -----------------------------------------------------------

    void dateEditCanBeEmpty_data()
    {
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QString>("typed");   // "-" clears the edit
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("typed into an empty date") << QVariant() << "01022000" << QVariant(QDate(2000, 2, 1)) << "";
        QTest::newRow("cleared") << QVariant(QDate(2000, 2, 1)) << "-" << QVariant() << "";
        QTest::newRow("no such day") << QVariant() << "31022000" << QVariant()
                                     << "Data inválida em \"DATANASCIMENTO\": 31/02/2000\r"
                                        "Digite uma data existente no formato dd/mm/aaaa.";
        QTest::newRow("incomplete") << QVariant() << "0102" << QVariant()
                                    << "Data inválida em \"DATANASCIMENTO\": 01/02/\r"
                                       "Digite uma data existente no formato dd/mm/aaaa.";
    }
    // From an empty or set date, typing or clearing must store the date or null. An impossible or
    // incomplete date shows a message naming the field by its name, since there is no label, and
    // leaves the field at its initial value. A refresh then checks the value read back.
    void dateEditCanBeEmpty()
    {
        QFETCH(QVariant, initial);
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);
        QFETCH(QString, error);
        addCustomer(1, "Ana");
        // initial may be an empty QVariant, which stores null.
        Sql::exec(db(), "UPDATE CADASTRO SET DATANASCIMENTO = ?", {initial});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        FakePrompt prompt;
        Form form;
        auto *edit = form.add(new DbDateEdit(&src, "DATANASCIMENTO"));
        QVERIFY(form.showActive());
        // An empty QVariant gives a null QDate, so the empty case compares too.
        QCOMPARE(edit->date(), initial.toDate());
        edit->setFocus();
        // A "-" stands for clearing: select all, then delete.
        if (typed == "-") {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, typed);
        }
        // Enter writes the field or refuses the text.
        QTest::keyClick(edit, Qt::Key_Return);
        if (!error.isEmpty()) {
            QCOMPARE(prompt.lastText(), error);
            QCOMPARE(ds->fieldByName("DATANASCIMENTO")->value(), initial);
            ds->cancel();
            return;
        }
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        ds->post();
        QCOMPARE(stored("DATANASCIMENTO").toDate(), expected.toDate());
        // Null is checked apart, because a null date and a null column must match.
        QCOMPARE(stored("DATANASCIMENTO").isNull(), expected.isNull());
        // And back from the database.
        ds->refresh();
        QCOMPARE(edit->date(), expected.toDate());
        QCOMPARE(edit->date().isNull(), expected.isNull());
    }

    // F9 opens a calendar whose weeks start on Sunday. Choosing a day writes it, closes the
    // calendar and leaves the set in Edit.
    void calendarWritesTheChosenDay()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbDateEdit(&src, "DATANASCIMENTO"));
        QVERIFY(form.showActive());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F9);
        QVERIFY(edit->calendar() && edit->calendar()->isVisible());
        QCOMPARE(edit->calendar()->firstDayOfWeek(), Qt::Sunday);
        // The signal is emitted directly, as a click on a day would.
        emit edit->calendar()->activated(QDate(2024, 12, 25));
        QVERIFY(!edit->calendar()->isVisible());
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->fieldByName("DATANASCIMENTO")->asDate(), QDate(2024, 12, 25));
        QCOMPARE(edit->text(), QString("25/12/2024"));
    }

    void timeEditCanBeEmpty_data()
    {
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("refused");
        QTest::newRow("typed") << QVariant() << "0930" << QVariant(QTime(9, 30)) << false;
        QTest::newRow("cleared") << QVariant(QTime(14, 0)) << "-" << QVariant() << false;
        QTest::newRow("no such hour") << QVariant() << "2599" << QVariant() << true;
    }
    // Same steps as for dates, on a time column of PEDIDOS. An impossible hour gives a message in
    // another form, with an Erro: prefix and the hour quoted.
    void timeEditCanBeEmpty()
    {
        QFETCH(QVariant, initial);
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);
        QFETCH(bool, refused);
        // initial may be null.
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, HORAENTREGA) VALUES (1, ?)", {initial});
        auto ds = openSet("tbPedido", "SELECT * FROM pedidos");
        DataSource src("dsPedido", ds.get());
        FakePrompt prompt;
        Form form;
        auto *edit = form.add(new DbTimeEdit(&src, "HORAENTREGA"));
        QVERIFY(form.showActive());
        QCOMPARE(edit->time(), initial.toTime());
        edit->setFocus();
        if (typed == "-") {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, typed);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        if (refused) {
            // The four typed digits fill the mask as 25:99.
            QCOMPARE(prompt.lastText(), QString("Erro: '25:99' não é uma hora válida."));
            ds->cancel();
            return;
        }
        ds->post();
        const QVariant hora = Sql::scalar(db(), "SELECT HORAENTREGA FROM PEDIDOS");
        QCOMPARE(hora.toTime(), expected.toTime());
        // Null is checked apart from the time value.
        QCOMPARE(hora.isNull(), expected.isNull());
    }

    // --- check box -----------------------------------------------------------------

    void checkBoxWritesTrueAndFalse_data()
    {
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<bool>("checked");
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("True") << QVariant("True") << true;
        QTest::newRow("False") << QVariant("False") << false;
        QTest::newRow("other case is not True") << QVariant("true") << false;
    }
    // A click flips the box and writes the string True or False to the field, entering Edit. Two
    // clicks bring the text back to the starting state, even when the field started null or in
    // another spelling.
    void checkBoxWritesTrueAndFalse()
    {
        QFETCH(QVariant, initial);
        QFETCH(bool, checked);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET ENVIAREMAIL = ?", {initial});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *box = form.add(new DbCheckBox("Permitido", &src, "ENVIAREMAIL"));
        QVERIFY(form.showActive());
        QCOMPARE(box->isChecked(), checked);
        box->click();
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(box->isChecked(), !checked);
        // The first click writes the opposite of the state shown.
        QCOMPARE(ds->fieldByName("ENVIAREMAIL")->asString(), QString(checked ? "False" : "True"));
        box->click();
        QCOMPARE(ds->fieldByName("ENVIAREMAIL")->asString(), QString(checked ? "True" : "False"));
        ds->post();
        QCOMPARE(stored("ENVIAREMAIL").toString(), QString(checked ? "True" : "False"));
    }

    // Read-only, a click neither toggles the box nor edits. With auto-edit off on the source, the
    // same holds for a writable box.
    void readOnlyCheckBoxDoesNotToggle()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *box = form.add(new DbCheckBox("Permitido", &src, "ENVIAREMAIL"));
        box->setReadOnly(true);
        QVERIFY(form.showActive());
        box->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(ds->state(), DataSetState::Browse);
        box->setReadOnly(false);
        FieldDataLink::setAutoEdit(&src, false);
        box->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(ds->state(), DataSetState::Browse);
    }

    // --- links and the end of their control or source ----------------------------------

    // A window whose data source was made before its controls (so Qt deletes it
    // first): closing it on a record whose fields are set must not reach the
    // controls half torn down beside it.
    void windowClosingLeavesItsControlsAlone_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("visible");
        // Each control both shown and hidden.
        for (const char *c : {"check box", "edit", "grid"}) {
            QTest::addRow("%s, shown", c) << QString(c) << true;
            QTest::addRow("%s, hidden", c) << QString(c) << false;
        }
    }
    // The source is a child of the form made before any control, so the form deletes it first.
    // Deleting the form must then fire none of the control's change signals, either at once or
    // from queued events. The set must still edit and post with no links left.
    void windowClosingLeavesItsControlsAlone()
    {
        QFETCH(QString, control);
        QFETCH(bool, visible);
        addCustomer(1, "Ana");
        // A set field makes the check box start checked, which a teardown could flip.
        Sql::exec(db(), "UPDATE CADASTRO SET ENVIAREMAIL = 'True'");
        auto ds = customers();
        // Made on the heap and deleted by hand, so the deletion happens at a chosen point.
        auto *form = new Form;
        // Parented to the form, the source is deleted with it; the set is owned by ds and lives
        // on.
        auto *src = new DataSource("dsCadastro", ds.get(), form);
        // Counts signals fired by the control during teardown.
        int touched = 0;
        if (control == "check box") {
            auto *box = form->add(new DbCheckBox("Permitido", src, "ENVIAREMAIL"));
            QVERIFY(box->isChecked());
            connect(box, &QAbstractButton::toggled, [&touched] { ++touched; });
        } else if (control == "edit") {
            auto *edit = form->add(new DbEdit(src, "NOME"));
            QCOMPARE(edit->text(), QString("Ana"));
            connect(edit, &QLineEdit::textChanged, [&touched] { ++touched; });
        } else {
            auto *grid = form->add(new DbGrid(src, {DbGridColumn("NOME"), DbGridColumn("ENVIAREMAIL").asCheckBox()}));
            QCOMPARE(grid->model()->rowCount(), 1);
            connect(grid->model(), &QAbstractItemModel::modelAboutToBeReset, [&touched] { ++touched; });
        }
        if (visible)
            QVERIFY(form->showActive());
        delete form;
        QCOMPARE(touched, 0);
        // Runs any deferred work posted during the deletion.
        QCoreApplication::processEvents();
        QCOMPARE(touched, 0);
        // The data set carries on without the links.
        ds->edit();
        ds->fieldByName("NOME")->setValue("Bia");
        ds->post();
        QCOMPARE(stored("NOME").toString(), QString("Bia"));
    }

    // Both orders of destruction, the control holding a typed value not yet written:
    // the link goes with whichever goes first and nothing typed reaches the record.
    void linkEndsWithControlOrSource_data()
    {
        QTest::addColumn<bool>("sourceFirst");
        QTest::newRow("source first") << true;
        QTest::newRow("control first") << false;
    }
    // A typed X sits in the edit, not yet written. If the source goes first, the controls drop it
    // at once and clear their text later; if the controls go first, the source stays. Either way
    // the set edits, posts and moves, and the X never reaches the table.
    void linkEndsWithControlOrSource()
    {
        QFETCH(bool, sourceFirst);
        addCustomer(1, "Ana");
        auto ds = customers();
        // A unique_ptr so the source can be destroyed before the form and its controls.
        auto src = std::make_unique<DataSource>("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(src.get(), "NOME"));
        auto *box = form.add(new DbCheckBox("Permitido", src.get(), "ENVIAREMAIL"));
        QVERIFY(form.showActive());
        edit->setFocus();
        // Leaves the link marked modified with the text unwritten.
        typeText(edit, "X");
        QVERIFY(edit->link()->modified());
        if (sourceFirst) {
            // Destroys the source while the controls live.
            src.reset();
            // Let go at once; shown empty once the control is known to live on.
            QCOMPARE(edit->dataSource(), nullptr);
            QCOMPARE(edit->field(), nullptr);
            QVERIFY(!box->link()->active());
            // QTRY, because clearing the text comes later through the event loop.
            QTRY_COMPARE(edit->text(), QString());
            QVERIFY(!edit->link()->modified());
        } else {
            // Deleting the controls ends their links; the source stays.
            delete edit;
            delete box;
        }
        // The record goes on being edited, posted and scrolled with no link left on it.
        ds->edit();
        ds->fieldByName("ENVIAREMAIL")->setValue("True");
        ds->post();
        ds->next();
        // The name was never written from the edit.
        QCOMPARE(stored("NOME").toString(), QString("Ana"));
        QCOMPARE(stored("ENVIAREMAIL").toString(), QString("True"));
    }

    // --- combo boxes -----------------------------------------------------------------

    void dropDownListStoresTheChosenItem_data()
    {
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("afterDown");
        QTest::newRow("a listed value") << QVariant("TIM") << 5 << "Vivo";
        QTest::newRow("a value not listed") << QVariant("Xyz") << -1 << "Claro";
        QTest::newRow("null") << QVariant() << -1 << "Claro";
    }
    // A drop-down writes the chosen item. A listed value selects its index, and Down moves to the
    // next item. A value not listed, or null, selects none (index -1), and Down then picks the
    // first item. Showing the value does not edit.
    void dropDownListStoresTheChosenItem()
    {
        QFETCH(QVariant, initial);
        QFETCH(int, shown);
        QFETCH(QString, afterDown);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET OPERADORATELEFONIA = ?", {initial});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *combo = form.add(new DbComboBox(&src, "OPERADORATELEFONIA"));
        // The sixth item, index 5, matches the first data row's value, and Down from there gives
        // the last item.
        combo->setItems({"Claro", "CTBC Telecom", "Nextel", "Oi", "Sercomtel", "TIM", "Vivo"});
        QVERIFY(form.showActive());
        QCOMPARE(combo->currentIndex(), shown);
        // Showing the value must not start an edit.
        QCOMPARE(ds->state(), DataSetState::Browse);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(ds->fieldByName("OPERADORATELEFONIA")->asString(), afterDown);
        ds->post();
        QCOMPARE(stored("OPERADORATELEFONIA").toString(), afterDown);
    }

    // Entries added after binding, as a window fills its list when shown.
    void comboShowsTheFieldsValue_data()
    {
        QTest::addColumn<bool>("editavel");
        QTest::addColumn<QString>("valor");
        QTest::newRow("editable, listed") << true << "DEZEMBRO/2026";
        QTest::newRow("editable, not listed") << true << "MARÇO/2025";
        QTest::newRow("drop-down, listed") << false << "DEZEMBRO/2026";
        QTest::newRow("drop-down, not listed") << false << "MARÇO/2025";
    }
    // Items arrive after the control is bound and shown. An editable box shows any value as its
    // text. A drop-down with no matching item shows the value as placeholder text, so mostrado
    // picks the one to compare.
    void comboShowsTheFieldsValue()
    {
        QFETCH(bool, editavel);
        QFETCH(QString, valor);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET DIVULGACAO = ?", {valor});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *combo = form.add(new DbComboBox(&src, "DIVULGACAO"));
        combo->setEditable(editavel);
        QVERIFY(form.showActive());
        for (const char *m : {"NOVEMBRO/2026", "DEZEMBRO/2026", "JANEIRO/2027"})
            combo->addItem(m, m);
        // currentIndex below 0 on a drop-down means the value is in the placeholder.
        const auto mostrado = [combo] { return combo->currentIndex() < 0 && !combo->isEditable() ? combo->placeholderText()
                                                                                                 : combo->currentText(); };
        QCOMPARE(mostrado(), valor);
        QCOMPARE(ds->state(), DataSetState::Browse);
        ds->edit();
        ds->fieldByName("DIVULGACAO")->setValue("ABRIL/2025");
        ds->post();
        QCOMPARE(mostrado(), QString("ABRIL/2025"));
        // A refresh re-reads the row and must still show the stored value.
        ds->refresh();
        QCOMPARE(mostrado(), QString("ABRIL/2025"));
    }

    // Items pair a caption with a stored value, and a language file may change a caption. The
    // combo shows the caption of the stored value, and Up writes the value of the item above, not
    // its changed caption.
    void comboStoresValuesNotCaptions()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET TIPOPESSOA = 'JURÍDICA'");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *combo = form.add(new DbComboBox(&src, "TIPOPESSOA"));
        combo->setItems({"Pessoa Física", "Pessoa Jurídica"}, {"FÍSICA", "JURÍDICA"});
        combo->setItemText(0, "Natural person");   // as a language file does
        QVERIFY(form.showActive());
        QCOMPARE(combo->currentText(), QString("Pessoa Jurídica"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(ds->fieldByName("TIPOPESSOA")->asString(), QString("FÍSICA"));
        QCOMPARE(combo->currentText(), QString("Natural person"));
    }

    // A narrow box still lists its entries whole.
    void comboListIsAsWideAsItsEntries()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *combo = form.add(new DbComboBox(&src, "SEGMENTO"));
        combo->setEditable(true);
        combo->setItems({"Impressão Digital", "Impressão Offset e Acabamentos Especiais"});
        combo->setFixedWidth(70);
        QVERIFY(form.showActive());
        combo->showPopup();
        QAbstractItemView *lista = combo->view();
        // The popup is its own window, so wait for it to be on screen before measuring.
        QVERIFY(QTest::qWaitForWindowExposed(lista->window()));
        const int texto = lista->fontMetrics().horizontalAdvance("Impressão Offset e Acabamentos Especiais");
        QVERIFY2(lista->viewport()->width() >= texto, qPrintable(QString::number(lista->viewport()->width())));
        combo->hidePopup();
    }

    // A calculated field its data set takes typing into is typed into like any
    // other; the other calculated fields stay read-only.
    void editableCalculatedFieldTakesTyping_data()
    {
        QTest::addColumn<bool>("editavel");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    // A calculated field is added with a flag that lets it be typed into; its text is the name in
    // lower case. When allowed, typing into it edits the set, and its onChange copies the text
    // into CONTATO, a stored column, so it reaches the table.
    void editableCalculatedFieldTakesTyping()
    {
        QFETCH(bool, editavel);
        addCustomer(1, "Ana");
        DataSet ds("tbCadastro");
        ds.setConnectionName(db().connectionName());
        ds.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        // Size 30; editavel sets whether the field takes typing.
        ds.addCalculatedField("Apelido", FieldType::String, 30, editavel);
        ds.onCalcFields = [](DataSet &d) { d.fieldByName("Apelido")->setValue(d.fieldByName("NOME")->asString().toLower()); };
        ds.open();
        // What is typed reaches a stored column through the data set's rule.
        ds.fieldByName("Apelido")->onChange = [&ds](Field &f) { ds.fieldByName("CONTATO")->setValue(f.asString()); };
        DataSource src("dsCadastro", &ds);
        Form form;
        auto *edit = form.add(new DbEdit(&src, "Apelido"));
        QVERIFY(form.showActive());
        // onCalcFields has lowered the name.
        QCOMPARE(edit->text(), QString("ana"));
        QCOMPARE(edit->isReadOnly(), !editavel);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "Aninha");
        QVERIFY(form.leave());
        // Read-only: the typing is dropped and the set stays in Browse.
        if (!editavel) {
            QCOMPARE(ds.state(), DataSetState::Browse);
            QCOMPARE(edit->text(), QString("ana"));
            return;
        }
        QCOMPARE(ds.state(), DataSetState::Edit);
        ds.post();
        QCOMPARE(stored("CONTATO").toString(), QString("Aninha"));
    }

    void editableComboTakesFreeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("free text") << "Indicação da Ana" << "Indicação da Ana";
        QTest::newRow("an item's caption stores its value") << "Rádio" << "RADIO";
        QTest::newRow("cut to the field's size") << QString(45, 'x') << QString(40, 'x');
    }
    // Free text is stored as typed, a text equal to an item's caption stores that item's value,
    // and text longer than the field is cut to 40 characters.
    void editableComboTakesFreeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *combo = form.add(new DbComboBox(&src, "DIVULGACAO"));
        combo->setEditable(true);
        combo->setItems({"Jornal", "Rádio"}, {"JORNAL", "RADIO"});
        QVERIFY(form.showActive());
        combo->setFocus();
        // typeText because the data rows hold accented letters, which keyClicks cannot send.
        typeText(combo->lineEdit(), typed);
        // Typing alone starts the edit.
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(form.leave());
        QCOMPARE(ds->fieldByName("DIVULGACAO")->asString(), stored);
        ds->post();
        // this-> because the local stored string from the data row shadows the stored() helper.
        QCOMPARE(this->stored("DIVULGACAO").toString(), stored);
    }

    // A lookup combo shows the name from another set for the key in the bound field, and writes
    // keys. Its list comes from the bank set and follows that set's refresh.
    void lookupComboListsAnotherSet()
    {
        Sql::exec(db(), "INSERT INTO BANCOS (IDBANCO, NOMEBANCO) VALUES (1, 'Banco A')");
        Sql::exec(db(), "INSERT INTO BANCOS (IDBANCO, NOMEBANCO) VALUES (2, 'Banco B')");
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDBANCO) VALUES (1, 2)");
        auto banks = openSet("tbBanco", "SELECT * FROM bancos ORDER BY IDBANCO");
        DataSource banksSrc("dsBanco", banks.get());
        auto orders = openSet("tbPedido", "SELECT * FROM pedidos");
        DataSource src("dsPedido", orders.get());
        Form form;
        auto *combo = form.add(new DbLookupComboBox);
        combo->setFieldName("IDBANCO");
        combo->setDataSource(&src);
        // The key column first, then the column shown.
        combo->setListSource(&banksSrc, "IDBANCO", "NOMEBANCO");
        QVERIFY(form.showActive());
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QString("Banco B"));
        combo->setFocus();
        // Up from the second bank picks the first, writing key 1.
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(orders->fieldByName("IDBANCO")->asInteger(), 1);
        orders->post();
        QCOMPARE(Sql::scalar(db(), "SELECT IDBANCO FROM PEDIDOS").toInt(), 1);
        // The list follows its data set.
        Sql::exec(db(), "INSERT INTO BANCOS (IDBANCO, NOMEBANCO) VALUES (3, 'Banco C')");
        banks->refresh();
        QCOMPARE(combo->count(), 3);
        // After the refresh there are three entries, and the text still matches key 1.
        QCOMPARE(combo->currentText(), QString("Banco A"));
    }

    // --- radio group -------------------------------------------------------------------

    void radioGroupStoresTheButtonsValue_data()
    {
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<int>("checked");
        QTest::newRow("second value") << QVariant("JURÍDICA") << 1;
        QTest::newRow("null: none") << QVariant() << -1;
        QTest::newRow("unknown value: none") << QVariant("OUTRA") << -1;
    }
    // Buttons pair captions with stored values. The stored value checks its button, and null or an
    // unknown value checks none. A click writes the value and starts an edit, and a new record
    // with no value clears the buttons.
    void radioGroupStoresTheButtonsValue()
    {
        QFETCH(QVariant, initial);
        QFETCH(int, checked);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET TIPOPESSOA = ?", {initial});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *group = form.add(new DbRadioGroup("Tipo", &src, "TIPOPESSOA"));
        group->setItems({"Pessoa Física", "Pessoa Jurídica"}, {"FÍSICA", "JURÍDICA"});
        // Two columns of buttons; buttons() lists them in item order.
        group->setColumns(2);
        QVERIFY(form.showActive());
        QCOMPARE(group->itemIndex(), checked);
        QCOMPARE(group->buttons()[0]->isChecked(), checked == 0);
        QCOMPARE(group->buttons()[1]->isChecked(), checked == 1);
        QTest::mouseClick(group->buttons()[0], Qt::LeftButton);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->fieldByName("TIPOPESSOA")->asString(), QString("FÍSICA"));
        QCOMPARE(group->value(), QString("FÍSICA"));
        ds->post();
        QCOMPARE(stored("TIPOPESSOA").toString(), QString("FÍSICA"));
        // Another record with no value clears the buttons.
        ds->insert();
        QCOMPARE(group->itemIndex(), -1);
    }

    // A click on a read-only group keeps the checked button and starts no edit.
    void readOnlyRadioGroupKeepsTheValue()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET TIPOPESSOA = 'JURÍDICA'");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *group = form.add(new DbRadioGroup("Tipo", &src, "TIPOPESSOA"));
        group->setItems({"Pessoa Física", "Pessoa Jurídica"}, {"FÍSICA", "JURÍDICA"});
        group->setReadOnly(true);
        QVERIFY(form.showActive());
        QTest::mouseClick(group->buttons()[0], Qt::LeftButton);
        QCOMPARE(group->itemIndex(), 1);
        QCOMPARE(ds->state(), DataSetState::Browse);
    }

    // --- memo and image -------------------------------------------------------------------

    void memoKeepsToTheFieldSize()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET OBSERVACOES = ?", {QString("linha 1\r\nlinha 2")});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *memo = form.add(new DbMemo(&src, "OBSERVACOES"));
        QVERIFY(form.showActive());
        QCOMPARE(memo->document()->blockCount(), 2);
        QCOMPARE(memo->toPlainText(), QString("linha 1\nlinha 2"));
        // maxLength follows the column size.
        QCOMPARE(memo->maxLength(), 250);
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, QString(260, 'a'));
        // Ten of the 260 typed characters are dropped.
        QCOMPARE(memo->toPlainText().size(), 250);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(form.leave());
        QCOMPARE(ds->fieldByName("OBSERVACOES")->asString(), QString(250, 'a'));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Backspace);
        ds->post();   // still typing: written by the post
        QCOMPARE(stored("OBSERVACOES").toString(), QString(249, 'a'));
    }

    // An image file is read into the blob, and the post stores its exact bytes. Bytes that are no
    // picture, or a missing file, throw ZuvError and change neither the picture nor the set.
    // Clearing empties the picture, and the post then stores null.
    void imageLoadsAndClearsTheBlob()
    {
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO) VALUES (1, 'Rui')");
        auto ds = openSet("tbFuncionario", "SELECT * FROM funcionarios");
        DataSource src("dsFuncionario", ds.get());
        Form form;
        auto *image = form.add(new DbImage(&src, "FOTO"));
        image->setFixedSize(100, 100);
        QVERIFY(form.showActive());
        QVERIFY(image->picture().isNull());

        // A small red picture encoded as PNG in memory, then saved to a temporary file.
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        QTemporaryDir dir;
        QFile file(dir.filePath("foto.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();

        // Loading starts an edit and shows a 40 by 20 picture.
        QVERIFY(image->loadFromFile(file.fileName()));
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(image->picture().size(), QSize(40, 20));
        ds->post();
        QCOMPARE(Sql::scalar(db(), "SELECT FOTO FROM FUNCIONARIOS").toByteArray(), png);

        // Bytes that are no picture are refused and change nothing.
        QVERIFY_THROWS_EXCEPTION(ZuvError, image->setImageData("not a picture"));
        QVERIFY_THROWS_EXCEPTION(ZuvError, image->loadFromFile(dir.filePath("missing.png")));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(image->picture().size(), QSize(40, 20));

        // clearImage returns true and nulls the picture.
        QVERIFY(image->clearImage());
        QVERIFY(image->picture().isNull());
        ds->post();
        QVERIFY(Sql::scalar(db(), "SELECT FOTO FROM FUNCIONARIOS").isNull());
    }

    // --- translation ---------------------------------------------------------------------

    void languageFilesLeaveFieldValuesAlone()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET OPERADORATELEFONIA = 'Claro', OBSERVACOES = 'nota', TIPOPESSOA = 'FÍSICA'");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        Form form;
        auto *edit = form.add(new DbEdit(&src, "NOME"));
        edit->setObjectName("dcampoNome");
        auto *combo = form.add(new DbComboBox(&src, "OPERADORATELEFONIA"));
        combo->setObjectName("dcampoOperadora");
        combo->setItems({"Claro", "Vivo"});
        auto *memo = form.add(new DbMemo(&src, "OBSERVACOES"));
        memo->setObjectName("dcampoObs");
        auto *label = form.add(new DbLabel(&src, "NOME"));
        label->setObjectName("dbtNome");
        auto *box = form.add(new DbCheckBox("Permitido", &src, "ENVIAREMAIL"));
        box->setObjectName("dcheckEnviarEmail");
        auto *group = form.add(new DbRadioGroup("Tipo", &src, "TIPOPESSOA"));
        group->setObjectName("mdbrgSituacao");
        group->setItems({"Pessoa Física", "Pessoa Jurídica"}, {"FÍSICA", "JURÍDICA"});
        auto *date = form.add(new DbDateEdit(&src, "DATANASCIMENTO"));
        date->setObjectName("ddeNascimento");

        QTemporaryDir dir;
        QFile f(dir.filePath("eng.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One key per control: value keys for the edit, combo, memo, label and date; caption keys
        // for the check box and group; item keys for the combo and group.
        f.write("[TTelaTeste]\n"
                "TTelaTeste.dcampoNome.Text=Name\n"
                "TTelaTeste.dcampoOperadora.Text=Vivo\n"
                "TTelaTeste.dcampoOperadora.items[0]=Claro (EN)\n"
                "TTelaTeste.dcampoObs.lines[0]=remark\n"
                "TTelaTeste.dbtNome.Caption=Name\n"
                "TTelaTeste.dcheckEnviarEmail.Caption=Allowed\n"
                "TTelaTeste.mdbrgSituacao.Caption=Kind\n"
                "TTelaTeste.mdbrgSituacao.items[0]=Natural person\n"
                "TTelaTeste.ddeNascimento.Text=01/01/2000\n");
        f.close();
        const LanguageFile file{IniFile(f.fileName())};
        TraduzirFormularios({&form}, &file);

        QCOMPARE(edit->text(), QString("Ana"));
        // The Text key naming another item does not move the combo.
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->currentText(), QString("Claro (EN)"));
        // Item 0 keeps its stored value under the new caption.
        QCOMPARE(combo->itemValue(0).toString(), QString("Claro"));
        QCOMPARE(memo->toPlainText(), QString("nota"));
        QCOMPARE(label->text(), QString("Ana"));
        QCOMPARE(box->text(), QString("Allowed"));
        QCOMPARE(group->title(), QString("Kind"));
        QCOMPARE(group->buttons()[0]->text(), QString("Natural person"));
        QCOMPARE(group->value(), QString("FÍSICA"));
        // The date key left the date empty.
        QVERIFY(date->date().isNull());
        QCOMPARE(ds->state(), DataSetState::Browse);
    }
};

// Creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestDbWidgets)
#include "tst_dbwidgets.moc"
