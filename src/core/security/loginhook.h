#pragma once

class QWidget;
class TSegSecurityManager;

// Runs the login dialog against the manager (its tries included). True when a
// user logged in; the manager's OnSuccessfulLogin has then run. False when the
// dialog was cancelled or every try failed: the session is left as it was.
bool ExecutarLogin(TSegSecurityManager &manager, QWidget *parent);
