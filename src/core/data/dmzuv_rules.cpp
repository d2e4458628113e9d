#include "core/data/dmzuv.h"

void TdmZUV::LigarRegras()
{
}
