#pragma once
#include "core/settings/frameconfigbase.h"

class DataSource;
class DbCheckBox;
class DbComboBox;

// "Consulta de CEP": whether postal codes are looked up on-line, and through
// which service.
class TFrameConfigCEP : public TFrameConfigBase
{
    Q_OBJECT
public:
    explicit TFrameConfigCEP(DataSource *config, QWidget *parent = nullptr);

    DbCheckBox *dcbCEPOnline;
    DbComboBox *DBCBSiteCEP;
};
