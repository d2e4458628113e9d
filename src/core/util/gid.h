#pragma once

#include <QString>

// A new global id: 36 lower-case characters, hexadecimal digits and four '-';
// empty when the system cannot make one.
QString GerarGID();
