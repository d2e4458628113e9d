#pragma once

#include <QDialog>

class DataSource;
class DbGridModel;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

// A record picker: the caller's data set in a grid, answered through the shared
// parameters. "Ok" or a double click sets ModoTela to 0 and ParametroInteiro to
// the quantity (1 when the quantity is not shown); any other way out leaves both
// as the caller preset them.
class TTelaSelecionaTabela : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaSelecionaTabela(QWidget *parent = nullptr);

    // The grid's data source and its columns (field name and title); no columns:
    // every visible field.
    void setDataSource(DataSource *source);
    void setColunas(const QList<QPair<QString, QString>> &colunas);
    DbGridModel *modelo() const { return m_modelo; }

    void botaoOkClick();
    void botaoCancelarClick();

    QTableView *dbgRegistros;
    QWidget *pBotoes;
    QLabel *lbQtd;
    QSpinBox *spinQtd;
    QPushButton *botaoCancelar, *botaoOk;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DbGridModel *m_modelo;
};
