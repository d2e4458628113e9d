#pragma once

#include <QStringList>

class DataSet;

// The state list of the company window: the 27 abbreviations, then two empty items.
const QStringList &ListaUFEmpresa();

// "Confirmar" of the company record: offers to copy the e-mail into an empty
// site, reports an invalid CNPJ (a text of one character, like "0", is not
// checked) and saves whatever the check said.
void ConfirmarEmpresa(DataSet &empresa);
