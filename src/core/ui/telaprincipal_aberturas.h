#pragma once
#include <QDialog>
#include <QScopeGuard>
#include <functional>

// The common opener of the windows the main window starts: the window is
// created into its global reference when that is empty (owned by nobody, like
// every window the application owns), set up by `preparar`, shown modally, then
// freed and the reference cleared, also when an exception leaves the modal loop.
// A window that is already open is brought to the front instead of being run a
// second time. Answers the dialog's result (Rejected when it was already open).
template <class T>
int AbrirJanelaModal(T *&referencia, const std::function<void(T &)> &preparar = {})
{
    if (referencia && referencia->isVisible()) {
        referencia->raise();
        referencia->activateWindow();
        return QDialog::Rejected;
    }
    if (!referencia)
        referencia = new T(nullptr);
    T *janela = referencia;
    const auto liberar = qScopeGuard([&referencia, janela] {
        if (referencia == janela)
            referencia = nullptr;
        delete janela;
    });
    if (preparar)
        preparar(*janela);
    return janela->exec();
}

// For the windows created by their caller for one use and freed after (those
// the main window owns, and those without a global reference).
template <class T>
int AbrirJanelaLocal(QWidget *dono = nullptr, const std::function<void(T &)> &preparar = {})
{
    T janela(dono);
    if (preparar)
        preparar(janela);
    return janela.exec();
}
