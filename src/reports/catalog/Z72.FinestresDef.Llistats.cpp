#include "Z72.FinestresDef.Llistats.h"

QString EtiquetaLlistaFixa(int parFila)
{
    const int n = parFila + 1;
    if (n <= 9)
        return QString::number(n);
    return QString(QChar(65 + n - 10));
}

QString TextLlistaFixa(int parFila, const QString& parCaption)
{
    return EtiquetaLlistaFixa(parFila) + QLatin1Char(' ') + parCaption;
}

QString CodiGrupLlistaFixa(const QString& parClasse, const QString& parPrograma2)
{
    QString codi = parClasse.size() > 2 ? parClasse.mid(1, parClasse.size() - 2) : QString();
    if (parPrograma2 == QLatin1String("YF") && codi.startsWith(QLatin1String("KD"), Qt::CaseInsensitive))
        codi = QStringLiteral("YF") + codi.mid(2);
    return codi;
}

QStringList VariantsCodiGrup(const QString& parCodi, const QString& parPrograma2B)
{
    QStringList r{parCodi};
    const auto afegeix = [&r](const QString& c) {
        if (!r.contains(c))
            r << c;
    };
    if (parPrograma2B == QLatin1String("VQ") || parPrograma2B == QLatin1String("PW"))
        afegeix(QStringLiteral("VQ") + parCodi.mid(2));
    if (parPrograma2B == QLatin1String("PW"))
        afegeix(QStringLiteral("PW") + parCodi.mid(2));
    return r;
}

QString CodiGrupProgramable(const QString& parPrograma2, QChar parTipus, const QString& parGrup)
{
    return parPrograma2 + QStringLiteral("_PROG_") + parTipus + parGrup;
}
