/*
 * Tests translation of forms from language ini files: the file name chosen for a language code,
 * loading that file at start-up with its error messages, lookup that ignores letter case, and
 * TraduzirFormularios applying keys shaped Form.object.Property to a window. buildForm makes a
 * window with one object of each kind, and observe reads back one aspect of a named object, so
 * each data row checks a single result. ZUV_HOME is set to a temporary folder that init empties,
 * and init resets the global ArquivoIdioma, so no test sees another's file. The last tests cover
 * DefinirPropriedadeTexto, which sets one property through a per-class table, and
 * RegistrarPropriedadeTexto, which adds classes to that table.
 */
#include "ground/inifile.h"
#include "ground/translation.h"
#include "support/fakeprompt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

// Stand-in for a data-aware edit: its text is the field's value, not a caption.
class DbLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Stand-in for an element of a report layout: a plain object with a caption.
class ReportLabel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Written only by the setter registered in registeredClassesAreTranslated.
    QString caption;
};

namespace {

// The test window: one widget of each kind the language file can reach.
std::unique_ptr<QMainWindow> buildForm()
{
    // Object names matter here: keys address each object by its name under the form's name.
    auto form = std::make_unique<QMainWindow>();
    form->setObjectName("TelaTeste");
    form->setWindowTitle("Tela de teste");
    auto *central = new QWidget(form.get());
    form->setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    // Names the widget and adds it to the central layout; it returns the widget so callers can
    // cast it to its real class.
    auto add = [&](QWidget *w, const char *name) {
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    };

    add(new QLabel("Nome:"), "lblNome");
    add(new QLabel("Vazio"), "lblVazio");
    add(new QLabel("Fone:"), "lblFone");
    add(new QLabel(QString::fromUtf8("Café")), "lblCafe");
    add(new QPushButton("Confirmar"), "bbConfirmar");
    add(new QCheckBox("Ativo"), "ckAtivo");
    add(new QLineEdit("Cidade"), "edCidade");
    auto *edNome = add(new QLineEdit, "edNome");
    // The unnamed label gets its text through the edit's own entry, checked by the buddyLabel
    // aspect.
    auto *rotulo = new QLabel("Nome do cliente"); // a labelled edit's label has no name
    rotulo->setBuddy(edNome);
    layout->addWidget(rotulo);
    add(new QLineEdit("sem rótulo"), "edSemRotulo");

    auto *gbDados = static_cast<QGroupBox *>(add(new QGroupBox("Dados"), "gbDados"));
    auto *gbLayout = new QVBoxLayout(gbDados);
    auto *edFone = new QLineEdit;
    edFone->setObjectName("edFone");
    gbLayout->addWidget(edFone);

    auto *cbTipo = static_cast<QComboBox *>(add(new QComboBox, "cbTipo"));
    cbTipo->addItems({"Pedido", QString::fromUtf8("Orçamento"), "Venda"});
    auto *cbEditavel = static_cast<QComboBox *>(add(new QComboBox, "cbEditavel"));
    cbEditavel->setEditable(true);
    cbEditavel->addItems({"Um", "Dois"});
    static_cast<QListWidget *>(add(new QListWidget, "lbLista"))->addItems({"Primeiro", "Segundo"});
    add(new QPlainTextEdit("Linha 1\nLinha 2\nLinha 3"), "mmObs");

    // A group box holding radio buttons; observe indexes those buttons for item aspects and counts
    // them for count.
    auto *rgPessoa = add(new QGroupBox("Pessoa"), "rgPessoa");
    auto *rgLayout = new QVBoxLayout(rgPessoa);
    rgLayout->addWidget(new QRadioButton(QString::fromUtf8("Física")));
    rgLayout->addWidget(new QRadioButton(QString::fromUtf8("Jurídica")));

    // No rows, three columns; only the header labels are translated.
    auto *grid = static_cast<QTableWidget *>(add(new QTableWidget(0, 3), "dbgItens"));
    grid->setHorizontalHeaderLabels({QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), "Valor"});
    auto *tvPagtos = static_cast<QTableView *>(add(new QTableView, "tvPagtos"));
    // The model is parented to the view, and header text is read back through the model.
    auto *model = new QStandardItemModel(0, 2, tvPagtos);
    model->setHorizontalHeaderLabels({"Vencimento", "Valor"});
    tvPagtos->setModel(model);

    auto *tabs = static_cast<QTabWidget *>(add(new QTabWidget, "pcAbas"));
    auto *tsGeral = new QWidget;
    tsGeral->setObjectName("tsGeral");
    tabs->addTab(tsGeral, "Geral");

