#include "KD.Operacions.VECL.Formulari.h"

bool tKDReixaDocument::EstaFilaBuida(int parRow) const
{
    for (int c = 0; c < ColCount(); ++c)
        if (!Cells(c, parRow).trimmed().isEmpty())
            return false;
    return true;
}

void tKDFormulariMemoria::PosaValor(const QString& parCamp, const QString& parValor)
{
    fValors.insert(parCamp.toUpper(), parValor);
    if (!fCarregats.contains(parCamp.toUpper()))
        fCarregats.insert(parCamp.toUpper(), QString());
}

void tKDFormulariMemoria::PosaValorCarregat(const QString& parCamp, const QString& parValor)
{
    fValors.insert(parCamp.toUpper(), parValor);
    fCarregats.insert(parCamp.toUpper(), parValor);
}

bool tKDFormulariMemoria::TeCamp(const QString& parCamp) const
{
    return fValors.contains(parCamp.toUpper());
}

QString tKDFormulariMemoria::Valor(const QString& parCamp) const
{
    return fValors.value(parCamp.toUpper());
}

QString tKDFormulariMemoria::ValorCarregat(const QString& parCamp) const
{
    return fCarregats.value(parCamp.toUpper());
}

void tKDFormulariMemoria::PrenValorsCarregats()
{
    fCarregats = fValors;
}

void tKDFormulariMemoria::PosaAlbarans(const QStringList& parColumnes, const QList<QVariantMap>& parFiles)
{
    fColumnesAlbarans = parColumnes;
    fFilesAlbarans = parFiles;
}

void tKDFormulariMemoria::AfegeixColumna(const tKDPropietatsCelda& parPropietats)
{
    fColumnes.append(parPropietats);
    for (QStringList& f : fFiles)
        f.append(QString());
}

int tKDFormulariMemoria::AfegeixFila(const QStringList& parCells)
{
    QStringList fila = parCells.mid(0, fColumnes.size());
    while (fila.size() < fColumnes.size())
        fila.append(QString());
    fFiles.append(fila);
    return int(fFiles.size()) - 1;
}

void tKDFormulariMemoria::PosaCella(int parCol, int parRow, const QString& parText)
{
    if (parRow >= 0 && parRow < fFiles.size() && parCol >= 0 && parCol < fColumnes.size())
        fFiles[parRow][parCol] = parText;
}

void tKDFormulariMemoria::BuidaReixa()
{
    fFiles.clear();
}

QString tKDFormulariMemoria::Cells(int parCol, int parRow) const
{
    if (parRow < 0 || parRow >= fFiles.size() || parCol < 0 || parCol >= fColumnes.size())
        return QString();
    return fFiles.at(parRow).at(parCol);
}

tKDPropietatsCelda tKDFormulariMemoria::ObtePropietatsCelda(int parCol, int parRow) const
{
    Q_UNUSED(parRow);
    if (parCol < 0 || parCol >= fColumnes.size())
        return {};
    return fColumnes.at(parCol);
}
