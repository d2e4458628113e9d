/*
 * Extends QTreeWidget with a hidden header and single selection. Its drag payload is the text of
 * the dragged nodes joined by newlines, under a MIME format made of kPrefixo and the tree's object
 * name. A tree accepts a drop only in the format named by setOrigemAceita and only over an item.
 * It then passes the top node and the split names to AoSoltar. Topo, Filho and NoTopo are lookups
 * that map any node to its top node and find names ignoring case.
 */
#include "core/security/permissiontree.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {
const QString kPrefixo = QStringLiteral("application/x-zuv-seg-");
}

TSegPermissionTree::TSegPermissionTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With a copy action, dropping leaves the dragged items in the source tree.
    setDefaultDropAction(Qt::CopyAction);
}

QString TSegPermissionTree::formato(const QString &nome) const
{
    return kPrefixo + nome;
}

QStringList TSegPermissionTree::mimeTypes() const
{
    return {formato(objectName())};
}

QMimeData *TSegPermissionTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QStringList nomes;
    for (const QTreeWidgetItem *i : items)
        nomes << i->text(0);
    auto *dados = new QMimeData;
    dados->setData(formato(objectName()), nomes.join(QLatin1Char('\n')).toUtf8());
    return dados;
}

bool TSegPermissionTree::aceita(const QMimeData *dados) const
{
    // When no origin has been set, every drop is refused.
    return dados && !m_origem.isEmpty() && dados->hasFormat(formato(m_origem));
}

void TSegPermissionTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (aceita(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSegPermissionTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Hovering over empty space is refused, so no drop is offered where dropEvent would find no
    // target.
    if (aceita(event->mimeData()) && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSegPermissionTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *alvo = Topo(itemAt(event->position().toPoint()));
    if (!aceita(event->mimeData()) || !alvo) {
        event->ignore();
        return;
    }
    // Empty lines are skipped, so an empty payload reaches AoSoltar as an empty list.
    const QStringList nomes = QString::fromUtf8(event->mimeData()->data(formato(m_origem))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    event->acceptProposedAction();
    if (AoSoltar)
        AoSoltar(alvo, nomes);
}

QTreeWidgetItem *TSegPermissionTree::Topo(QTreeWidgetItem *item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QTreeWidgetItem *TSegPermissionTree::Filho(QTreeWidgetItem *pai, const QString &texto)
{
    if (!pai)
        return nullptr;
    for (int i = 0; i < pai->childCount(); ++i)
        if (pai->child(i)->text(0).compare(texto, Qt::CaseInsensitive) == 0)
            return pai->child(i);
    return nullptr;
}

QTreeWidgetItem *TSegPermissionTree::NoTopo(const QString &texto) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0).compare(texto, Qt::CaseInsensitive) == 0)
            return topLevelItem(i);
    return nullptr;
}
