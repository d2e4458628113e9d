/*
 * Small factories the register windows share. Each one creates a widget whose parent is the given
 * widget, gives it the object name passed as a Latin-1 C string and hands it back for the caller
 * to place. ordemTabulacao links the controls for Tab.
 */
#include "registers/montagem.h"

#include "platform/dbwidgets/dbedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Montagem {

QLabel *titulo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lbTitulo"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // With auto-default off, a button that gets focus in a dialog does not become the default, so
    // Enter does not press it by surprise.
    b->setAutoDefault(false);
    return b;
}

DbEdit *edit(QWidget *pai, const char *nome, DataSource *fonte, const char *campo)
{
    auto *e = new DbEdit(fonte, QString::fromLatin1(campo), pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QLabel *rotuloAcima(QGridLayout *grade, QWidget *controle, const char *nomeRotulo, const QString &texto,
                    int linha, int coluna, int colunas)
{
    // The caption is parented to the control's parent widget, so the control must already have
    // one.
    auto *r = new QLabel(texto, controle->parentWidget());
    r->setObjectName(QString::fromLatin1(nomeRotulo));
    r->setBuddy(controle);
    grade->addWidget(r, linha, coluna, 1, colunas);
    // The caption takes row linha and the control takes linha + 1, both spanning colunas columns.
    grade->addWidget(controle, linha + 1, coluna, 1, colunas);
    return r;
}

// Links each control to the next one; a list of zero or one control sets nothing.
void ordemTabulacao(std::initializer_list<QWidget *> controles)
{
    QWidget *anterior = nullptr;
    for (QWidget *w : controles) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

} // namespace Montagem
