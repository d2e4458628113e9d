#pragma once
#include <QFrame>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// A frame of the configuration window: a title over its controls. Marked as a
// frame, so a language file translates the frame itself, not what is inside.
class TFrameConfigBase : public QFrame
{
    Q_OBJECT
public:
    TFrameConfigBase(const QString &nome, const QString &titulo, QWidget *parent = nullptr);

    QLabel *rotuloTitulo;

protected:
    // A heading inside the frame ("Cadastro de Clientes"...).
    QLabel *subtitulo(const QString &texto);
    // A label naming a control (its buddy), for keyboard access and translation.
    QLabel *rotulo(const QString &texto, QWidget *controle);
    // Gives a control its component name and hint.
    template <typename W>
    W *nomear(W *w, const char *nome, const QString &dica = QString())
    {
        w->setObjectName(QLatin1String(nome));
        if (!dica.isEmpty())
            w->setToolTip(dica);
        return w;
    }

    QVBoxLayout *corpo;
};
