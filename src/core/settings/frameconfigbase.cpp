/*
 * Base frame for the configuration pages. It names the frame, marks it for translation, and puts a
 * bold title at 1.4 times the font size at the top of corpo, which subclasses fill below.
 * subtitulo and rotulo create labels parented to the frame for subclasses to place.
 */
#include "core/settings/frameconfigbase.h"
#include "ground/translation.h"

#include <QLabel>
#include <QVBoxLayout>

TFrameConfigBase::TFrameConfigBase(const QString &nome, const QString &titulo, QWidget *parent) : QFrame(parent)
{
    setObjectName(nome);
    MarcarComoFrame(this);
    rotuloTitulo = new QLabel(titulo, this);
    rotuloTitulo->setObjectName(QStringLiteral("rotuloTitulo"));
    QFont f = rotuloTitulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    rotuloTitulo->setFont(f);

    corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(12, 8, 12, 8);
    corpo->addWidget(rotuloTitulo);
    corpo->addSpacing(6);
}

QLabel *TFrameConfigBase::subtitulo(const QString &texto)
{
    auto *l = new QLabel(texto, this);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel *TFrameConfigBase::rotulo(const QString &texto, QWidget *controle)
{
    auto *l = new QLabel(texto, this);
    // The buddy gives keyboard access to the named control.
    l->setBuddy(controle);
    return l;
}
