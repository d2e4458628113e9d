#pragma once

class QColor;
class QWidget;

// Where a background colour goes: the inside of an entry field only (Base), or
// the control's whole rectangle as well (Window, filled), for panels and check
// boxes that have no inside of their own.
enum class AreaDeFundo { Campo, Controle };
void CorDeFundo(QWidget *w, const QColor &cor, AreaDeFundo area = AreaDeFundo::Campo);

// The text of a label, button, check box or field in `cor`, bold or not.
void CorDoTexto(QWidget *w, const QColor &cor, bool negrito = false);
