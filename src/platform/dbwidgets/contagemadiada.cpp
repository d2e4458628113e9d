/*
 * Schedules a pending count on a zero-delay timer owned by the list, holding the list and the view
 * through QPointer so either may be deleted before it fires.
 */
#include "platform/dbwidgets/contagemadiada.h"

#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

void ContarDepoisDePintar(DataSet *lista, QWidget *vista)
{
    if (!lista || !lista->countPending())
        return;
    QPointer<DataSet> ds(lista);
    QPointer<QWidget> v(vista);
    QTimer::singleShot(0, lista, [ds, v] {
        // The count may already have been read by the time the timer fires.
        if (!ds || !ds->countPending())
            return;
        // The first rows are on screen before the pass over every row starts.
        if (v && v->isVisible())
            v->repaint();
        try {
            ds->countRows();
        } catch (const ZuvError &e) {
            qWarning("%s: contagem não lida: %s", qPrintable(ds->objectName()), qPrintable(e.message()));
        }
    });
}
