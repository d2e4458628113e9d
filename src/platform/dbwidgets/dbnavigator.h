#pragma once

#include <QPointer>
#include <QWidget>

class DataSource;
class QToolButton;

// A row of buttons that move through a data source and edit it: first, prior,
// next, last, insert, delete, edit, post, cancel, refresh; each shown when asked
// for and enabled as the data set's state allows. Deleting asks first when
// confirmDelete is on. Refusals of the data set's rules stop silently (the rule
// told the user); other errors are shown.
class DbNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Botao {
        First = 1 << 0, Prior = 1 << 1, Next = 1 << 2, Last = 1 << 3, Insert = 1 << 4,
        Delete = 1 << 5, Edit = 1 << 6, Post = 1 << 7, Cancel = 1 << 8, Refresh = 1 << 9,
    };
    Q_DECLARE_FLAGS(Botoes, Botao)

    DbNavigator(DataSource *source, Botoes visiveis, QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // The question asked before deleting.
    static QString textoConfirmacaoExclusao();

    QToolButton *botao(Botao b) const;
    void clicar(Botao b);

private:
    void atualizar();
    QPointer<DataSource> m_source;
    QList<QPair<Botao, QToolButton *>> m_botoes;
    bool m_confirmDelete = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DbNavigator::Botoes)
