#pragma once
#include "core/settings/frameconfigbase.h"

class DataSource;
class DbCheckBox;
class DbComboBox;
class DbEdit;

// "Numeração Automática": automatic codes of customers and stock, their last
// numbers, and the order of the stock list.
class TFrameConfigNumeracao : public TFrameConfigBase
{
    Q_OBJECT
public:
    explicit TFrameConfigNumeracao(DataSource *config, QWidget *parent = nullptr);

    DbCheckBox *dcbNumAutoCliente;
    DbEdit *dbeNumCliente;
    DbCheckBox *dcbNumAutoEstoque;
    DbEdit *dbeNumEstoque;
    DbComboBox *dcbxOrdem;
};
