/*
 * Hands the freed heap back to the system through glibc's malloc_trim.
 */
#include "ground/memoria.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void DevolverMemoriaLivre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
