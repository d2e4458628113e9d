#pragma once
#include <QTreeWidget>
#include <functional>

// A tree of the security windows. As a drag source it hands out the texts of
// its selected nodes under its own name; as a target it takes drops only from
// the one tree it is paired with, onto the top node under the mouse.
class TSegPermissionTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TSegPermissionTree(QWidget *parent = nullptr);

    // Only drops from this tree are taken (by its object name).
    void setOrigemAceita(const QString &objectName) { m_origem = objectName; }
    // Called with the top node under the drop and the dragged names.
    std::function<void(QTreeWidgetItem *alvo, const QStringList &nomes)> AoSoltar;

    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

    static QTreeWidgetItem *Topo(QTreeWidgetItem *item);
    // The child of that text (letter case ignored); null when there is none.
    static QTreeWidgetItem *Filho(QTreeWidgetItem *pai, const QString &texto);
    QTreeWidgetItem *NoTopo(const QString &texto) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool aceita(const QMimeData *dados) const;
    QString formato(const QString &nome) const;

    QString m_origem;
};
