/*
 * Records every notice text in one static list. When a window is active, the notice is also shown
 * in a NoticeBox over it, with carriage returns turned into HTML breaks.
 */
#include "orders/receber/aviso.h"
#include "platform/notice.h"

#include <QApplication>
#include <QWidget>

QStringList &AvisosMostrados()
{
    static QStringList lista;
    return lista;
}

void Avisar(const QString &texto)
{
    AvisosMostrados() << texto;
    if (QWidget *janela = QApplication::activeWindow()) {
        auto *caixa = new NoticeBox(janela, janela);
        caixa->show(QString(texto).replace(QLatin1Char('\r'), QStringLiteral("<br/>")));
    }
}
