#pragma once

#include <QDialog>

class DataSource;
class DbGrid;
class DbNavigator;
class QPushButton;

// "Categorias": the item categories (dmZUV's tbCategoria) typed straight into a
// one-column grid. Not translated by the language file. The product window's
// category button opens it too, through Executar.
class TTelaCategoria : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaCategoria(QWidget *parent = nullptr);

    // Opens the window modally into its global reference (the main window's
    // "Categorias" command and the product window's category button).
    static int Executar();

    void bbInserirClick();
    void botaoFecharClick();
    // False (after the warning) while a category is being typed.
    bool FormCloseQuery();

    DbGrid *dgradeRegistros;
    DbNavigator *DBNavigator1;
    QPushButton *bbInserir, *botaoFechar;
    DataSource *dsCategoria;

public slots:
    void done(int r) override;

private:
    void montarTela();
};

extern TTelaCategoria *TelaCategoria;
