#pragma once

// Hands the memory the program freed back to the system. The allocator keeps
// what a large list freed for later use, so without this the program would keep
// its peak size long after the list closed.
void DevolverMemoriaLivre();
