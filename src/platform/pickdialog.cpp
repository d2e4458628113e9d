/*
 * Builds a small tool window with an optional hint line, a list and OK/Cancel, and reports what
 * was picked. Every filling method ends in reorder, which rebuilds the list sorted and without
 * repeats when sorting is on. setSorted alone does not resort items already there, so it must come
 * before them. Execute makes the first row current and succeeds only when the dialog is accepted
 * with a selection. The selection readers scan the list in row order.
 */
#include "platform/pickdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TPickDialog::TPickDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PickDialog1"));
    setWindowFlag(Qt::Tool, true);
    resize(280, 270);
    auto *raiz = new QVBoxLayout(this);
    lbDica = new QLabel(this);
    lbDica->setObjectName(QStringLiteral("lbDica"));
    lbDica->setWordWrap(true);
    lbDica->hide();
    raiz->addWidget(lbDica);
    lbItens = new QListWidget(this);
    lbItens->setObjectName(QStringLiteral("lbItens"));
    raiz->addWidget(lbItens);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoOk = new QPushButton(QStringLiteral("OK"), this);
    botaoOk->setObjectName(QStringLiteral("botaoOk"));
    // The dialog's default button.
    botaoOk->setDefault(true);
    botaoCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botaoCancelar->setObjectName(QStringLiteral("botaoCancelar"));
    botoes->addWidget(botaoOk);
    botoes->addWidget(botaoCancelar);
    raiz->addLayout(botoes);

    // OK with nothing selected does nothing: the dialog stays open rather than accept an empty
    // choice.
    connect(botaoOk, &QPushButton::clicked, this, [this] {
        if (!lbItens->selectedItems().isEmpty())
            accept();
    });
    connect(botaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The item hit is selected before accepting, so the readers find it. In multi-select mode
    // other rows may stay selected as well.
    connect(lbItens, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item) {
            item->setSelected(true);
            accept();
        }
    });
}

void TPickDialog::setMultiSelect(bool on)
{
    // Extended selection lets Ctrl and Shift pick several rows; changing the mode keeps the items.
    lbItens->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TPickDialog::setItems(const QStringList &items)
{
    lbItens->clear();
    lbItens->addItems(items);
    reorder();
}

void TPickDialog::addItem(const QString &item)
{
    lbItens->addItem(item);
    reorder();
}

void TPickDialog::addItems(const QStringList &items)
{
    lbItens->addItems(items);
    reorder();
}

void TPickDialog::setHint(const QString &hint)
{
    lbDica->setText(hint);
    lbDica->setVisible(!hint.isEmpty());
}

// The first selected row in list order, which in single selection is the only one.
int TPickDialog::itemIndex() const
{
    for (int i = 0; i < lbItens->count(); ++i)
        if (lbItens->item(i)->isSelected())
            return i;
    return -1;
}

// Empties the list only; sorting, hint and captions stay.
void TPickDialog::Clear()
{
    lbItens->clear();
}

QStringList TPickDialog::items() const
{
    QStringList l;
    for (int i = 0; i < lbItens->count(); ++i)
        l << lbItens->item(i)->text();
    return l;
}

void TPickDialog::reorder()
{
    if (!m_sorted)
        return;
    // Example: "b", "a", "b" becomes "a", "b". The comparison is QStringList::sort's default,
    // which is case-sensitive. Rebuilding the list also drops any selection and current item.
    QStringList l = items();
    l.sort();
    l.removeDuplicates();
    lbItens->clear();
    lbItens->addItems(l);
}

void TPickDialog::setCancelCaption(const QString &caption)
{
    botaoCancelar->setText(caption);
}

void TPickDialog::setListFontSize(int points)
{
    QFont f = lbItens->font();
    f.setPointSize(points);
    lbItens->setFont(f);
}

bool TPickDialog::Execute()
{
    // Gives the user a current entry to start on when the list has items and none is current yet.
    if (lbItens->count() > 0 && !lbItens->currentItem())
        lbItens->setCurrentRow(0);
    // A dialog closed by Esc or the title bar returns Rejected. accept() is reached only with a
    // selection, and the selection is checked again here.
    return exec() == QDialog::Accepted && !lbItens->selectedItems().isEmpty();
}

QString TPickDialog::selectedText() const
{
    const QStringList l = selectedTexts();
    // The first chosen entry in list order, not the first one clicked.
    return l.isEmpty() ? QString() : l.first();
}

QStringList TPickDialog::selectedTexts() const
{
    QStringList l;
    for (int i = 0; i < lbItens->count(); ++i)
        if (lbItens->item(i)->isSelected())
            l << lbItens->item(i)->text();
    return l;
}
