#pragma once
#include <QMainWindow>

// The main window: the hub every other window is opened from.
class TTelaPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TTelaPrincipal(QWidget *parent = nullptr);
};

extern TTelaPrincipal *TelaPrincipal;
