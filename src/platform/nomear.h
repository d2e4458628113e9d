#pragma once
#include <QString>

// A control with the object name language files, form policies and tests find it by.
template <typename W>
W *nomear(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}
