#pragma once

#include "platform/report/reportlayout.h"

// Address labels of the customer list (TQREtiquetasA4 / TQREtiquetasCarta):
// three across, one label per row in the list's order, nothing when empty.
// T and L are the inner margins in report pixels (96 per inch); `quantidade`
// goes into the title.
Report::ReportLayout TQREtiquetas(bool carta, int T, int L, int quantidade);

// Report pixels (96 per inch) to millimetres.
inline double PixelsParaMm(double px) { return px * 25.4 / 96.0; }
