#pragma once

#include <QDate>
#include <QStringList>

namespace RegrasFolhaPagamento {

// The competence list: ten "Month/yyyy" entries from the month before `hoje`.
QStringList ListaCompetencias(const QDate &hoje);

} // namespace RegrasFolhaPagamento
