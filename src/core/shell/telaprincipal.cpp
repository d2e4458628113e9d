/*
 * Defines the global main-window pointer and builds the window itself: a centred "ZUV" label at
 * 1024 by 700.
 */
#include "core/shell/telaprincipal.h"

#include <QLabel>

TTelaPrincipal *TelaPrincipal = nullptr;

TTelaPrincipal::TTelaPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TelaPrincipal"));
    setWindowTitle(QStringLiteral("ZUV"));
    auto *l = new QLabel(QStringLiteral("ZUV"), this);
    l->setAlignment(Qt::AlignCenter);
    setCentralWidget(l);
    resize(1024, 700);
}
