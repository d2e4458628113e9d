#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// Small pieces shared by the security windows.

// Login names are typed in upper case (Brazilian rules), the cursor kept in place.
void EntradaMaiuscula(QLineEdit *edit);
QString MaiusculaUsuario(const QString &texto);

// Fixed-size dialog frame with a title and a close button only.
void MolduraDialogo(QWidget *janela);
