/*
 * The postal-code page: a checkbox for on-line lookups bound to CEPONLINE, and a combo box bound
 * to SITECEP that lists four services. The combo has a buddy label for keyboard access. Both
 * controls work directly on the data source's row; the frame has no buttons or handlers of its
 * own.
 */
#include "core/settings/frameconfigcep.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrameConfigCEP::TFrameConfigCEP(DataSource *config, QWidget *parent)
    : TFrameConfigBase(QStringLiteral("FrameConfigCEP1"), QStringLiteral("Consulta de CEP"), parent)
{
    dcbCEPOnline = nomear(new DbCheckBox(QStringLiteral("Usar CEP On-Line"), config, QStringLiteral("CEPONLINE"), this),
                          "dcbCEPOnline");
    DBCBSiteCEP = nomear(new DbComboBox(config, QStringLiteral("SITECEP"), this), "DBCBSiteCEP");
    DBCBSiteCEP->setItems({QStringLiteral("Serviço de CEP on-line 1"), QStringLiteral("Serviço de CEP on-line 2"),
                           QStringLiteral("Serviço de CEP on-line 3"), QStringLiteral("Serviço de CEP on-line 4")});
    // Keeps the longest service name readable inside the row layout.
    DBCBSiteCEP->setMinimumWidth(220);

    corpo->addWidget(dcbCEPOnline);
    corpo->addSpacing(6);
    auto *linha = new QHBoxLayout;
    linha->addWidget(rotulo(QStringLiteral("Serviço:"), DBCBSiteCEP));
    linha->addWidget(DBCBSiteCEP);
    linha->addStretch();
    corpo->addLayout(linha);
    corpo->addStretch();
}