    QMenu *mnArquivo = form->menuBar()->addMenu("&Arquivo");
    mnArquivo->setObjectName("mnArquivo");
    mnArquivo->addAction("&Novo pedido")->setObjectName("acNovoPedido");

    // Expected results: the frame's own hint is translated but lblRua inside it keeps its text.
    auto *frame = add(new QWidget, "frEndereco");
    MarcarComoFrame(frame);
    auto *lblRua = new QLabel("Rua", frame);
    lblRua->setObjectName("lblRua");

    // A dialog parented to the form: its title is translated while lblDentro inside it is not.
    auto *dialog = new QDialog(form.get());
    dialog->setObjectName("dlgFilho");
    dialog->setWindowTitle("Filho");
    auto *lblDentro = new QLabel("Dentro", dialog);
    lblDentro->setObjectName("lblDentro");
    return form;
}

QString tableHeader(QTableView *view, int column)
{
    // Reads the header through the model, so it works for the QTableWidget and for the model-based
    // QTableView alike.
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

// What a row of the table checks on the named object.
QString observe(QObject *form, const QString &name, const QString &aspect)
{
    // The form's own name selects the form; any other name is searched among all its descendants.
    QObject *o = name == form->objectName() ? form : form->findChild<QObject *>(name);
    if (!o)
        return "<missing " + name + ">";
    // "item2" gives 2; aspects not starting with "item" give -1.
    const int item = aspect.startsWith("item") ? aspect.mid(4).toInt() : -1;
    if (aspect == "title")
        return static_cast<QWidget *>(o)->windowTitle();
    if (aspect == "toolTip")
        return o->isWidgetType() ? static_cast<QWidget *>(o)->toolTip() : qobject_cast<QAction *>(o)->toolTip();
    if (aspect == "statusTip")
        return qobject_cast<QAction *>(o)->statusTip();
    if (aspect == "buddyLabel") {
        // The buddy label has no name, so it is found by scanning every label for the one pointing
        // at o.
        for (QLabel *l : form->findChildren<QLabel *>())
            if (l->buddy() == o)
                return l->text();
        return "<no label>";
    }
    if (aspect == "tab") {
        auto *tabs = form->findChild<QTabWidget *>();
        return tabs->tabText(tabs->indexOf(static_cast<QWidget *>(o)));
    }
    // Combo boxes count items, tables count model columns, anything else counts radio buttons
    // among its descendants.
    if (aspect == "count") {
        if (auto *c = qobject_cast<QComboBox *>(o))
            return QString::number(c->count());
        if (auto *t = qobject_cast<QTableView *>(o))
            return QString::number(t->model()->columnCount());
        return QString::number(o->findChildren<QRadioButton *>().size());
    }
    // The casts go from specific to general; QComboBox comes before the generic cases so its item
    // and current text are read.
    if (auto *c = qobject_cast<QComboBox *>(o))
        return item >= 0 ? c->itemText(item) : c->currentText();
    if (auto *l = qobject_cast<QListWidget *>(o))
        return l->item(item)->text();
    if (auto *t = qobject_cast<QTableView *>(o))
        return tableHeader(t, item);
    if (auto *m = qobject_cast<QPlainTextEdit *>(o))
        return m->toPlainText();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return item >= 0 ? g->findChildren<QRadioButton *>().at(item)->text() : g->title();
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->title();
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    return "<unknown aspect " + aspect + ">";
}

QString testDataFile()
{
    // Resolved against the test's source folder; empty when not found, which initTestCase turns
    // into a failure.
    return QFINDTESTDATA("../../data/eng.ini");
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Ends with a separator so file names can be appended directly.
    QString home() const { return m_dir.path() + QLatin1Char('/'); }
    static std::unique_ptr<LanguageFile> fileOf(const QByteArray &text, const QString &path)
    {
        QFile f(path);
        // Returns nullptr when the file cannot be written; callers check it with QVERIFY.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        f.write(text);
        f.close();
        return std::make_unique<LanguageFile>(IniFile(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(!testDataFile().isEmpty(), "tests/data/eng.ini not found");
        // Set before any language file is loaded, so every load looks in the temporary folder.
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
    }

    void init()
    {
        // Each row starts without a loaded language and with an empty folder, so only the file
        // copied by that row exists.
        ArquivoIdioma.reset();
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(home() + f);
    }

    void fileNameOfLanguage_data()
    {
        // Only the exact upper-case codes map to a file; an empty, unknown or lower-case code
        // gives an empty name.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("file");
        QTest::newRow("PT-PT") << "PT-PT" << "pt_pt.ini";
        QTest::newRow("PT-BR") << "PT-BR" << "pt_br.ini";
        QTest::newRow("PT-AO") << "PT-AO" << "pt_ao.ini";
        QTest::newRow("ENG") << "ENG" << "eng.ini";
        QTest::newRow("ESP") << "ESP" << "esp.ini";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("other") << "FRA" << "";
        QTest::newRow("lower case is another value") << "eng" << "";
    }
    void fileNameOfLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, file);
        QCOMPARE(NomeArquivoIdioma(idioma), file);
    }

    void loadingAtStartUp_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fileOnDisk"); // empty: none
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("message");    // empty: no box
        // The first two rows show a present eng.ini is ignored when the code does not name it;
        // "ENG.INI" shows the file name is matched regardless of letter case.
        QTest::newRow("empty looks for nothing") << "" << "eng.ini" << false << "";
        QTest::newRow("unknown value") << "FRA" << "eng.ini" << false << "";
        QTest::newRow("ENG present") << "ENG" << "eng.ini" << true << "";
        QTest::newRow("ENG copied with capitals") << "ENG" << "ENG.INI" << true << "";
        // A missing file gives exactly one error box with an Ok button that names the language
        // code.
        QTest::newRow("ENG missing") << "ENG" << "" << false
                                     << QString::fromUtf8("Arquivo de tradução (ENG) não encontrado!");
        QTest::newRow("PT-BR missing, another file present") << "PT-BR" << "eng.ini" << false
                                     << QString::fromUtf8("Arquivo de tradução (PT-BR) não encontrado!");
    }
    void loadingAtStartUp()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, fileOnDisk);
        QFETCH(bool, loaded);
        QFETCH(QString, message);
        if (!fileOnDisk.isEmpty())
            QVERIFY(QFile::copy(testDataFile(), home() + fileOnDisk));

        FakePrompt prompt;
        QCOMPARE(CarregarArquivoIdioma(idioma), loaded);
        QCOMPARE(ArquivoIdioma != nullptr, loaded);
        if (message.isEmpty()) {
            QVERIFY(prompt.shown.isEmpty());
        } else {
            QCOMPARE(prompt.texts(), QStringList{message});
            QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Error);
            QCOMPARE(prompt.shown.first().buttons, Prompt::Buttons(Prompt::Ok));
        }
        if (loaded)
            QCOMPARE(ArquivoIdioma->value("telateste", "TelaTeste.Caption"), QString("Test window"));
    }

    // A damaged language file is said once, naming it; the windows stay untranslated.
    void damagedLanguageFileIsTold()
    {
        // 2048 bytes from a fixed formula, written as eng.ini; the loader must reject it.
        QByteArray lixo;
        for (int i = 0; i < 2048; ++i)
            lixo.append(char((i * 37 + 11) % 256));
        QFile f(home() + "eng.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lixo);
        f.close();
        ArquivoIdioma.reset();
        FakePrompt prompt;
        QVERIFY(!CarregarArquivoIdioma("ENG"));
        QVERIFY(!ArquivoIdioma);
        // One warning only, naming the file by its native path and containing "danificado".
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().contains(QDir::toNativeSeparators(home() + "eng.ini")));
        QVERIFY(prompt.lastText().contains("danificado"));
        QFile::remove(home() + "eng.ini");
    }

    void lookupIgnoresCaseAndKeepsTheFirstOfRepeatedKeys()
    {
        // The two Caption keys differ only in letter case, so the first value, "um", wins; an
        // empty Hint still counts as present.
        auto file = fileOf("[Tela]\nTela.A.Caption=um\ntela.a.caption=dois\nTela.B.Hint=\n", home() + "x.ini");
        QVERIFY(file);
        QCOMPARE(file->value("TELA", "TELA.A.CAPTION"), QString("um"));
        QVERIFY(file->contains("tela", "Tela.B.Hint"));     // present though empty
        QVERIFY(!file->contains("Outra", "Tela.A.Caption"));
    }

    // The whole form translated with the shared test file.
    void formTranslation_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QString>("expected");
        // Each row names an object, the aspect observe reads and the expected text after
        // translation.
        auto row = [](const char *tag, const char *o, const char *a, const QString &e) {
            QTest::newRow(tag) << QString(o) << QString(a) << e;
        };
        row("form caption", "TelaTeste", "title", "Test window");
        row("label caption", "lblNome", "text", "Name:");
        row("UTF-8 value", "lblCafe", "text", QString::fromUtf8("Café"));
        // An empty value leaves the original text; the memo lines row below is the exception,
        // where an empty line replaces.
        row("empty value changes nothing", "lblVazio", "text", "Vazio");
        row("button caption", "bbConfirmar", "text", "Confirm");
        row("button hint", "bbConfirmar", "toolTip", "Saves the order");
        row("check box caption", "ckAtivo", "text", "Active");
        row("key of another section", "ckAtivo", "toolTip", "");
        row("edit text, key in other case", "edCidade", "text", "City");
        row("labelled edit's label", "edNome", "buddyLabel", "Customer name");
        row("labelled edit's own hint", "edNome", "toolTip", "Full name");
        row("label key on an edit without label", "edSemRotulo", "text", QString::fromUtf8("sem rótulo"));
        row("label key on a label", "lblFone", "text", "Fone:");
        row("group box title", "gbDados", "text", "Data");
        row("widget inside a group box", "edFone", "toolTip", "Phone with area code");
        row("combo item 0", "cbTipo", "item0", "Order");
        row("combo item with empty value", "cbTipo", "item1", QString::fromUtf8("Orçamento"));
        row("combo item 2", "cbTipo", "item2", "Sale");
        // Keys beyond the last item add nothing: the combo keeps three items, the radio group two,
        // the grid three columns.
        row("combo item beyond the end", "cbTipo", "count", "3");
        row("editable combo text", "cbEditavel", "text", "Other");
        row("list item", "lbLista", "item1", "Second");
        row("list item without key", "lbLista", "item0", "Primeiro");
        row("memo lines", "mmObs", "text", "Line one\n\nLinha 3");
        row("radio group title", "rgPessoa", "text", "Kind");
        row("radio group item 0", "rgPessoa", "item0", "Person");
        row("radio group item 1", "rgPessoa", "item1", "Company");
        row("radio group beyond the end", "rgPessoa", "count", "2");
        row("grid column title", "dbgItens", "item1", "Description");
        row("grid column without key", "dbgItens", "item0", QString::fromUtf8("Código"));
        row("grid columns beyond the end", "dbgItens", "count", "3");
        row("model-based grid column title", "tvPagtos", "item0", "Due date");
        row("tab page caption", "tsGeral", "tab", "General");
        row("menu caption", "mnArquivo", "text", "&File");
        row("action caption", "acNovoPedido", "text", "&New order");
        row("action hint as tool tip", "acNovoPedido", "toolTip", "Opens a new order");
        row("action hint in status bar", "acNovoPedido", "statusTip", "Opens a new order");
        row("frame's own hint", "frEndereco", "toolTip", "Address frame");
        row("inside a frame", "lblRua", "text", "Rua");
        row("nested window's caption", "dlgFilho", "title", "Child dialog");
        row("inside a nested window", "lblDentro", "text", "Dentro");
    }
    void formTranslation()
    {
        QFETCH(QString, object);
        QFETCH(QString, aspect);
        QFETCH(QString, expected);
        // A fresh file and form per row keep the rows independent.
        auto file = std::make_unique<LanguageFile>(IniFile(testDataFile()));
        auto form = buildForm();
        TraduzirFormularios({form.get()}, file.get());
        QCOMPARE(observe(form.get(), object, aspect), expected);
    }

    void noFileOrUnnamedFormChangesNothing()
    {
        auto file = std::make_unique<LanguageFile>(IniFile(testDataFile()));
        auto form = buildForm();
        // A null file changes nothing.
        TraduzirFormularios({form.get()}, nullptr);
        QCOMPARE(form->windowTitle(), QString("Tela de teste"));
        // With no form name no key can match, so even the shared file leaves the title and labels
        // untouched.
        form->setObjectName(QString());
        TraduzirFormularios({form.get()}, file.get());
        QCOMPARE(form->windowTitle(), QString("Tela de teste"));
        QCOMPARE(observe(form.get(), "lblNome", "text"), QString("Nome:"));
    }

    // Memo lines as a string list counts them; an existing key always replaces.
    void memoLines_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("after");
        for (bool rich : {false, true}) {
            const QByteArray k = rich ? " (rich)" : " (plain)";
            QTest::newRow("replace and empty" + k) << rich << "a\nb\nc" << QByteArray("m.lines[0]=A\nm.lines[1]=\n") << "A\n\nc";
            QTest::newRow("empty memo has no lines" + k) << rich << "" << QByteArray("m.lines[0]=A\n") << "";
            QTest::newRow("final break is no line" + k) << rich << "a\n" << QByteArray("m.lines[0]=A\nm.lines[1]=B\n") << "A\n";
            QTest::newRow("beyond the end" + k) << rich << "a\nb" << QByteArray("m.lines[2]=C\n") << "a\nb";
            QTest::newRow("empty line kept as a line" + k) << rich << "a\n\n" << QByteArray("m.lines[1]=B\n") << "a\nB\n";
        }
    }
    void memoLines()
    {
        QFETCH(bool, rich);
        QFETCH(QString, before);
        QFETCH(QByteArray, keys);
        QFETCH(QString, after);
        // Keys are written as m.… and prefixed to T.m.… so they match form T and memo m; replace
        // changes keys in place.
        auto file = fileOf("[T]\n" + keys.replace("m.", "T.m."), home() + "memo.ini");
        QVERIFY(file);
        QWidget form;
        form.setObjectName("T");
        QWidget *memo = rich ? static_cast<QWidget *>(new QTextEdit(&form)) : new QPlainTextEdit(&form);
        memo->setObjectName("m");
        QTextDocument *doc = rich ? static_cast<QTextEdit *>(memo)->document() : static_cast<QPlainTextEdit *>(memo)->document();
        doc->setPlainText(before);
        // Cleared first so the check at the end sees only what translation did to the modified
        // flag.
        doc->setModified(false);
        TraduzirFormularios({&form}, file.get());
        QCOMPARE(doc->toPlainText(), after);
        QVERIFY2(!doc->isModified(), "translation must not look like a user's edit");
    }

    // What each class takes, seen on the widget: its text, tool tip and title.
    void setterTableByClass_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        // The expected string joins text, tool tip and window title with '|', so "antes|x|" means
        // only the tool tip changed.
        QTest::addColumn<QString>("shown"); // "text|toolTip|windowTitle" afterwards
        QTest::newRow("label caption, any case") << "label" << "cAPTION" << "x" << "x||";
        QTest::newRow("label has no Text") << "label" << "Text" << "x" << "antes||";
        QTest::newRow("edit has no Caption") << "edit" << "Caption" << "x" << "antes||";
        QTest::newRow("edit text") << "edit" << "Text" << "x" << "x||";
        QTest::newRow("empty value") << "edit" << "Text" << "" << "antes||";
        QTest::newRow("unknown property") << "edit" << "Color" << "x" << "antes||";
        QTest::newRow("any widget's hint") << "edit" << "hint" << "x" << "antes|x|";
        QTest::newRow("caption of a window") << "window" << "Caption" << "x" << "antes||x";
        QTest::newRow("data-aware edit hides Text") << "dbedit" << "Text" << "x" << "antes||";
        QTest::newRow("data-aware edit keeps Hint") << "dbedit" << "Hint" << "x" << "antes|x|";
    }
    void setterTableByClass()
    {
        QFETCH(QString, widget);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Registering DbLineEdit's Text with a null setter makes that property ignored for that
        // class while Hint still applies.
        RegistrarPropriedadeTexto(DbLineEdit::staticMetaObject, "Text", nullptr);
        QWidget parent;
        QWidget *w = widget == "label" ? static_cast<QWidget *>(new QLabel("antes", &parent))
                   : widget == "dbedit" ? new DbLineEdit("antes", &parent)
                                        : new QLineEdit("antes", &parent);
        // Making the edit a top-level window is what lets Caption set its title.
        if (widget == "window")
            w->setWindowFlag(Qt::Window);
        DefinirPropriedadeTexto(w, property, value);
        auto *label = qobject_cast<QLabel *>(w);
        // DbLineEdit is a QLineEdit, so the cast holds for every non-label case.
        const QString text = label ? label->text() : static_cast<QLineEdit *>(w)->text();
        QCOMPARE(QStringList({text, w->toolTip(), w->windowTitle()}).join('|'), shown);
    }

    // Later classes (report layouts, data-aware widgets) join through the table.
    void registeredClassesAreTranslated()
    {
        // ReportLabel is not a widget; the registered setter writes its caption field, and
        // translation reaches it as a child of a plain QObject named like a form.
        RegistrarPropriedadeTexto(ReportLabel::staticMetaObject, "Caption",
                                  [](QObject *o, const QString &v) { static_cast<ReportLabel *>(o)->caption = v; });
        auto file = fileOf("[RelExtrato]\nRelExtrato.qrlTitulo.Caption=Statement\n", home() + "rel.ini");
        QObject layout;
        layout.setObjectName("RelExtrato");
        auto *title = new ReportLabel(&layout);
        title->setObjectName("qrlTitulo");
        title->caption = "Extrato";
        TraduzirFormularios({&layout}, file.get());
        QCOMPARE(title->caption, QString("Statement"));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
