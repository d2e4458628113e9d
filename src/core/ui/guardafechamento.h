#pragma once
#include <functional>

// A dialog's close checks, run once per close: Esc and the window's own buttons
// call reject(), the title bar reaches it through closeEvent, and a question the
// checks show must not start a second round underneath itself.
class GuardaFechamento
{
public:
    // Whether the checks let the window close. An error in them is shown and
    // keeps the window open; a close asked while they run is refused.
    bool permite(const std::function<bool()> &consulta);

private:
    bool m_fechando = false;
};
