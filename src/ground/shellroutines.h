#pragma once

#include "ground/prompt.h"

#include <QString>
#include <QStringList>

// Opens a file or folder with the desktop's handler for its type (never a
// command line). Programs, scripts and launchers are refused, since the paths
// come from records other workstations typed. `parametros`, `pasta` and
// `modoJanela` have no meaning for a desktop handler and are ignored.
// Failures are not reported to the user; the answer says whether it opened.
bool ExecutarPrograma(const QString &arquivo, const QString &parametros = QString(),
                      const QString &pasta = QString(), int modoJanela = 1);
// Whether ExecutarPrograma refuses to open this file.
bool ArquivoExecutavel(const QString &arquivo);

// The folder browser; empty when cancelled. `pastaInicial` is selected when
// given; without `permitirNovaPasta` folders cannot be made (nor renamed or
// deleted) from the dialog.
QString SelecionarPasta(const QString &titulo, const QString &pastaInicial,
                        bool permitirNovaPasta);

// A box of the given kind and buttons whose buttons take, in layout order, the
// captions of the list (buttons past the end of the list keep their standard
// caption). Answers the button pressed.
Prompt::Button MensagemComBotoes(const QString &mensagem, Prompt::Kind tipo,
                                 Prompt::Buttons botoes, const QStringList &legendas);

// The whole screen onto the clipboard as a picture. False when nothing could
// be captured.
bool CapturarTela();
