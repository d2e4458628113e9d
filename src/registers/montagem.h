#pragma once
// Small builders the register windows' layouts share: every control gets the
// object name the language files and tests find it by.

#include <QString>
#include <initializer_list>

class DataSource;
class DbEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace Montagem {

// The window's heading, named "lbTitulo": bold and a third larger.
QLabel *titulo(QWidget *pai, const QString &texto);
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto);
DbEdit *edit(QWidget *pai, const char *nome, DataSource *fonte, const char *campo);
// A caption above its control in a grid cell (row and row + 1), the classic
// labelled edit.
QLabel *rotuloAcima(QGridLayout *grade, QWidget *controle, const char *nomeRotulo, const QString &texto,
                    int linha, int coluna, int colunas = 1);

// Chains these controls for Tab in the order given, as the eye reads the window;
// controls not named keep their places after the last one they followed.
void ordemTabulacao(std::initializer_list<QWidget *> controles);

} // namespace Montagem
