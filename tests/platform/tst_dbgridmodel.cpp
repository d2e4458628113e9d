/*
 * Exercises DbGridModel and DbGrid against a test database. Each test fills CADASTRO, opens a
 * DataSet on it and wraps it in a DataSource, then checks what the model or grid shows and how it
 * moves with the set. One TestDatabase serves the whole run, and CADASTRO is emptied before every
 * test, so each test sees only the rows it inserts. customers() always orders by IDCADASTRO, so
 * model row n is the record with recNo n + 1. Tests that need focus, clicks or real widths show
 * the grid and wait for it. Model-only tests never show a widget.
 */
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

// Fixture shared by every slot: one TestDatabase for the run, reached through db(), plus helpers
// that seed CADASTRO and open the customer set.
class TestDbGridModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->connection(); }

    // Inserts a customer with only key, name, situation and e-mail flag set. An empty QVariant
    // stands for a null column, which checkBoxColumns uses for its null row.
    void addCustomer(int id, const QString &nome, const QVariant &situacao = {}, const QVariant &email = {})
    {
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME, SITUACAO, ENVIAREMAIL) VALUES (?, ?, ?, ?)",
                  {id, nome, situacao, email});
    }
    // Opens a set on every CADASTRO column in key order, so model row n is the record with recNo n
    // + 1. The caller owns it and declares it before the DataSource built on it, so the source is
    // destroyed first.
    std::unique_ptr<DataSet> customers()
    {
        auto ds = std::make_unique<DataSet>("qryCadastro");
        ds->setConnectionName(db().connectionName());
        ds->setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds->open();
        return ds;
    }
    // Name, phone and code columns with fixed widths. The code column's empty title lets the
    // header fall back to the field's display label, as headerTitlesCanBeSetAndSurviveReopening
    // checks.
    static QList<DbGridColumn> customerColumns()
    {
        return {{"NOME", "Nome", 183}, {"TELEFONE", "Telefone", 80}, {"CODIGO", "", 50}};
    }
    // DisplayRole as a string. A cell with no data gives an empty string, so empty cells compare
    // equal to QString().
    static QString text(const QAbstractItemModel &m, int row, int column)
    {
        return m.data(m.index(row, column)).toString();
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    // Every test starts from an empty CADASTRO and inserts only the rows it checks.
    void init() { Sql::exec(db(), "DELETE FROM CADASTRO"); }

    void showsTheRowsOfTheChosenFields()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        addCustomer(3, "Caio");
        Sql::exec(db(), "UPDATE CADASTRO SET TELEFONE = '3333-0000', LIMITECREDITO = 1234.5, DATANASCIMENTO = '2000-02-01' "
                        "WHERE IDCADASTRO = 2");
        auto ds = customers();
        ds->setFieldDisplayFormat("LIMITECREDITO", "###,##0.00");
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        // Only field names are given, so titles and widths come from the fields; MISSING names no
        // field of the set.
        model.setColumns({{"NOME"}, {"TELEFONE"}, {"LIMITECREDITO"}, {"DATANASCIMENTO"}, {"MISSING"}});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 5);
        // Every row reads its own record, not the current one.
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(text(model, 0, 0), QString("Ana"));
        QCOMPARE(text(model, 1, 0), QString("Bia"));
        QCOMPARE(text(model, 1, 1), QString("3333-0000"));
        // 1234.5 through "###,##0.00" is grouped by a point with two decimals after a comma,
        // giving 1.234,50.
        QCOMPARE(text(model, 1, 2), QString("1.234,50"));
        QCOMPARE(text(model, 1, 3), QString("01/02/2000"));
        // A null limit shows as empty text, not as a formatted zero.
        QCOMPARE(text(model, 0, 2), QString());
        QCOMPARE(text(model, 2, 4), QString());   // a column whose field is missing stays empty
        // Numeric fields align right and text fields left, both centred vertically.
        QCOMPARE(model.data(model.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model.data(model.index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignLeft | Qt::AlignVCenter);

        ds->close();
        // A closed set has no rows, but the chosen columns stay.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);   // titles stay while the set is closed
    }

    // Without setColumns the model takes each field whose visible flag is set, in the set's field
    // order, with field names as titles.
    void withoutChosenColumnsShowsEveryVisibleField()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        ds->fieldByName("GID")->setVisible(false);
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        // Exactly one field is hidden, so there is one column fewer than the set has fields.
        QCOMPARE(model.columnCount(), ds->fieldCount() - 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), ds->fields()[0]->fieldName());
        for (int c = 0; c < model.columnCount(); ++c)
            QVERIFY(model.headerData(c, Qt::Horizontal).toString() != "GID");
    }

    // An explicit column title wins over the field, and an empty one takes the field's display
    // label. Titles set later by a language file go through the model and are kept when the set
    // reopens.
    void headerTitlesCanBeSetAndSurviveReopening()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        ds->setFieldDisplayLabel("CODIGO", "Código");
        DataSource src("dsCadastro", ds.get());
        // DbGrid builds its own DbGridModel from the source and columns, and gridModel() gives
        // access to it.
        DbGrid grid(&src, customerColumns());
        grid.setObjectName("rdgClientes");
        DbGridModel &model = *grid.gridModel();
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Nome"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Código"));   // the field's label

        // A language file sets grid titles through the model.
        QWidget form;
        form.setObjectName("TTelaTeste");
        // The language file addresses the grid as form name, grid name and column index, so the
        // grid needs the form as parent for its keys to match.
        grid.setParent(&form);
        QTemporaryDir dir;
        QFile f(dir.filePath("eng.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only columns 0 and 2 get new titles; column 1 must keep its own.
        f.write("[TTelaTeste]\nTTelaTeste.rdgClientes.items[0]=Name\nTTelaTeste.rdgClientes.items[2]=Code\n");
        f.close();
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
        const LanguageFile file{IniFile(f.fileName())};
        TraduzirFormularios({&form}, &file);
        // One headerDataChanged per translated column.
        QCOMPARE(headers.count(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Telefone"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Code"));
        // Reopening rebuilds the rows from the set, yet the translated titles must persist.
        ds->close();
        ds->open();
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Code"));
        // The form is declared after the grid, so it is destroyed first and deletes its children.
        // Unparenting the grid here keeps the form from deleting a stack object whose own
        // destructor would run again.
        grid.setParent(nullptr);
    }

    // Only the exact string True checks the box; a lowercase spelling and a null both read as
    // unchecked.
    void checkBoxColumns_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("state");
        QTest::newRow("True") << QVariant("True") << int(Qt::Checked);
        QTest::newRow("False") << QVariant("False") << int(Qt::Unchecked);
        QTest::newRow("null") << QVariant() << int(Qt::Unchecked);
        QTest::newRow("other case") << QVariant("true") << int(Qt::Unchecked);
    }
    void checkBoxColumns()
    {
        QFETCH(QVariant, value);
        QFETCH(int, state);
        addCustomer(1, "Ana");
        // Only the second row carries the tested value; the first keeps a null.
        addCustomer(2, "Bia", QVariant(), value);
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        // asCheckBox turns the e-mail column into a check-state cell with no text.
        model.setColumns({{"NOME"}, DbGridColumn("ENVIAREMAIL", "E").asCheckBox()});
        const QModelIndex cell = model.index(1, 1);
        QCOMPARE(model.data(cell, Qt::CheckStateRole).toInt(), state);
        QVERIFY(model.data(cell, Qt::DisplayRole).toString().isEmpty());
        // A plain column answers no CheckStateRole at all, not Unchecked.
        QVERIFY(!model.data(model.index(1, 0), Qt::CheckStateRole).isValid());
        // The model shows the state without making the cell checkable by the user.
        QVERIFY(!(model.flags(cell) & Qt::ItemIsUserCheckable));
    }

    // The styler runs for each cell asked about and fills a DbCellStyle. Any part it leaves unset
    // gives invalid role data, so the view keeps its defaults there.
    void cellStylerColoursCells()
    {
        addCustomer(1, "Ana", "Efetivo");
        addCustomer(2, "Bia", "Bloqueado");
        addCustomer(3, "Caio", "bloqueado");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        model.setColumns(customerColumns());
        // Blocked customers in maroon; the current row in bold; even rows tinted.
        model.setCellStyler([&model](int row, int, DbCellStyle &style) {
            // valueAt reads the field from the given row, not from the current record.
            const QString situacao = model.valueAt(row, "SITUACAO").toString();
            // The match is case-sensitive, so the third customer's lowercase situation stays
            // uncoloured.
            if (situacao == "Restrito" || situacao == "Bloqueado")
                style.foreground = QColor(128, 0, 0);
            // bold set to false leaves FontRole invalid rather than giving a normal font, as the
            // check on row 1 shows.
            style.bold = row == model.currentRow();
            // Odd indexes are the second, fourth and later rows counted from one, which are the
            // rows the comment above calls even.
            if (row % 2 == 1)
                style.background = QColor(0xFF, 0xFF, 0xDF);
        });
        const auto fg = [&](int row) { return model.data(model.index(row, 0), Qt::ForegroundRole); };
        const auto font = [&](int row) { return model.data(model.index(row, 1), Qt::FontRole); };
        QVERIFY(!fg(0).isValid());
        QCOMPARE(fg(1).value<QColor>(), QColor(128, 0, 0));
        QVERIFY(!fg(2).isValid());
        QVERIFY(font(0).value<QFont>().bold());
        QVERIFY(!font(1).isValid());
        QCOMPARE(model.data(model.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xDF));
        QVERIFY(!model.data(model.index(0, 2), Qt::BackgroundRole).isValid());
        // The styler is asked again on each data call, so moving the set moves the bold row with
        // no further call.
        ds->next();
        QVERIFY(!font(0).isValid());
        QVERIFY(font(1).value<QFont>().bold());
    }

    // Thirty rows in a 200-pixel grid put row 25 outside the first screen, so the test also checks
    // scrolling.
    void gridFollowsTheDataSetBothWays()
    {
        // Names are zero-padded to two digits: 3 gives Cliente 03.
        for (int i = 1; i <= 30; ++i)
            addCustomer(i, QString("Cliente %1").arg(i, 2, 10, QChar('0')));
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGrid grid(&src, customerColumns());
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QCOMPARE(grid.currentIndex().row(), 0);

        // The data set moves: the grid follows and shows the row.
        ds->setRecNo(25);
        // setRecNo counts from 1, so record 25 is row 24.
        QCOMPARE(grid.currentIndex().row(), 24);
        QVERIFY(grid.selectionModel()->isRowSelected(24, {}));
        // The current cell's rectangle overlaps the viewport, so the grid scrolled to it.
        QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
        ds->first();
        QCOMPARE(grid.currentIndex().row(), 0);

        // The user clicks or uses the keys: the data set follows.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.gridModel()->index(2, 1)).center());
        // A click on row 2 moves the set to record 3 at once.
        QCOMPARE(ds->recNo(), 3);
        QCOMPARE(ds->fieldByName("NOME")->asString(), QString("Cliente 03"));
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(ds->recNo(), 4);
        // Ctrl+End goes to the last row, which is record 30.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(ds->recNo(), 30);
    }

    // beforePost warns and throws OperationAborted, so every attempt to leave the edited record is
    // refused. After the click on row 1, the set must stay on record 1 in Edit, and the grid's
    // current row must return to 0.
    void refusedMoveTakesTheGridBack()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        // FakePrompt collects the texts passed to Prompt while it lives, so the warning is checked
        // without a dialog.
        FakePrompt prompt;
        DbGrid grid(&src, customerColumns());
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        ds->beforePost = [](DataSet &) {
            Prompt::warning("Nome inválido");
            throw OperationAborted();
        };
        ds->edit();
        ds->fieldByName("NOME")->setAsString("Ana Maria");
        // Leaving an edited record posts it first, and that post is where beforePost refuses.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.gridModel()->index(1, 0)).center());
        QCOMPARE(prompt.texts(), QStringList{"Nome inválido"});
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(ds->state(), DataSetState::Edit);
        // QTRY waits, so the grid's return to row 0 may come through the event loop.
        QTRY_COMPARE(grid.currentIndex().row(), 0);
    }

    // insert() adds a record before the current one, so the rows shift by one while it exists.
    void clickingAwayFromAnUntouchedNewRecordLandsOnTheClickedOne()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        addCustomer(3, "Caio");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGrid grid(&src, customerColumns());
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        ds->insert();   // placed before Ana
        QCOMPARE(grid.gridModel()->rowCount(), 4);
        QCOMPARE(grid.currentIndex().row(), 0);
        // Leaving drops the new record, so Bia moves from row 2 to row 1.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.gridModel()->index(2, 0)).center());
        // The untouched new record is dropped instead of posted, which leaves three records in
        // Browse.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->fieldByName("NOME")->asString(), QString("Bia"));
        // The clicked record's row after the drop: index 2 among four rows becomes index 1 among
        // three.
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.gridModel()->rowCount(), 3);
    }

    // A field change while editing emits one dataChanged covering the current row from the first
    // column to the last. A change in the number of rows resets the model instead.
    void editsRepaintOnlyTheCurrentRowAndRowChangesReset()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        auto ds = customers();
        // Gives a key to any record that insert() makes.
        ds->onNewRecord = [](DataSet &d) { d.fieldByName("IDCADASTRO")->setValue(9); };
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        model.setColumns(customerColumns());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        ds->next();
        ds->edit();
        ds->fieldByName("NOME")->setAsString("Bia Lima");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex(), model.index(1, 0));
        QCOMPARE(changed[0][1].toModelIndex(), model.index(1, 2));
        QCOMPARE(text(model, 1, 0), QString("Bia Lima"));
        ds->post();
        QCOMPARE(resets.count(), 0);   // same rows: repainted, not reset

        // insert() adds a row, so the model resets; the new row takes the current position, row 1.
        ds->insert();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.currentRow(), 1);
        // cancel() drops the new row, giving a second reset and two rows again.
        ds->cancel();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.rowCount(), 2);
    }

    // Widths given by the columns apply on creation. A width set on the grid afterwards is kept
    // when the set is closed and reopened, not replaced by the column's.
    void columnWidthsSurviveReopening()
    {
        addCustomer(1, "Ana");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGrid grid(&src, customerColumns());
        QCOMPARE(grid.columnWidth(0), 183);
        QCOMPARE(grid.columnWidth(1), 80);
        grid.setColumnWidth(1, 120);   // as a window does when it is resized
        ds->close();
        ds->open();
        QCOMPARE(grid.columnWidth(0), 183);
        QCOMPARE(grid.columnWidth(1), 120);
    }

    // Columns fit their values from a bounded sample of rows, whatever the size
    // of the set: the sizing asks the rows' styles of at most that many rows.
    void sizingMeasuresABoundedSampleOfRows()
    {
        // One statement inserts 400 rows, far more than the sample bound.
        Sql::exec(db(), "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 400) DO BEGIN "
                        "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (:i, 'Cliente ' || :i); i = i + 1; END END");
        auto ds = customers();
        QCOMPARE(ds->recordCount(), 400);
        DataSource src("dsCadastro", ds.get());
        QSet<int> medidas;
        DbGrid grid;
        // The styler only records which rows it was asked about, standing for the rows the sizing
        // reads.
        grid.setCellStyler([&medidas](int row, int, DbCellStyle &) { medidas.insert(row); });
        grid.setColumns({{"NOME"}, {"TELEFONE"}});
        grid.setDataSource(&src);
        // The header's contents sizing samples kLinhasMedidas rows.
        QCOMPARE(grid.horizontalHeader()->resizeContentsPrecision(), DbGrid::kLinhasMedidas);
        QVERIFY(!medidas.isEmpty());
        // On failure the message shows how many rows were measured.
        QVERIFY2(medidas.size() <= DbGrid::kLinhasMedidas, qPrintable(QString::number(medidas.size())));
        // A refresh that keeps the rows measures no more.
        medidas.clear();
        ds->refresh();
        // Lets any resizing queued by the refresh run before counting.
        QCoreApplication::processEvents();
        QVERIFY2(medidas.size() <= DbGrid::kLinhasMedidas, qPrintable(QString::number(medidas.size())));
    }

    // A column is at least as wide as its values need: a width set by code is
    // the least it takes, values that arrive later widen it; a width the user
    // drags is kept as it is.
    void columnsShowTheirValuesWhole_data()
    {
        QTest::addColumn<int>("larguraCodigo");
        QTest::addColumn<bool>("depois");   // the values come after the grid was sized
        QTest::newRow("no width") << 0 << false;
        QTest::newRow("a narrow width set by code") << 40 << false;
        QTest::newRow("values posted later") << 0 << true;
        QTest::newRow("values posted later, narrow width") << 40 << true;
    }
    // For a code-set width of 0 or 40, with values present before or after showing, the phone
    // column must end at least as wide as the phone text plus margins. The filling name column
    // takes the rest of the viewport.
    void columnsShowTheirValuesWhole()
    {
        QFETCH(int, larguraCodigo);
        QFETCH(bool, depois);
        const QString telefone = "(21) 99999-9999";
        addCustomer(1, "Ana");
        // With values before sizing, every row gets the phone number up front.
        if (!depois)
            Sql::exec(db(), "UPDATE CADASTRO SET TELEFONE = ?", {telefone});
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGrid grid(&src, {DbGridColumn("NOME", "Nome").filling(), DbGridColumn("TELEFONE", "Tel", larguraCodigo)});
        grid.resize(500, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // append() adds the row empty, so it is measured before the phone number is posted.
        if (depois) {
            // As the order window adds an item: the new row is measured empty, then posted.
            ds->append();
            ds->fieldByName("IDCADASTRO")->setValue(2);
            ds->fieldByName("NOME")->setValue("Bia");
            ds->fieldByName("TELEFONE")->setValue(telefone);
            ds->post();
        }
        // The allowance around the text: twice the focus frame's horizontal margin plus one pixel
        // on each side.
        const int margens = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        const int precisa = grid.fontMetrics().horizontalAdvance(telefone) + margens;
        // QTRY lets any widening that runs through the event loop finish; the message shows width
        // against need.
        QTRY_VERIFY2(grid.columnWidth(1) >= precisa,
                     qPrintable(QString("%1 < %2").arg(grid.columnWidth(1)).arg(precisa)));
        QVERIFY(grid.columnWidth(1) >= larguraCodigo);
        // The filling column takes the rest.
        QCOMPARE(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());

        // The user narrows it by dragging the header: kept, even when the set reopens.
        QWidget *cabecalho = grid.horizontalHeader()->viewport();
        // One pixel inside the column's right edge in the header, where a press grabs the resize
        // handle.
        const QPoint borda(grid.columnViewportPosition(1) + grid.columnWidth(1) - 1, 5);
        QTest::mousePress(cabecalho, Qt::LeftButton, {}, borda);
        // Resizing between press and release puts the change inside a user press, as a drag would.
        grid.horizontalHeader()->resizeSection(1, 30);
        QTest::mouseRelease(cabecalho, Qt::LeftButton, {}, borda - QPoint(precisa - 30, 0));
        QCOMPARE(grid.columnWidth(1), 30);
        ds->close();
        ds->open();
        // Lets deferred sizing after reopening run; the dragged width must still be kept.
        QCoreApplication::processEvents();
        QCOMPARE(grid.columnWidth(1), 30);
    }

    // The model starts read-only, with no editable flag, and setData is refused. Once writable,
    // setData moves the set to the cell's record and leaves it in Edit, and leaving that record
    // posts it.
    void editableGridWritesTheField()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        DbGridModel model;
        model.setDataSource(&src);
        model.setColumns(customerColumns());
        QVERIFY(!(model.flags(model.index(1, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(1, 0), "Bia Lima"));
        model.setReadOnly(false);
        QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
        QVERIFY(model.setData(model.index(1, 0), "Bia Lima"));
        // setData on row 1 made record 2 current.
        QCOMPARE(ds->recNo(), 2);
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->first();   // leaving the row posts it
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 2").toString(), QString("Bia Lima"));
    }

    // A button that takes no focus posts while the cell editor is still open.
    void openCellEditorIsCommittedBeforeAPost_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::newRow("new record") << true;
        QTest::newRow("edited record") << false;
    }
    // The editor is opened on the name cell of the current record and typed into without leaving
    // it. post() must take the open editor's text and close the editor. novo chooses a new record
    // with key 7 or the existing one with key 1.
    void openCellEditorIsCommittedBeforeAPost()
    {
        QFETCH(bool, novo);
        addCustomer(1, "Ana");
        auto ds = customers();
        ds->onNewRecord = [](DataSet &d) { d.fieldByName("IDCADASTRO")->setValue(7); };
        DataSource src("dsCadastro", ds.get());
        DbGrid grid(&src, customerColumns());
        grid.setReadOnly(false);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (novo)
            ds->append();
        else
            ds->edit();
        // recNo counts from 1, so recNo - 1 is the row of the record being edited or added.
        const QModelIndex cell = grid.gridModel()->index(ds->recNo() - 1, 0);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The grid's editor for a name cell is a QLineEdit.
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
        QVERIFY(editor);
        // Selecting first makes the typing replace the old name.
        editor->selectAll();
        QTest::keyClicks(editor, "Carla");
        ds->post();
        QVERIFY(!grid.indexWidget(cell));   // the editor is closed
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?", {novo ? 7 : 1}).toString(),
                 QString("Carla"));
    }
};

// Creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestDbGridModel)
#include "tst_dbgridmodel.moc"
