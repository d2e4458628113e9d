#pragma once

// For commands reserved to administrators: true when nobody is logged in or the
// logged-in user is an administrator; otherwise tells the user and answers false.
bool VerificaAdministrador();
