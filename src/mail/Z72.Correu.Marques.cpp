#include "Z72.Correu.Marques.h"

#include "Z72.Util.Exception.h"

#include <QFile>

QString DonaMarcaAssumpteCorreu(int parTipus)
{
    switch (parTipus) {
    case 1: return QStringLiteral("@I@40@");
    case 2: return QStringLiteral("@T@40@");
    case 3: return QStringLiteral("@D@40@");
    case 4: return QStringLiteral("@U@40@");
    case 5: return QStringLiteral("@C@40@");
    case 6: return QStringLiteral("@O@40@");
    default: return QStringLiteral("@@@40@");
    }
}

namespace {

void EscriuPrimerByte(const QString& parFitxer, char parByte)
{
    QFile f(parFitxer);
    // An existing file only: ReadWrite keeps its bytes, and the file must be there.
    if (!f.exists() || !f.open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("No se puede abrir el fichero %1 para escribir: %2").arg(parFitxer, f.errorString()));
    const bool escrit = f.write(&parByte, 1) == 1;
    f.close();
    if (!escrit)
        throw Exception(QStringLiteral("No se puede escribir en el fichero %1.").arg(parFitxer));
}

}  // namespace

void InvalidaCapcaleraFitxer(const QString& parFitxer)
{
    EscriuPrimerByte(parFitxer, '\0');
}

void RecuperaCapcaleraZip(const QString& parFitxer)
{
    EscriuPrimerByte(parFitxer, 'P');
}
