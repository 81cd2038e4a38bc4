#include "Z72.Util.ArxiuMasters.h"

#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFileInfo>

QString RutaArxiuMastersInstallacio(const QString& parProducte)
{
    const QDir arrel(InstallRoot());
    const QString nom = parProducte.toLower() + QStringLiteral("lrm.zip");
    // The spellings the program and the installers use come first; then any other case.
    for (const QString& n : {nom, nom.toUpper(), parProducte + QStringLiteral("lrm.zip")})
        if (QFileInfo(arrel.filePath(n)).isFile())
            return arrel.filePath(n);
    const QStringList trobats = arrel.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : trobats)
        if (n.compare(nom, Qt::CaseInsensitive) == 0)
            return arrel.filePath(n);
    return arrel.filePath(nom);
}

bool EntradaArxiuAcceptable(const QString& parEntrada, quint64 parMida, quint64 parMidaComprimida, QString& parMotiu)
{
    if (parMida > kMidaMaximaEntradaArxiu) {
        parMotiu = QStringLiteral("la entrada %1 ocupa %2 bytes al descomprimirse y el máximo es %3")
                       .arg(parEntrada)
                       .arg(parMida)
                       .arg(kMidaMaximaEntradaArxiu);
        return false;
    }
    if (parMida > kMidaLliureRatioEntradaArxiu && parMida > parMidaComprimida * kRatioMaximEntradaArxiu) {
        parMotiu = QStringLiteral("la entrada %1 se descomprime de %2 a %3 bytes, más de %4 veces su tamaño")
                       .arg(parEntrada)
                       .arg(parMidaComprimida)
                       .arg(parMida)
                       .arg(kRatioMaximEntradaArxiu);
        return false;
    }
    return true;
}
