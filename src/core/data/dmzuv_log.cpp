#include "core/data/dmzuv.h"

void TdmZUV::LancarLog(const QString &, const QString &, const QString &, const QString &, int)
{
}
