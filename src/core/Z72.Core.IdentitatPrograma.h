#pragma once
#include "Z72.Core.Dictionary.h"

#include <QString>

// What a thread context needs to know of the running product: its name, the module code that
// names company databases and tables, the product code that names the common databases, the
// revision year and the hook that appends the product's company tables to the dictionary.
struct tZ72IdentitatPrograma {
    QString Programa = QStringLiteral("QUORVA");
    QString Programa2 = QStringLiteral("KD");
    QString Programa2B = QStringLiteral("VQ");
    QString RevisioProgramaAny = QStringLiteral("2019");
    tZ72HookTaulesEmpresa HookTaulesEmpresa;
};
